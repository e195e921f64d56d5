// The runtime's memory layer: the general heap under the global lock, the
// small-block allocator (per-size free lists in front of the heap), guarded
// records for the runtime's own structures, and resizable memory blocks.
#pragma once
#include <cstddef>
#include <cstdint>

namespace vx {

// The general heap. Size 0 gives nil. When mayFail is false a failure ends the
// process (see OutOfMemory); otherwise it returns nil.
void* MemAllocate(size_t size, bool mayFail);
void MemFree(void* p);

// Blocks below 64 words (up to 252 bytes) come from per-size free lists carved
// from 8,192-byte chunks; larger ones from the general heap. size < 1 gives nil.
// SmallFree must be given the size that was asked for.
void* SmallAllocate(int32_t size, bool mayFail);
void SmallFree(void* p, int32_t size);

// The same for a caller that holds the global lock already (so that one
// operation takes it once). SmallAllocateLocked returns nil when the memory
// cannot be had; the caller decides whether that ends the process.
void* SmallAllocateLocked(int32_t size);
void SmallFreeLocked(void* p, int32_t size);

// Two blocks for one taking of the lock (a string's record and its buffer).
// Both or neither: false, with both nil, when either cannot be had.
bool SmallAllocatePair(int32_t size1, void** p1, int32_t size2, void** p2);
void SmallFreePair(void* p1, int32_t size1, void* p2, int32_t size2);

constexpr int32_t kSmallChunkSize = 8192;
constexpr int32_t kSmallWordLimit = 64;  // word counts at or above this use the heap

// Sum of the requested sizes of the small blocks handed out now.
int32_t SmallBytesUsed();

// Guarded records: the size and a guard word precede the memory; the guard is
// 0xDEADBEEF while allocated and 0xDEADDEAD once released. A new record never
// fails (out of memory ends the process); releasing a record whose guard is
// wrong reports the assertion ("dump", line 64) and leaves it alone.
constexpr uint32_t kRecordGuardLive = 0xDEADBEEF;
constexpr uint32_t kRecordGuardDead = 0xDEADDEAD;
void* NewRecord(int32_t size);
void DeleteRecord(void* p);

// A resizable block: a two-word record from the small-block allocator whose
// data lives in the general heap.
struct MemoryBlock {
  void* data;
  int32_t size;
};
static_assert(sizeof(MemoryBlock) == 8, "memory block record");

MemoryBlock* NewBlock(int32_t size);
MemoryBlock* NewClearedBlock(int32_t size);
// Resizes keeping min(old, new) bytes; new bytes are not cleared. Returns false
// (the block unchanged) when the memory cannot be had.
bool ResizeBlock(MemoryBlock* b, int32_t size);
int32_t BlockSize(const MemoryBlock* b);
void DisposeBlock(MemoryBlock* b);

// Out of memory where the caller may not fail: release the drawing state (the
// window layer installs a routine for it) and end the process, exit code 0.
[[noreturn]] void OutOfMemory();
void SetReleaseDrawingState(void (*release)());

// Test seam: makes the next `count` general-heap allocations fail (0 clears it).
void InjectAllocationFailures(int32_t count);

}  // namespace vx

extern "C" int32_t RuntimeDebugMemoryUsed();
