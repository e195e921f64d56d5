// The OS seam of the runtime core: the global lock, message boxes, process exit
// and locale text comparison. platform_win32.cpp is the product's side and
// platform_posix.cpp the host build's; nothing else in the portable layers calls
// the operating system for these.
#pragma once
#include <cstdint>

namespace vx {

// The one lock the runtime takes (a critical section on Windows). Recursive, as
// a critical section is.
void GlobalLockEnter();
void GlobalLockLeave();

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
