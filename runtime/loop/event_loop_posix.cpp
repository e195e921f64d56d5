// The host build has no message queue and no OLE: polling and waiting both find
// no message, so a pass goes straight to its idle work.
#include <time.h>

#include <cstdio>

#include "base/strings/string.h"
#include "runtime/loop/event_loop_os.h"

namespace vx {

MessageResult LoopWaitMessage(LoopMessage*) { return MessageResult::None; }
MessageResult LoopPollMessage(LoopMessage*) { return MessageResult::None; }
void LoopDispatchMessage(LoopMessage*, void*) {}

uint32_t LoopTickCount() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<uint32_t>(static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u);
}

bool LoopOleInitialize() { return true; }
void LoopOleUninitialize() {}

RuntimeString* LoopCommandLine() {
  // The arguments joined by blanks, as a Windows command line would show them.
  RuntimeString* line = nullptr;
  if (FILE* f = std::fopen("/proc/self/cmdline", "rb")) {
    char buf[4096];
    size_t n = std::fread(buf, 1, sizeof buf - 1, f);
    std::fclose(f);
    while (n > 0 && buf[n - 1] == 0) --n;
    for (size_t i = 0; i < n; ++i) {
      if (buf[i] == 0) buf[i] = ' ';
    }
    line = str::make(buf, static_cast<int32_t>(n));
  }
  return line;
}

}  // namespace vx
