// The Socket class: its record with events and properties, the poll step that
// fires the pending events, and the runtime entries of the family.
#pragma once
#include <cstdint>

#include "runtime/entry/routine_prototypes.h"
#include "runtime/objects/object_layout.h"

namespace vx {
namespace net {

void RegisterSocketClass();
// One poll step of a Socket: send, receive, then the pending events in the
// order Connected, Error, DataAvailable, SendComplete.
void PollSocket(RuntimeObject* socket);
// The event loop's pass over every connection, once the library is loaded.
void PollAllSockets();

}  // namespace net
}  // namespace vx

