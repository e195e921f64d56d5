// The product's side of the loader's seam: the locator resource and the executable's file.
#include <windows.h>

#include <cstring>

#include "runtime/loader/image_os.h"

namespace vx {

bool ReadImageLocator(unsigned char* out, uint32_t size, uint32_t* resourceSize) {
  HRSRC found = FindResourceA(nullptr, MAKEINTRESOURCEA(101), "PICKLE");
  if (found == nullptr) return false;
  HGLOBAL loaded = LoadResource(nullptr, found);
  const void* bytes = loaded ? LockResource(loaded) : nullptr;
  if (bytes == nullptr) return false;
  DWORD n = SizeofResource(nullptr, found);
  *resourceSize = n;
  // The copy is bounded by the caller's buffer, but resourceSize reports the full size, which may
  // be larger than what was copied.
  std::memcpy(out, bytes, n < size ? n : size);
  return true;
}

bool OwnExecutablePath(char* path, uint32_t size) {
  DWORD n = GetModuleFileNameA(nullptr, path, size);
  // A truncated name returns a length equal to size, so only a smaller one is complete.
  return n > 0 && n < size;
}

unsigned char* CodeMemoryAllocate(uint32_t size) {
  return static_cast<unsigned char*>(VirtualAlloc(nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
}

bool CodeMemoryProtect(unsigned char* memory, uint32_t size, bool executable) {
  DWORD old;
  if (!VirtualProtect(memory, size, executable ? PAGE_EXECUTE_READ : PAGE_READWRITE, &old)) return false;
  // The processor may hold stale instructions for memory that was just patched.
  if (executable) FlushInstructionCache(GetCurrentProcess(), memory, size);
  return true;
}

// MEM_RELEASE requires a size of zero and frees the whole reservation.
void CodeMemoryFree(unsigned char* memory, uint32_t) { VirtualFree(memory, 0, MEM_RELEASE); }

namespace {
void* OpenLibrary(const char* name) { return reinterpret_cast<void*>(LoadLibraryA(name)); }
void* FindRoutine(void* module, const char* routine) {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(module), routine));
}
}  // namespace

LibrarySeam SystemLibraries() { return {&OpenLibrary, &FindRoutine}; }

}  // namespace vx
