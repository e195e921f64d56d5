// The threads' seam to the operating system: starting a thread, the binary
// semaphore and the critical section. threads_os_win32.cpp calls Windows as
// the classes do; the host build stands on POSIX threads.
#pragma once
#include <cstdint>

namespace vx {

using ThreadStart = void (*)(void* argument);
// Starts a thread running start(argument) with the default stack; false when
// none could be made. *id is the system's identifier of the thread.
bool OsStartThread(ThreadStart start, void* argument, uint32_t* id);
uint32_t OsCurrentThreadId();

// A binary semaphore that starts available; nil when none could be made.
void* OsNewSemaphore();
void OsDeleteSemaphore(void* semaphore);
void OsWaitSemaphore(void* semaphore);     // without time limit
void OsReleaseSemaphore(void* semaphore);  // the count never exceeds 1

// A re-entrant critical section in 24 bytes of its owner's storage.
constexpr int kCriticalSectionBytes = 24;
void OsInitCriticalSection(void* storage);
void OsDeleteCriticalSection(void* storage);
void OsEnterCriticalSection(void* storage);
void OsLeaveCriticalSection(void* storage);

}  // namespace vx
