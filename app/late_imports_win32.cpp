// Late-bound system routines: binding one on its first call (the slots and
// stubs are in late_import_stubs_win32.cpp).
#include <windows.h>

#include <cstddef>
#include <cstdio>
#include <cstring>

#include "app/late_imports.h"
#include "base/memory/assertion.h"
#include "base/platform/platform.h"

namespace {

static_assert(sizeof(VxLateImport) == 12 && offsetof(VxLateImport, routine) == 4 && offsetof(VxLateImport, slot) == 8,
              "the stubs assemble three words an entry: library, routine, slot");

// The system folder's copy, never one found first on the search path (the
// application's own folder comes first there). Each routine binds once, so a
// library already loaded only has its count raised.
HMODULE LoadSystemLibrary(const char* name) {
  char path[MAX_PATH];
  UINT n = GetSystemDirectoryA(path, MAX_PATH);
  if (n == 0 || n + 1 + std::strlen(name) >= sizeof path) return nullptr;
  path[n] = '\\';
  std::strcpy(path + n + 1, name);
  return LoadLibraryA(path);
}

}  // namespace

// Two threads may bind the same slot at once: both store the same address.
extern "C" void* VxBindLateImport(VxLateImport* entry) {
  HMODULE module = LoadSystemLibrary(entry->library);
  void* routine = module ? reinterpret_cast<void*>(GetProcAddress(module, entry->routine)) : nullptr;
  if (!routine) {
    char text[256];
    std::snprintf(text, sizeof text, "The application cannot go on: the routine %s of the system library %s could not be loaded.",
                  entry->routine, entry->library);
    vx::ShowMessage(text);
    vx::PlatformExitProcess(0);
  }
  *entry->slot = routine;
  return routine;
}
