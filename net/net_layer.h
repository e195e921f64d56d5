// The communications layer's install routine (listed in app/layers.def).
#pragma once

namespace vx {
void InstallNet();
}
