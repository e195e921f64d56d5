// The test heap of freed_memory.h: the global operator new and delete of the
// test executable, over malloc, with freed blocks held back and filled.
#include "tests/ui/controls/freed_memory.h"

#include <malloc.h>

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

constexpr unsigned char kFreed = 0xDD;
constexpr size_t kHeldLimit = 64u << 20;  // past this, blocks are given back at once

struct Held {
  void* block;
  size_t size;
};
Held* gHeld = nullptr;
size_t gCount = 0, gCapacity = 0, gBytes = 0;

void* Allocate(size_t n) {
  void* p = std::malloc(n ? n : 1);
  if (!p) throw std::bad_alloc();
  return p;
}

void Give(void* p) {
  if (!p) return;
  size_t n = _msize(p);
  std::memset(p, kFreed, n);
  if (gBytes + n > kHeldLimit) {
    std::free(p);
    return;
  }
  if (gCount == gCapacity) {
    size_t capacity = gCapacity ? gCapacity * 2 : 1024;
    Held* grown = static_cast<Held*>(std::realloc(gHeld, capacity * sizeof(Held)));
    if (!grown) {
      std::free(p);
      return;
    }
    gHeld = grown;
    gCapacity = capacity;
  }
  gHeld[gCount++] = {p, n};
  gBytes += n;
}

}  // namespace

void* operator new(size_t n) { return Allocate(n); }
void* operator new[](size_t n) { return Allocate(n); }
void operator delete(void* p) noexcept { Give(p); }
void operator delete[](void* p) noexcept { Give(p); }
void operator delete(void* p, size_t) noexcept { Give(p); }
void operator delete[](void* p, size_t) noexcept { Give(p); }

namespace vxtest {

bool FreedMemoryIntact() {
  bool intact = true;
  for (size_t i = 0; i < gCount; ++i) {
    const unsigned char* b = static_cast<const unsigned char*>(gHeld[i].block);
    for (size_t k = 0; k < gHeld[i].size; ++k) {
      if (b[k] != kFreed) {
        intact = false;
        break;
      }
    }
    std::free(gHeld[i].block);
  }
  gCount = 0;
  gBytes = 0;
  return intact;
}

}  // namespace vxtest
