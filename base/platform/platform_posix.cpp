// The host build's side of the OS seam: the global lock's wait, boxes as log lines, exit, text comparison.
#include <sched.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/memory/message_box_script.h"
#include "base/platform/platform.h"

namespace vx {

HostGlobalLock gHostGlobalLock = {0, 0, 0};

void HostGlobalLockWait() {
  for (int spins = 0;; ++spins) {
    if (!__atomic_load_n(&gHostGlobalLock.locked, __ATOMIC_RELAXED) &&
        !__atomic_exchange_n(&gHostGlobalLock.locked, 1, __ATOMIC_ACQUIRE)) {
      return;
    }
    if (spins < 100) __builtin_ia32_pause();
    else sched_yield();
  }
}

namespace {

unsigned char FoldAscii(unsigned char c) { return (c >= 'a' && c <= 'z') ? c - 32 : c; }
}  // namespace


int PlatformMessageBox(void*, const char* text, const char* caption, unsigned style) {
  // The host build has no boxes: the script always answers (Continue by default).
  return ScriptedResult(ScriptMessageBox(text, caption, style), style);
}

void PlatformExitProcess(unsigned code) {
  std::fflush(nullptr);
  _exit(static_cast<int>(code));
}

void PlatformFatalExit(const char* text) {
  PlatformLogLine(text);
  _exit(0);
}

// The host build has no Windows locale: a case-ignoring byte order stands in.
int PlatformCompareTextLocale(const char* a, int32_t na, const char* b, int32_t nb) {
  int32_t n = na < nb ? na : nb;
  for (int32_t i = 0; i < n; ++i) {
    unsigned char x = FoldAscii(static_cast<unsigned char>(a[i]));
    unsigned char y = FoldAscii(static_cast<unsigned char>(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  return na == nb ? 0 : (na < nb ? -1 : 1);
}

void PlatformLogLine(const char* text) {
  std::fprintf(stderr, "%s\n", text);
}

bool PlatformGetEnv(const char* name, char* buf, uint32_t size) {
  const char* v = std::getenv(name);
  if (!v || std::strlen(v) >= size) return false;
  std::strcpy(buf, v);
  return true;
}

}  // namespace vx
