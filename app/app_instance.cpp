// The executable's instance handle, kept for the window classes and resources.
#include "app/app_instance.h"

namespace vx {
namespace {
void* gInstance = nullptr;
}
void SetAppInstance(void* instance) { gInstance = instance; }
void* AppInstance() { return gInstance; }
}  // namespace vx
