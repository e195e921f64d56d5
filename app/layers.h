// Installs every layer of the engine listed in app/layers.def.
#pragma once

namespace vx {
void InstallLayers();
}
