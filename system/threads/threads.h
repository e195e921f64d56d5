// The Thread, Semaphore and CriticalSection classes: a Thread runs its Run
// event on a new system thread that fixes its own stack limit first; the
// semaphore is binary (Signal takes it, Release gives it back); critical
// sections nest. A thread that ends while it still holds critical sections
// leaves them, so no other thread waits for them for ever.
#pragma once
#include <cstddef>
#include <cstdint>

#include "runtime/entry/routine_prototypes.h"
#include "runtime/objects/object_layout.h"
#include "system/threads/threads_os.h"

namespace vx {

struct ThreadObject {
  RuntimeObject header;
  uint32_t unused;    // 24: nothing sets it
  uint32_t threadId;  // 28: of the last thread started, 0 before the first
};
static_assert(sizeof(ThreadObject) == 32, "Thread instance size");
static_assert(offsetof(ThreadObject, threadId) == 28, "Thread: identifier");

struct SemaphoreObject {
  RuntimeObject header;
  void* handle;  // 24
};
static_assert(sizeof(SemaphoreObject) == 28, "Semaphore instance size");

struct CriticalSectionObject {
  RuntimeObject header;
  unsigned char section[kCriticalSectionBytes];  // 24
};
static_assert(sizeof(CriticalSectionObject) == 48, "CriticalSection instance size");

void InstallThreads();
// Test seam: while set, no thread can be started.
void SetThreadStartRefused(bool refused);
// The critical sections the calling thread holds (entries, nested ones counted once).
int32_t HeldCriticalSections();

}  // namespace vx

