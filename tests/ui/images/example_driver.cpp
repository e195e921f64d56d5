// Plays a user against the default example: waits for its window, reads the
// shapes its Paint event drew off the screen, clicks it (the title changes and
// the window is drawn again) and closes it, printing one line a check.
#include <windows.h>

#include <cstdio>

#include "tests/ui/images/window_check.h"

namespace {
constexpr char kTitle[] = "Hello from vxrt: click the window";
constexpr char kClickedTitle[] = "You clicked the window: click again";
using driver::CheckPixel;
using driver::WaitForWindow;
}  // namespace

int main(int argc, char** argv) {
  PROCESS_INFORMATION pi;
  if (!driver::StartProgram(argc, argv, "example_driver", &pi)) return 1;
  HWND w = WaitForWindow(kTitle, 20000);
  if (!w) {
    std::printf("driver: no window titled %s\n", kTitle);
    TerminateProcess(pi.hProcess, 1);
    return 1;
  }
  Sleep(300);
  CheckPixel(w, "banner", 5, 10, 0x2050A0);
  CheckPixel(w, "oval", 64, 96, 0xE04030);
  CheckPixel(w, "round rectangle", 172, 96, 0x30A050);
  CheckPixel(w, "rectangle", 285, 96, 0xF0B020);
  CheckPixel(w, "frame", 0, 100, 0x303030);
  CheckPixel(w, "background", 200, 140, 0xE0E0E0);
  PostMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(200, 140));
  PostMessageA(w, WM_LBUTTONUP, 0, MAKELPARAM(200, 140));
  HWND clicked = WaitForWindow(kClickedTitle, 5000);
  std::printf("title after a click %s\n", clicked == w ? "ok" : "WRONG");
  Sleep(300);
  CheckPixel(w, "oval drawn again", 64, 96, 0xE04030);
  driver::CloseAndWait(w, &pi, "example");
  return 0;
}
