// The product's side of the OS seam: the global lock's wait, message boxes, exit, locale comparison.
#include <windows.h>

#include <cstring>

#include "base/memory/message_box_script.h"
#include "base/platform/platform.h"

namespace vx {

// Zero-initialised, so it works before any static initialiser has run.
Win32GlobalLock gWin32GlobalLock;

void Win32GlobalLockWait() {
  for (int spins = 0;; ++spins) {
    if (!__atomic_load_n(&gWin32GlobalLock.locked, __ATOMIC_RELAXED) &&
        !__atomic_exchange_n(&gWin32GlobalLock.locked, 1L, __ATOMIC_ACQUIRE)) {
      return;
    }
    if (spins < 100) __builtin_ia32_pause();
    else if (!SwitchToThread()) Sleep(spins < 1000 ? 0 : 1);
  }
}

int PlatformMessageBox(void* owner, const char* text, const char* caption, unsigned style) {
  ScriptedAnswer answer = ScriptMessageBox(text, caption, style);
  if (answer != ScriptedAnswer::None) return ScriptedResult(answer, style);
  return MessageBoxA(static_cast<HWND>(owner), text, caption, style);
}

void PlatformExitProcess(unsigned code) {
  ExitProcess(code);
  // Should ending the process politely ever return, end it by force.
  PlatformFatalExit("Gentle Shutdown Failed.  Attempting Forced Shutdown.");
}

void PlatformFatalExit(const char* text) {
  FatalAppExitA(0, text);
  TerminateProcess(GetCurrentProcess(), 0);
  for (;;) {
  }
}

int PlatformCompareTextLocale(const char* a, int32_t na, const char* b, int32_t nb) {
  int r = CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a, na, b, nb);
  if (r == CSTR_LESS_THAN) return -1;
  if (r == CSTR_GREATER_THAN) return 1;
  return 0;
}

void PlatformLogLine(const char* text) {
  HANDLE h = GetStdHandle(STD_ERROR_HANDLE);
  if (h == nullptr || h == INVALID_HANDLE_VALUE) return;
  DWORD written;
  WriteFile(h, text, static_cast<DWORD>(std::strlen(text)), &written, nullptr);
  WriteFile(h, "\n", 1, &written, nullptr);
}

bool PlatformGetEnv(const char* name, char* buf, uint32_t size) {
  DWORD n = GetEnvironmentVariableA(name, buf, size);
  return n > 0 && n < size;
}

}  // namespace vx
