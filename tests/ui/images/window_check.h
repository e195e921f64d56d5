// What the drivers that watch an application's window share: starting it,
// waiting for its window by title, and checking a pixel of it on screen,
// printing "<what> ok" or "<what> WRONG".
#pragma once
#include <windows.h>

#include <cstdio>
#include <string>

namespace driver {

// Starts the program (its path in argv[1]); false, with the message
// printed, when there is none or it did not start.
inline bool StartProgram(int argc, char** argv, const char* usage, PROCESS_INFORMATION* pi) {
  if (argc < 2) {
    std::printf("driver: usage: %s APP.exe\n", usage);
    return false;
  }
  std::string command = std::string("\"") + argv[1] + "\"";
  STARTUPINFOA si = {};
  si.cb = sizeof si;
  *pi = {};
  if (!CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, pi)) {
    std::printf("driver: the application did not start\n");
    return false;
  }
  return true;
}

inline HWND WaitForWindow(const char* title, DWORD ms) {
  for (DWORD waited = 0; waited < ms; waited += 20) {
    if (HWND h = FindWindowA("VXWindow", title)) return h;
    Sleep(20);
  }
  return nullptr;
}

// The pixel at (x, y) of w's client area against 0xRRGGBB.
inline bool CheckPixel(HWND w, const char* what, int x, int y, unsigned rgb) {
  POINT p = {x, y};
  ClientToScreen(w, &p);
  HDC screen = GetDC(nullptr);
  COLORREF c = GetPixel(screen, p.x, p.y);
  ReleaseDC(nullptr, screen);
  bool ok = c == RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
  std::printf("%s %s (pixel %06lx)\n", what, ok ? "ok" : "WRONG", static_cast<unsigned long>(c));
  return ok;
}

// Closes w and waits for the application to end, printing "<app> ended".
inline void CloseAndWait(HWND w, PROCESS_INFORMATION* pi, const char* app) {
  PostMessageA(w, WM_CLOSE, 0, 0);
  bool ended = WaitForSingleObject(pi->hProcess, 10000) == WAIT_OBJECT_0;
  if (ended) std::printf("%s ended\n", app);
  else std::printf("driver: the %s did not end\n", app);
  if (!ended) TerminateProcess(pi->hProcess, 1);
  CloseHandle(pi->hThread);
  CloseHandle(pi->hProcess);
}

}  // namespace driver
