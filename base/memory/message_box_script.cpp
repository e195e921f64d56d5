// Message boxes answered by a script or a hook instead of the user, for tests.
#include "base/memory/message_box_script.h"

#include <cstdio>
#include <cstring>

#include "base/platform/platform.h"

namespace vx {

namespace {
MessageBoxHook gHook = nullptr;

// Appends src to dst (bounded), showing line breaks as \n so a box is one line.
void AppendEscaped(char* dst, size_t size, size_t& at, const char* src) {
  for (; src && *src && at + 3 < size; ++src) {
    if (*src == '\n' || *src == '\r') {
      dst[at++] = '\\';
      dst[at++] = *src == '\n' ? 'n' : 'r';
    } else {
      dst[at++] = *src;
    }
  }
  dst[at] = 0;
}
}  // namespace

void SetMessageBoxHook(MessageBoxHook hook) { gHook = hook; }

ScriptedAnswer ScriptMessageBox(const char* text, const char* caption, unsigned style) {
  ScriptedAnswer answer = ScriptedAnswer::None;
  if (gHook) answer = gHook(text, caption, style);
  if (answer == ScriptedAnswer::None) {
    char setting[64];
    if (PlatformGetEnv("VX_MESSAGEBOX", setting, sizeof setting)) {
      if (std::strcmp(setting, "log:quit") == 0) answer = ScriptedAnswer::Quit;
      else if (std::strcmp(setting, "log:continue") == 0) answer = ScriptedAnswer::Continue;
    }
  }
#ifdef VX_HOST
  if (answer == ScriptedAnswer::None) answer = ScriptedAnswer::Continue;
#endif
  if (answer == ScriptedAnswer::None) return answer;
  char line[1024];
  int n = std::snprintf(line, sizeof line, "vx-messagebox: style=%u caption=", style);
  size_t at = n > 0 ? static_cast<size_t>(n) : 0;
  AppendEscaped(line, sizeof line, at, caption);
  AppendEscaped(line, sizeof line, at, " text=");
  AppendEscaped(line, sizeof line, at, text);
  PlatformLogLine(line);
  return answer;
}

int ScriptedResult(ScriptedAnswer answer, unsigned style) {
  // Boxes with only an OK button (type 0) answer OK whatever the script says.
  if ((style & 0xF) == 0) return kIdOk;
  return answer == ScriptedAnswer::Quit ? kIdCancel : kIdOk;
}

}  // namespace vx
