// The Serial and SerialPort classes, the event loop's pass over the open
// ports, and the runtime entries of the Serial port family.
#pragma once
#include <cstdint>

#include "runtime/entry/routine_prototypes.h"
#include "runtime/objects/object_layout.h"

namespace vx {
namespace net {

void RegisterSerialClasses();
// Polls every open port and fires DataAvailable for those that received
// bytes since it last fired.
void PollAllSerialPorts();

}  // namespace net
}  // namespace vx

