// The screen list from the monitor routines (looked up at run time), with the
// single-screen description as the fallback.
#include <windows.h>

#include <vector>

#include "runtime/objects/class_records.h"
#include "runtime/objects/objects.h"
#include "system/screens/screens.h"

namespace vx {

namespace {
// Keeps one Screen object per monitor in this list, in the order Windows reports them, and
// getScreen's index counts along it. An empty list means "not built": getScreen then enumerates
// the monitors, with OneMonitor appending each, and falls back to the primary screen's metrics if
// nothing came of it. After ForgetScreens the next request builds the list anew. gUser must be set
// before the enumeration, because the callback looks up its own routine through it.
std::vector<RuntimeObject*> gScreens;
bool gUserLoaded = false;
HMODULE gUser = nullptr;

ClassRecord* ScreenClass() { return FindClassC("Screen"); }

void Append(int32_t left, int32_t top, int32_t width, int32_t height, int32_t depth) {
  // Without the class nothing is appended, and getScreen ends up returning null.
  ClassRecord* cls = ScreenClass();
  if (!cls) return;
  ScreenObject* s = reinterpret_cast<ScreenObject*>(CreateInstance(cls));
  s->left = left;
  s->top = top;
  s->width = width;
  s->height = height;
  s->depth = depth;
  gScreens.push_back(&s->header);
}

// Colour bits may be spread over planes, hence the product: 32 bits on 1 plane gives 32, 1 bit on
// 4 planes gives 4.
int32_t DepthOf(HDC dc) { return GetDeviceCaps(dc, BITSPIXEL) * GetDeviceCaps(dc, PLANES); }

using GetMonitorInfoFn = BOOL(WINAPI*)(HMONITOR, MONITORINFO*);

BOOL CALLBACK OneMonitor(HMONITOR monitor, HDC dc, LPRECT, LPARAM) {
  GetMonitorInfoFn info = reinterpret_cast<GetMonitorInfoFn>(reinterpret_cast<void*>(GetProcAddress(gUser, "GetMonitorInfoA")));
  // FALSE ends the enumeration, since the routine would be missing for the other monitors too; a
  // failure for one monitor returns TRUE below and merely skips it.
  if (!info) return FALSE;
  MONITORINFO m = {};
  // Windows requires the structure size before the call: 4 + 16 + 16 + 4 = 40 bytes.
  m.cbSize = 40;
  if (!info(monitor, &m)) return TRUE;
  // Positions can be negative for a monitor left of or above the primary one: left -1920 and right
  // 0 give a width of 1920.
  Append(m.rcMonitor.left, m.rcMonitor.top, m.rcMonitor.right - m.rcMonitor.left, m.rcMonitor.bottom - m.rcMonitor.top,
         dc ? DepthOf(dc) : 0);
  return TRUE;
}
}  // namespace

void ForgetScreens() {
  // Drops the list's own references. A screen that a caller still holds lives on with its old
  // numbers.
  for (RuntimeObject* s : gScreens) ReleaseObject(s);
  gScreens.clear();
}

}  // namespace vx

using namespace vx;

extern "C" int32_t getScreenCount() {
  int n = GetSystemMetrics(SM_CMONITORS);
  // The count is asked of Windows each time and does not build or consult the list; 0 is reported
  // as 1, matching the single-screen fallback.
  return n == 0 ? 1 : n;
}

extern "C" RuntimeObject* getScreen(int32_t index) {
  if (gScreens.empty()) {
    if (!gUserLoaded) {
      gUser = LoadLibraryA("User32");
      // Set even when loading failed, so the attempt is made once.
      gUserLoaded = true;
    }
    using EnumFn = BOOL(WINAPI*)(HDC, LPCRECT, MONITORENUMPROC, LPARAM);
    EnumFn enumerate = gUser ? reinterpret_cast<EnumFn>(reinterpret_cast<void*>(GetProcAddress(gUser, "EnumDisplayMonitors"))) : nullptr;
    if (enumerate) {
      HDC dc = GetDC(nullptr);
      enumerate(dc, nullptr, OneMonitor, 0);
      ReleaseDC(nullptr, dc);
    }
  }
  // The fallback is built for index 0 alone; a higher index on an empty list gets null below.
  if (index == 0 && gScreens.empty()) {
    HDC dc = GetDC(nullptr);
    Append(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), DepthOf(dc));
    ReleaseDC(nullptr, dc);
  }
  if (index < 0 || static_cast<size_t>(index) >= gScreens.size()) return nullptr;
  // The list keeps its reference and the caller gets another, which is the caller's to release.
  RetainObject(gScreens[static_cast<size_t>(index)]);
  return gScreens[static_cast<size_t>(index)];
}

namespace {
ScreenObject* AsScreen(RuntimeObject* o) {
  // Comparing the class keeps an object of another kind from being read with this layout; the
  // getters then answer 0, as they do for null.
  return o && o->cls == FindClassC("Screen") ? reinterpret_cast<ScreenObject*>(o) : nullptr;
}
}  // namespace

extern "C" int32_t screenLeftGetter(RuntimeObject* o, int32_t) { return AsScreen(o) ? AsScreen(o)->left : 0; }
extern "C" int32_t screenTopGetter(RuntimeObject* o, int32_t) { return AsScreen(o) ? AsScreen(o)->top : 0; }
extern "C" int32_t screenWidthGetter(RuntimeObject* o, int32_t) { return AsScreen(o) ? AsScreen(o)->width : 0; }
extern "C" int32_t screenHeightGetter(RuntimeObject* o, int32_t) { return AsScreen(o) ? AsScreen(o)->height : 0; }
extern "C" int32_t screenDepthGetter(RuntimeObject* o, int32_t) { return AsScreen(o) ? AsScreen(o)->depth : 0; }
