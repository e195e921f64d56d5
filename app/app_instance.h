// The executable's instance handle, stored by the GUI entry before anything
// else runs (window classes, cursors and resources are made against it).
#pragma once

namespace vx {
void SetAppInstance(void* instance);
void* AppInstance();
}  // namespace vx
