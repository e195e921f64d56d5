// The loader's OS seam: the locator resource, the executable's own path, code
// memory and shared libraries. image_os_win32.cpp is the product's side;
// image_os_posix.cpp lets the host build link and test the loader's portable
// parts (it has no resources and no Windows libraries).
#pragma once
#include <cstdint>

#include "runtime/loader/image_linker.h"

namespace vx {

// Copies up to size bytes of the "PICKLE" id 101 resource into out and tells
// its size; false when the executable has none.
bool ReadImageLocator(unsigned char* out, uint32_t size, uint32_t* resourceSize);

// The executable's own file name (zero-terminated); false when it does not fit.
bool OwnExecutablePath(char* path, uint32_t size);

// Code memory: allocated writable, then switched between executable (and not
// writable) and writable (and not executable).
unsigned char* CodeMemoryAllocate(uint32_t size);
bool CodeMemoryProtect(unsigned char* memory, uint32_t size, bool executable);
void CodeMemoryFree(unsigned char* memory, uint32_t size);

// LoadLibraryA and GetProcAddress.
LibrarySeam SystemLibraries();

}  // namespace vx
