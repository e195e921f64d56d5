// The Socket class: its record with events and properties, the poll step that
// fires the pending events, and the runtime entries of the family.
#pragma once
#include <cstdint>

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

extern "C" {
void SocketConnect(RuntimeObject* socket);
void SocketListen(RuntimeObject* socket);
void socketClose(RuntimeObject* socket);
void SocketWrite(RuntimeObject* socket, RuntimeString* data);
RuntimeString* socketRead(RuntimeObject* socket, int32_t count);
RuntimeString* SocketReadAll(RuntimeObject* socket);
void socketPoll(RuntimeObject* socket);
int32_t socketGetEvents(RuntimeObject* socket);
void socketPPPConnect(RuntimeObject* socket);
void socketPPPDisconnect(RuntimeObject* socket);
int32_t socketPPPStatus(RuntimeObject* socket, int32_t parameter);
int32_t socketLastErrorCode(RuntimeObject* socket, int32_t parameter);
RuntimeString* socketLookahead(RuntimeObject* socket, int32_t parameter);
RuntimeString* socketLocalAddressGetter(RuntimeObject* socket, int32_t parameter);
RuntimeString* socketRemoteAddressGetter(RuntimeObject* socket, int32_t parameter);
}
