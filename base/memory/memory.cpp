// The memory layer: the general heap, the small-block allocator and resizable blocks.
#include "base/memory/memory.h"

#include <cstdlib>
#include <cstring>

#include "base/memory/assertion.h"
#include "base/platform/platform.h"

namespace vx {

namespace {
// Under the global lock.
struct SmallHeap {
  // Indexed by block size in words; a free block's own first word holds the link to the next one,
  // so the lists need no extra memory.
  void* freeLists[kSmallWordLimit];
  char* cursor;
  int32_t bytesLeft;
  // Counts sizes as requested, not rounded up to words; blocks that go to the general heap are not
  // included.
  int32_t used;
};
SmallHeap gSmall;
int32_t gFailNext = 0;
void (*gReleaseDrawingState)() = nullptr;

// The caller must hold the global lock. Chunk requests also come through here, so an injected
// failure can hit a small allocation, but only when it needs a new chunk.
void* HeapAllocateLocked(size_t size) {
  if (gFailNext > 0) {
    --gFailNext;
    return nullptr;
  }
  return std::malloc(size);
}
}  // namespace

void SetReleaseDrawingState(void (*release)()) { gReleaseDrawingState = release; }

void InjectAllocationFailures(int32_t count) {
  GlobalLockHolder lock;
  gFailNext = count;
}

void OutOfMemory() {
  if (gReleaseDrawingState) gReleaseDrawingState();
  PlatformExitProcess(0);
}

void* MemAllocate(size_t size, bool mayFail) {
  if (size == 0) return nullptr;
  void* p;
  {
    // The inner scope drops this hold on the lock before OutOfMemory runs the installed release
    // routine.
    GlobalLockHolder lock;
    p = HeapAllocateLocked(size);
  }
  if (!p && !mayFail) OutOfMemory();
  return p;
}

void MemFree(void* p) {
  if (!p) return;
  GlobalLockHolder lock;
  std::free(p);
}

namespace {
// A small block of words (1..63) under the held lock; nil when no chunk can be had.
__attribute__((always_inline)) inline void* SmallTakeLocked(int32_t words, int32_t size) {
  void* block = nullptr;
  if (void* head = gSmall.freeLists[words]) {
    gSmall.freeLists[words] = *static_cast<void**>(head);
    block = head;
  } else {
    int32_t bytes = words * 4;
    // Reached only when the free list for this exact word count is empty; free blocks of other
    // sizes are neither split nor merged.
    if (gSmall.bytesLeft < bytes) {
      char* chunk = static_cast<char*>(HeapAllocateLocked(kSmallChunkSize));
      if (chunk) {
        gSmall.cursor = chunk;  // the old chunk's tail is abandoned
        gSmall.bytesLeft = kSmallChunkSize;
      }
    }
    // Tested again because the chunk request may have failed, in which case the old cursor and
    // remainder still stand for smaller requests.
    if (gSmall.bytesLeft >= bytes) {
      block = gSmall.cursor;
      gSmall.cursor += bytes;
      gSmall.bytesLeft -= bytes;
    }
  }
  if (block) gSmall.used += size;
  return block;
}

__attribute__((always_inline)) inline void SmallPutLocked(void* p, int32_t words, int32_t size) {
  gSmall.used -= size;
  *static_cast<void**>(p) = gSmall.freeLists[words];
  gSmall.freeLists[words] = p;
}

// Rounds up to whole words: 5 bytes take 2 words, 252 take 63, and 253 take 64, which sends them
// to the heap.
int32_t Words(int32_t size) { return (size + 3) / 4; }
bool IsSmall(int32_t size) { return size >= 1 && Words(size) < kSmallWordLimit; }
}  // namespace

void* SmallAllocate(int32_t size, bool mayFail) {
  if (size < 1) return nullptr;
  if (!IsSmall(size)) return MemAllocate(static_cast<size_t>(size), mayFail);
  void* block;
  {
    GlobalLockHolder lock;
    block = SmallTakeLocked(Words(size), size);
  }
  if (!block && !mayFail) OutOfMemory();
  return block;
}

// The size picks both the free list and the heap-or-small route, so a different one would put the
// block on the wrong list or hand it to the wrong allocator.
void SmallFree(void* p, int32_t size) {
  if (!p) return;
  if (!IsSmall(size)) {
    MemFree(p);
    return;
  }
  GlobalLockHolder lock;
  SmallPutLocked(p, Words(size), size);
}

void* SmallAllocateLocked(int32_t size) {
  if (size < 1) return nullptr;
  if (!IsSmall(size)) return HeapAllocateLocked(static_cast<size_t>(size));
  return SmallTakeLocked(Words(size), size);
}

void SmallFreeLocked(void* p, int32_t size) {
  if (!p) return;
  if (!IsSmall(size)) std::free(p);
  else SmallPutLocked(p, Words(size), size);
}

bool SmallAllocatePair(int32_t size1, void** p1, int32_t size2, void** p2) {
  *p1 = *p2 = nullptr;
  if (IsSmall(size1) && IsSmall(size2)) {
    GlobalLockHolder lock;
    *p1 = SmallTakeLocked(Words(size1), size1);
    if (*p1) *p2 = SmallTakeLocked(Words(size2), size2);
  } else {
    *p1 = SmallAllocate(size1, true);
    if (*p1) *p2 = SmallAllocate(size2, true);
  }
  // The second block failed, so the first goes back and the caller has nothing to clean up.
  if (*p1 && !*p2) {
    SmallFree(*p1, size1);
    *p1 = nullptr;
  }
  return *p1 != nullptr;
}

void SmallFreePair(void* p1, int32_t size1, void* p2, int32_t size2) {
  if (p1 && p2 && IsSmall(size1) && IsSmall(size2)) {
    GlobalLockHolder lock;
    SmallPutLocked(p1, Words(size1), size1);
    SmallPutLocked(p2, Words(size2), size2);
    return;
  }
  SmallFree(p1, size1);
  SmallFree(p2, size2);
}

int32_t SmallBytesUsed() {
  GlobalLockHolder lock;
  return gSmall.used;
}

// The 8 extra bytes are the two header words: a 20-byte record takes 28 bytes, and the caller's
// pointer is 8 past the block's start.
void* NewRecord(int32_t size) {
  uint32_t* head = static_cast<uint32_t*>(SmallAllocate(size + 8, false));
  head[0] = static_cast<uint32_t>(size);
  head[1] = kRecordGuardLive;
  return head + 2;
}

void DeleteRecord(void* p) {
  if (!p) return;
  uint32_t* head = static_cast<uint32_t*>(p) - 2;
  if (head[1] != kRecordGuardLive) {
    // Freeing it again would corrupt a free list: report and leave it alone.
    ReportAssertion(4, "dump", 64);
    return;
  }
  // Marked before the block is freed: the free-list link overwrites only the first word, so in a
  // small block the dead guard survives until reuse and a second release is caught.
  head[1] = kRecordGuardDead;
  SmallFree(head, static_cast<int32_t>(head[0]) + 8);
}

MemoryBlock* NewBlock(int32_t size) {
  MemoryBlock* b = static_cast<MemoryBlock*>(SmallAllocate(sizeof(MemoryBlock), false));
  b->size = size > 0 ? size : 0;
  b->data = b->size ? MemAllocate(static_cast<size_t>(b->size), false) : nullptr;
  return b;
}

MemoryBlock* NewClearedBlock(int32_t size) {
  MemoryBlock* b = NewBlock(size);
  if (b->size) std::memset(b->data, 0, static_cast<size_t>(b->size));
  return b;
}

bool ResizeBlock(MemoryBlock* b, int32_t size) {
  if (!b) return true;
  if (size < 0) size = 0;
  if (size == b->size) return true;
  void* data = nullptr;
  if (size > 0) {
    data = MemAllocate(static_cast<size_t>(size), true);
    if (!data) return false;
    // Going from 100 bytes to 40 copies 40; going from 40 to 100 copies 40 and leaves the other 60
    // unset.
    int32_t keep = size < b->size ? size : b->size;
    if (keep > 0) std::memcpy(data, b->data, static_cast<size_t>(keep));
  }
  // The old data is released only once the copy is done, so a failed allocation above leaves the
  // block intact. Size 0 ends with nil data.
  MemFree(b->data);
  b->data = data;
  b->size = size;
  return true;
}

int32_t BlockSize(const MemoryBlock* b) { return b ? b->size : 0; }

void DisposeBlock(MemoryBlock* b) {
  if (!b) return;
  MemFree(b->data);
  SmallFree(b, sizeof(MemoryBlock));
}

}  // namespace vx

extern "C" int32_t RuntimeDebugMemoryUsed() { return vx::SmallBytesUsed(); }
