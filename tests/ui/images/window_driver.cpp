// Plays a user against the window image: starts it in a fresh folder, waits
// for its window, checks the window tree and the background on screen, then
// clicks, drags, types and closes it with posted messages and the cursor, and
// prints the trace.log its handlers wrote ("trace: <line>").
#include <windows.h>

#include <cstdio>
#include <string>

#include "app_driver.h"

namespace {
using driver::Fail;

HWND WaitForWindow(const char* title, DWORD ms) {
  for (DWORD waited = 0; waited < ms; waited += 20) {
    if (HWND h = FindWindowA("VXWindow", title)) return h;
    Sleep(20);
  }
  return nullptr;
}

// PostMessage returns before the message is handled, and nothing reports back when it has been.
void Settle() { Sleep(150); }

// One line a window: class, text, rectangle in its parent's client
// coordinates, style bits, visible and enabled, parent and owner, whether the
// "VXInstance" property or window long 0 names a pane, and the focus.
void ProbeOne(HWND h, HWND top, const char* indent) {
  char cls[64] = {}, text[128] = {};
  GetClassNameA(h, cls, sizeof cls);
  GetWindowTextA(h, text, sizeof text);
  RECT r;
  GetWindowRect(h, &r);
  HWND parent = GetParent(h);
  POINT a = {r.left, r.top}, b = {r.right, r.bottom};
  // GetParent gives the owner for a popup, so the child style is tested too before the parent's
  // coordinates are used.
  if (parent && (GetWindowLongA(h, GWL_STYLE) & WS_CHILD)) {
    ScreenToClient(parent, &a);
    ScreenToClient(parent, &b);
  } else {
    // For a top-level window the rectangle is its client area from 0,0, which does not depend on
    // where it stands on the screen.
    GetClientRect(h, &r);
    a = {0, 0};
    b = {r.right, r.bottom};
  }
  // Window long 0 is read only for the two classes named here, as other classes need not have
  // extra bytes to hold it.
  bool pane = GetPropA(h, "VXInstance") != nullptr ||
              ((!lstrcmpA(cls, "VXWindow") || !lstrcmpA(cls, "VX_Pane")) && GetWindowLongA(h, 0) != 0);
  std::printf("%swindow class=%s text=\"%s\" rect=%ld,%ld,%ld,%ld style=%08lx visible=%d enabled=%d parent=%s owner=%s pane=%d focus=%d\n",
              indent, cls, text, a.x, a.y, b.x, b.y, static_cast<unsigned long>(GetWindowLongA(h, GWL_STYLE)),
              IsWindowVisible(h) ? 1 : 0, IsWindowEnabled(h) ? 1 : 0, !parent ? "none" : parent == top ? "top" : "other",
              GetWindow(h, GW_OWNER) ? "some" : "none", pane ? 1 : 0, GetFocus() == h ? 1 : 0);
}

BOOL CALLBACK ProbeChild(HWND h, LPARAM top) {
  ProbeOne(h, reinterpret_cast<HWND>(top), "  ");
  // TRUE keeps the enumeration going. It reaches children of children as well, all printed with
  // the same indent.
  return TRUE;
}

void ProbeTree(HWND top) {
  ProbeOne(top, nullptr, "");
  EnumChildWindows(top, ProbeChild, reinterpret_cast<LPARAM>(top));
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Fail("usage: window_driver APP.exe");
  driver::RunningApp app;
  if (!driver::StartInFreshFolder(argv[1], "vxwin", &app)) return Fail("the application did not start");
  HWND w = WaitForWindow("Probe Window", 20000);
  if (!w) return Fail("no window titled Probe Window");
  Settle();
  RECT client;
  GetClientRect(w, &client);
  DWORD style = static_cast<DWORD>(GetWindowLongA(w, GWL_STYLE));
  bool treeOk = client.right == 320 && client.bottom == 240 && (style & WS_CAPTION) == WS_CAPTION &&
                (style & WS_THICKFRAME) && (style & WS_SYSMENU) && IsWindowVisible(w) && GetWindowLongA(w, 0) != 0;
  POINT origin = {0, 0};
  ClientToScreen(w, &origin);
  treeOk = treeOk && origin.x == 40 && origin.y == 50;
  HDC screen = GetDC(nullptr);
  COLORREF pixel = GetPixel(screen, origin.x + 200, origin.y + 200);
  ReleaseDC(nullptr, screen);
  bool backgroundOk = pixel == RGB(0x33, 0x33, 0xFF);

  ProbeTree(w);
  PostMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(30, 40));
  Settle();
  SetCursorPos(origin.x + 60, origin.y + 70);
  PostMessageA(w, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(60, 70));
  Settle();
  PostMessageA(w, WM_LBUTTONUP, 0, MAKELPARAM(61, 71));
  Settle();
  PostMessageA(w, WM_KEYDOWN, 'A', 1);
  Settle();
  PostMessageA(w, WM_CLOSE, 0, 0);
  Settle();
  PostMessageA(w, WM_CLOSE, 0, 0);
  if (int failed = driver::EndAndPrintTrace(&app, "the application did not end after its window closed")) return failed;
  std::printf("%s\n", treeOk ? "window tree ok" : "window tree WRONG");
  std::printf("%s (pixel %06lx)\n", backgroundOk ? "background ok" : "background WRONG", static_cast<unsigned long>(pixel));
  return 0;
}
