// Installs the system services of the window layer's product.
#include "system/system_layer.h"

#include "runtime/startup/startup.h"
#include "system/cursors/cursors.h"

namespace vx {

void InstallSystemServices() {
  RegisterBuiltInClasses();
  RegisterMouseCursorClass();
}

}  // namespace vx
