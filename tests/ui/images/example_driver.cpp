// Plays a user against the default example: waits for its window, reads the
// shapes its Paint event drew off the screen, clicks it (the title changes and
// the window is drawn again) and closes it, printing one line a check.
#include <windows.h>

#include <cstdio>
#include <string>

#include "tests/ui/images/start_app.h"

namespace {
constexpr char kTitle[] = "Hello from vxrt: click the window";
constexpr char kClickedTitle[] = "You clicked the window: click again";

HWND WaitForWindow(const char* title, DWORD ms) {
  for (DWORD waited = 0; waited < ms; waited += 20) {
    if (HWND h = FindWindowA("VXWindow", title)) return h;
    Sleep(20);
  }
  return nullptr;
}

COLORREF Pixel(HWND w, int x, int y) {
  POINT p = {x, y};
  ClientToScreen(w, &p);
  HDC screen = GetDC(nullptr);
  COLORREF c = GetPixel(screen, p.x, p.y);
  ReleaseDC(nullptr, screen);
  return c;
}

COLORREF Device(unsigned rgb) { return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

bool Check(HWND w, const char* what, int x, int y, unsigned rgb) {
  COLORREF c = Pixel(w, x, y);
  bool ok = c == Device(rgb);
  std::printf("%s %s (pixel %06lx)\n", what, ok ? "ok" : "WRONG", static_cast<unsigned long>(c));
  return ok;
}
}  // namespace

int main(int argc, char** argv) {
  PROCESS_INFORMATION pi = {};
  if (!drivertest::StartApplication(argc, argv, "example_driver", &pi)) return 1;
  HWND w = WaitForWindow(kTitle, 20000);
  if (!w) {
    std::printf("driver: no window titled %s\n", kTitle);
    TerminateProcess(pi.hProcess, 1);
    return 1;
  }
  Sleep(300);
  Check(w, "banner", 5, 10, 0x2050A0);
  Check(w, "oval", 64, 96, 0xE04030);
  Check(w, "round rectangle", 172, 96, 0x30A050);
  Check(w, "rectangle", 285, 96, 0xF0B020);
  Check(w, "frame", 0, 100, 0x303030);
  Check(w, "background", 200, 140, 0xE0E0E0);
  PostMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(200, 140));
  PostMessageA(w, WM_LBUTTONUP, 0, MAKELPARAM(200, 140));
  HWND clicked = WaitForWindow(kClickedTitle, 5000);
  std::printf("title after a click %s\n", clicked == w ? "ok" : "WRONG");
  Sleep(300);
  Check(w, "oval drawn again", 64, 96, 0xE04030);
  PostMessageA(w, WM_CLOSE, 0, 0);
  bool ended = WaitForSingleObject(pi.hProcess, 10000) == WAIT_OBJECT_0;
  std::printf("%s\n", ended ? "example ended" : "driver: the example did not end");
  if (!ended) TerminateProcess(pi.hProcess, 1);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return 0;
}
