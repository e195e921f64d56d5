// Plays a user against the plug-in example: its Swatch control (drawn by the
// plug-in) is on screen in its first colour; a click reaches the plug-in,
// which redraws in its next colour and raises Clicked, whose handler in the
// application counts it in the plug-in's Tally and shows it in the title.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {
HWND WaitForWindow(const char* title, DWORD ms) {
  for (DWORD waited = 0; waited < ms; waited += 20) {
    if (HWND h = FindWindowA("VXWindow", title)) return h;
    Sleep(20);
  }
  return nullptr;
}

void Check(HWND w, const char* what, int x, int y, unsigned rgb) {
  POINT p = {x, y};
  ClientToScreen(w, &p);
  HDC screen = GetDC(nullptr);
  COLORREF c = GetPixel(screen, p.x, p.y);
  ReleaseDC(nullptr, screen);
  bool ok = c == RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
  std::printf("%s %s (pixel %06lx)\n", what, ok ? "ok" : "WRONG", static_cast<unsigned long>(c));
}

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
  if (argc < 2) {
    std::printf("driver: usage: swatch_driver APP.exe\n");
    return 1;
  }
  std::string command = std::string("\"") + argv[1] + "\"";
  STARTUPINFOA si = {};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi = {};
  if (!CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
    std::printf("driver: the application did not start\n");
    return 1;
  }
  HWND w = WaitForWindow("Click the swatch", 20000);
  if (!w) {
    std::printf("driver: no window of the example\n");
    TerminateProcess(pi.hProcess, 1);
    return 1;
  }
  Sleep(300);
  Check(w, "swatch drawn", 150, 90, 0x2E86C1);
  Check(w, "swatch border", 40, 90, 0x202020);
  Check(w, "window around it", 20, 90, 0xF0F0F0);
  Click(w, 150, 90);
  std::printf("title after a click %s\n", WaitForWindow("Swatch clicks: 1", 5000) == w ? "ok" : "WRONG");
  Sleep(300);
  Check(w, "swatch in its next colour", 150, 90, 0xE67E22);
  Click(w, 100, 60);
  std::printf("title after two clicks %s\n", WaitForWindow("Swatch clicks: 2", 5000) == w ? "ok" : "WRONG");
  Click(w, 20, 20);  // beside the swatch: nothing counts
  Sleep(300);
  char title[64];
  GetWindowTextA(w, title, sizeof title);
  std::printf("click beside it %s\n", std::string(title) == "Swatch clicks: 2" ? "ok" : "WRONG");
  PostMessageA(w, WM_CLOSE, 0, 0);
  bool ended = WaitForSingleObject(pi.hProcess, 10000) == WAIT_OBJECT_0;
  std::printf("%s\n", ended ? "example ended" : "driver: the example did not end");
  if (!ended) TerminateProcess(pi.hProcess, 1);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return 0;
}
