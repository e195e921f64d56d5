// The threads' seam on Windows: CreateThread, CreateSemaphoreA with a count
// of 1 at most, and CRITICAL_SECTION.
#include <windows.h>

#include "system/threads/threads_os.h"

namespace vx {

// Holds for 32-bit Windows, where the structure has 24 bytes; a 64-bit build, with 40, stops here.
static_assert(sizeof(CRITICAL_SECTION) == kCriticalSectionBytes, "a critical section fills its field");

namespace {
struct StartRecord {
  ThreadStart start;
  void* argument;
};

// Copies the record to its own stack and frees it before the routine runs, so nothing is left to
// free however long that takes.
DWORD WINAPI Trampoline(LPVOID p) {
  StartRecord r = *static_cast<StartRecord*>(p);
  delete static_cast<StartRecord*>(p);
  r.start(r.argument);
  return 0;
}
}  // namespace

bool OsStartThread(ThreadStart start, void* argument, uint32_t* id) {
  StartRecord* r = new StartRecord{start, argument};
  DWORD tid = 0;
  // Once this succeeds the record belongs to the new thread; only the failure path may delete it.
  HANDLE h = CreateThread(nullptr, 0, Trampoline, r, 0, &tid);
  if (!h) {
    delete r;
    *id = 0;
    return false;
  }
  // Closing the handle does not stop the thread; it only gives up the means to wait for it.
  CloseHandle(h);
  *id = tid;
  return true;
}

uint32_t OsCurrentThreadId() { return GetCurrentThreadId(); }

void* OsNewSemaphore() { return CreateSemaphoreA(nullptr, 1, 1, nullptr); }
void OsDeleteSemaphore(void* s) {
  if (s) CloseHandle(s);
}
void OsWaitSemaphore(void* s) {
  if (s) WaitForSingleObject(s, INFINITE);
}
// At count 1 the call fails and leaves the count alone, so two releases still let only one waiter
// through.
void OsReleaseSemaphore(void* s) {
  if (s) ReleaseSemaphore(s, 1, nullptr);
}

void OsInitCriticalSection(void* storage) { InitializeCriticalSection(static_cast<CRITICAL_SECTION*>(storage)); }
void OsDeleteCriticalSection(void* storage) { DeleteCriticalSection(static_cast<CRITICAL_SECTION*>(storage)); }
void OsEnterCriticalSection(void* storage) { EnterCriticalSection(static_cast<CRITICAL_SECTION*>(storage)); }
void OsLeaveCriticalSection(void* storage) { LeaveCriticalSection(static_cast<CRITICAL_SECTION*>(storage)); }

}  // namespace vx
