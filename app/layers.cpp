// The engine's layers, installed in the order of the list in app/layers.def.
#include "app/layers.h"

#if VX_WIN32
#define VX_LAYER_WIN32(name) VX_LAYER(name)
#else
#define VX_LAYER_WIN32(name)
#endif

namespace vx {

#define VX_LAYER(name) void name();
#include "app/layers.def"
#undef VX_LAYER

void InstallLayers() {
#define VX_LAYER(name) name();
#include "app/layers.def"
#undef VX_LAYER
}

}  // namespace vx
