// The executable's GUI entry: the engine finds its application image and runs
// it. The process exits with status 0 whatever happens.
#include <windows.h>

#include "app/app_instance.h"
#include "app/layers.h"
#include "base/platform/platform.h"
#include "runtime/loader/image_loader.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  vx::SetAppInstance(instance);
  // The common controls are loaded with the first control that needs them
  // (and before plug-ins are installed), not here: most windows use none.
  // The runtime's global critical section is made by a static initialiser
  // before WinMain runs (base/platform/platform_win32.cpp).
  vx::InstallLayers();
  vx::RunApplicationImage();
  vx::PlatformExitProcess(0);
}
