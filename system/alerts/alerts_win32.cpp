// MsgBox, Beep, the System object's Gestalt and opening URLs.
#include <windows.h>
#include <shellapi.h>

#include "base/memory/assertion.h"
#include "base/strings/string.h"
#include "runtime/objects/class_records.h"
#include "runtime/objects/objects.h"

using namespace vx;

namespace {
RuntimeObject* gSystem = nullptr;

// Only web and mail addresses are opened: the shell's "open" verb would run a
// program or document named by any other text.
bool IsOpenableUrl(const char* url) {
  const char* schemes[] = {"http://", "https://", "mailto:", "ftp://"};
  for (const char* s : schemes) {
    int n = lstrlenA(s);
    if (CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, url, n, s, n) == CSTR_EQUAL && lstrlenA(url) >= n) return true;
  }
  return false;
}

bool OpenUrl(RuntimeString* url) {
  RuntimeString* copy = str::make(str::text(url), str::length(url));
  bool ok = copy && IsOpenableUrl(str::text(copy)) &&
            reinterpret_cast<INT_PTR>(ShellExecuteA(nullptr, "open", str::text(copy), nullptr, nullptr, SW_SHOWNORMAL)) > 32;
  str::release(copy);
  return ok;
}
}  // namespace

extern "C" void RuntimeMsgBox(RuntimeString* text) {
  RuntimeString* copy = str::make(str::text(text), str::length(text));  // zero-terminated for the box
  ShowMessage(str::text(copy));
  str::release(copy);
}

extern "C" void RuntimeBeep() { MessageBeep(0); }

extern "C" RuntimeObject* getSystemObject() {
  if (!gSystem) {
    ClassRecord* cls = FindClassC("SystemClass");
    if (!cls) return nullptr;
    gSystem = CreateInstance(cls);
  }
  RetainObject(gSystem);
  return gSystem;
}

// Answers the selectors this system knows: "sysv" (the Windows version, major
// in the high byte and minor in the low byte) and "sysa" (2: an x86 machine).
// Any other selector answers false and leaves the result alone.
extern "C" uint32_t systemGestalt(RuntimeObject*, RuntimeString* selector, int32_t* result) {
  if (!result || str::length(selector) != 4) return 0;
  const char* s = str::text(selector);
  if (lstrcmpA(s, "sysv") == 0) {
    DWORD v = GetVersion();
    *result = static_cast<int32_t>(((v & 0xFF) << 8) | ((v >> 8) & 0xFF));
    return 1;
  }
  if (lstrcmpA(s, "sysa") == 0) {
    *result = 2;
    return 1;
  }
  return 0;
}

extern "C" void RuntimeShowURL(RuntimeString* url) { OpenUrl(url); }
extern "C" void GlobalShowURL(RuntimeString* url) { OpenUrl(url); }
