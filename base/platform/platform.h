// The OS seam of the runtime core: the global lock, message boxes, process exit
// and locale text comparison. platform_win32.cpp is the product's side and
// platform_posix.cpp the host build's; nothing else in the portable layers calls
// the operating system for these.
#pragma once
#include <cstdint>

#if !VX_WIN32
#include <sys/single_threaded.h>
#endif

namespace vx {

// The one lock the runtime takes: an inline lock, so that the allocator's
// fast paths do not pay for a call into the system or the thread library.
// Recursive, as a critical section is; a thread that finds it held spins a
// little, then yields.
#if VX_WIN32
struct Win32GlobalLock {
  long locked;     // taken with an atomic exchange
  uint32_t owner;  // the holding thread's id while locked, else 0
  int depth;       // holds by the owner
};
extern Win32GlobalLock gWin32GlobalLock;
void Win32GlobalLockWait();  // the contended path

// The current thread's id, from its thread information block.
inline uint32_t Win32ThreadId() {
  uint32_t id;
  __asm__("movl %%fs:0x24, %0" : "=r"(id));
  return id;
}
inline void GlobalLockEnter() {
  uint32_t self = Win32ThreadId();
  // Only this thread ever stores its own id, so a stale read cannot match.
  if (__atomic_load_n(&gWin32GlobalLock.owner, __ATOMIC_RELAXED) == self) {
    ++gWin32GlobalLock.depth;
    return;
  }
  if (__atomic_exchange_n(&gWin32GlobalLock.locked, 1L, __ATOMIC_ACQUIRE)) Win32GlobalLockWait();
  __atomic_store_n(&gWin32GlobalLock.owner, self, __ATOMIC_RELAXED);
  gWin32GlobalLock.depth = 1;
}
inline void GlobalLockLeave() {
  if (--gWin32GlobalLock.depth > 0) return;
  __atomic_store_n(&gWin32GlobalLock.owner, 0u, __ATOMIC_RELAXED);
  __atomic_store_n(&gWin32GlobalLock.locked, 0L, __ATOMIC_RELEASE);
}
#else
struct HostGlobalLock {
  int locked;       // taken with an atomic exchange
  uintptr_t owner;  // the holding thread's tag while locked, else 0
  int depth;        // holds by the owner
};
extern HostGlobalLock gHostGlobalLock;
void HostGlobalLockWait();  // the contended path: spins, then yields

// The address of a thread-local byte tells threads apart.
inline uintptr_t HostThreadTag() {
  static thread_local char tag;
  return reinterpret_cast<uintptr_t>(&tag);
}
inline void GlobalLockEnter() {
  uintptr_t self = HostThreadTag();
  // Only this thread ever stores its own tag, so a stale read cannot match.
  if (__atomic_load_n(&gHostGlobalLock.owner, __ATOMIC_RELAXED) == self) {
    ++gHostGlobalLock.depth;
    return;
  }
  // While the process has one thread nothing can contend, and the C library
  // says so until a second thread is created (pthread_create is a barrier, so
  // that thread sees this store); then the exchange does the locking.
  if (__libc_single_threaded) gHostGlobalLock.locked = 1;
  else if (__atomic_exchange_n(&gHostGlobalLock.locked, 1, __ATOMIC_ACQUIRE)) HostGlobalLockWait();
  __atomic_store_n(&gHostGlobalLock.owner, self, __ATOMIC_RELAXED);
  gHostGlobalLock.depth = 1;
}
inline void GlobalLockLeave() {
  if (--gHostGlobalLock.depth > 0) return;
  __atomic_store_n(&gHostGlobalLock.owner, uintptr_t{0}, __ATOMIC_RELAXED);
  __atomic_store_n(&gHostGlobalLock.locked, 0, __ATOMIC_RELEASE);
}
#endif

struct GlobalLockHolder {
  GlobalLockHolder() { GlobalLockEnter(); }
  ~GlobalLockHolder() { GlobalLockLeave(); }
  GlobalLockHolder(const GlobalLockHolder&) = delete;
  GlobalLockHolder& operator=(const GlobalLockHolder&) = delete;
};

// Message-box answers, as MessageBoxA returns them.
enum : int { kIdOk = 1, kIdCancel = 2 };

// A message box with the given owner window (or none), text, caption and
// MessageBoxA style. See message_box_script.h for how tests script it.
int PlatformMessageBox(void* owner, const char* text, const char* caption, unsigned style);

// Ends the process at once with the exit code.
[[noreturn]] void PlatformExitProcess(unsigned code);

// Last resort when ending the process politely failed.
[[noreturn]] void PlatformFatalExit(const char* text);

// The user's locale comparison with case ignored, each text with its own length:
// -1, 0 or 1, and 0 when the comparison fails.
int PlatformCompareTextLocale(const char* a, int32_t na, const char* b, int32_t nb);

// Writes a diagnostic line to standard error (used for scripted message boxes).
void PlatformLogLine(const char* text);

// Reads an environment setting into buf; false when it is not set.
bool PlatformGetEnv(const char* name, char* buf, uint32_t size);

}  // namespace vx
