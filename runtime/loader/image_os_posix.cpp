// The host build's side of the loader's seam: no locator resource, the executable's own path.
#include <sys/mman.h>
#include <unistd.h>

#include "runtime/loader/image_os.h"

namespace vx {

bool ReadImageLocator(unsigned char*, uint32_t, uint32_t*) { return false; }

bool OwnExecutablePath(char* path, uint32_t size) {
  ssize_t n = readlink("/proc/self/exe", path, size);
  // readlink adds no terminator, so a result that fills the buffer is refused: 512 bytes hold a
  // path of at most 511.
  if (n <= 0 || uint32_t(n) >= size) return false;
  path[n] = 0;
  return true;
}

unsigned char* CodeMemoryAllocate(uint32_t size) {
  void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  // mmap signals failure with MAP_FAILED, while the loader tests for null.
  return p == MAP_FAILED ? nullptr : static_cast<unsigned char*>(p);
}

bool CodeMemoryProtect(unsigned char* memory, uint32_t size, bool executable) {
  return mprotect(memory, size, executable ? PROT_READ | PROT_EXEC : PROT_READ | PROT_WRITE) == 0;
}

void CodeMemoryFree(unsigned char* memory, uint32_t size) { munmap(memory, size); }

namespace {
// The host build has no Windows libraries to offer an image.
void* OpenLibrary(const char*) { return nullptr; }
void* FindRoutine(void*, const char*) { return nullptr; }
}  // namespace

LibrarySeam SystemLibraries() { return {&OpenLibrary, &FindRoutine}; }

}  // namespace vx
