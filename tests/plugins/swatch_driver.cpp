// Plays a user against the plug-in example: its Swatch control (drawn by the
// plug-in) is on screen in its first colour; a click reaches the plug-in,
// which redraws in its next colour and raises Clicked, whose handler in the
// application counts it in the plug-in's Tally and shows it in the title.
#include <windows.h>

#include <cstdio>
#include <string>

#include "tests/ui/images/window_check.h"

namespace {
using driver::CheckPixel;
using driver::WaitForWindow;

void Click(HWND w, int x, int y) {
  POINT p = {x, y};
  HWND child = ChildWindowFromPoint(w, p);
  if (!child) child = w;
  MapWindowPoints(w, child, &p, 1);
  PostMessageA(child, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
  PostMessageA(child, WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
}
}  // namespace

int main(int argc, char** argv) {
  PROCESS_INFORMATION pi;
  if (!driver::StartProgram(argc, argv, "swatch_driver", &pi)) return 1;
  HWND w = WaitForWindow("Click the swatch", 20000);
  if (!w) {
    std::printf("driver: no window of the example\n");
    TerminateProcess(pi.hProcess, 1);
    return 1;
  }
  Sleep(300);
  CheckPixel(w, "swatch drawn", 150, 90, 0x2E86C1);
  CheckPixel(w, "swatch border", 40, 90, 0x202020);
  CheckPixel(w, "window around it", 20, 90, 0xF0F0F0);
  Click(w, 150, 90);
  std::printf("title after a click %s\n", WaitForWindow("Swatch clicks: 1", 5000) == w ? "ok" : "WRONG");
  Sleep(300);
  CheckPixel(w, "swatch in its next colour", 150, 90, 0xE67E22);
  Click(w, 100, 60);
  std::printf("title after two clicks %s\n", WaitForWindow("Swatch clicks: 2", 5000) == w ? "ok" : "WRONG");
  Click(w, 20, 20);  // beside the swatch: nothing counts
  Sleep(300);
  char title[64];
  GetWindowTextA(w, title, sizeof title);
  std::printf("click beside it %s\n", std::string(title) == "Swatch clicks: 2" ? "ok" : "WRONG");
  driver::CloseAndWait(w, &pi, "example");
  return 0;
}
