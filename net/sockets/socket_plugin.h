// The three socket routines plug-ins call: the same reads as socketRead,
// SocketReadAll and Lookahead, with the plug-in's argument shapes (the
// Socket, and a count for the first). Results carry one reference.
#pragma once
#include <cstdint>

#include "runtime/objects/object_layout.h"

namespace vx {
namespace net {

RuntimeString* PluginSocketRead(RuntimeObject* socket, int32_t count);
RuntimeString* PluginSocketReadAll(RuntimeObject* socket);
RuntimeString* PluginSocketLookahead(RuntimeObject* socket);

}  // namespace net
}  // namespace vx
