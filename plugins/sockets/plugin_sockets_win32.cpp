// The socket routines of the plug-in interface: a plug-in reads a Socket as
// application code does.
#include "net/sockets/socket_class.h"

extern "C" {

RuntimeString* pluginSocketRead(RuntimeObject* socket, int32_t count) { return socketRead(socket, count); }
RuntimeString* pluginSocketReadAll(RuntimeObject* socket) { return SocketReadAll(socket); }
RuntimeString* pluginSocketLookahead(RuntimeObject* socket) { return socketLookahead(socket, 0); }

}  // extern "C"
