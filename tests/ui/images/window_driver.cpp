// Plays a user against the window image: starts it in a fresh folder, waits
// for its window, checks the window tree and the background on screen, then
// clicks, drags, types and closes it with posted messages and the cursor, and
// prints the trace.log its handlers wrote ("trace: <line>").
#include <windows.h>

#include <cstdio>
#include <string>

namespace {
int Fail(const char* what) {
  std::printf("driver: %s\n", what);
  return 1;
}

HWND WaitForWindow(const char* title, DWORD ms) {
  for (DWORD waited = 0; waited < ms; waited += 20) {
    if (HWND h = FindWindowA("VXWindow", title)) return h;
    Sleep(20);
  }
  return nullptr;
}

void Settle() { Sleep(150); }
}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Fail("usage: window_driver APP.exe");
  char folder[MAX_PATH], temp[MAX_PATH];
  GetTempPathA(sizeof temp, temp);
  std::snprintf(folder, sizeof folder, "%svxwin%lu", temp, GetCurrentProcessId());
  CreateDirectoryA(folder, nullptr);
  std::string command = std::string("\"") + argv[1] + "\"";
  STARTUPINFOA si = {};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi = {};
  if (!CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, folder, &si, &pi)) {
    return Fail("the application did not start");
  }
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
  if (WaitForSingleObject(pi.hProcess, 20000) != WAIT_OBJECT_0) {
    TerminateProcess(pi.hProcess, 1);
    return Fail("the application did not end after its window closed");
  }
  std::string log = std::string(folder) + "\\trace.log";
  FILE* f = std::fopen(log.c_str(), "rb");
  if (!f) return Fail("no trace.log");
  std::string line;
  for (int c; (c = std::fgetc(f)) != EOF;) {
    if (c == '\r') {
      std::printf("trace: %s\n", line.c_str());
      line.clear();
    } else {
      line.push_back(static_cast<char>(c));
    }
  }
  std::fclose(f);
  DeleteFileA(log.c_str());
  RemoveDirectoryA(folder);
  std::printf("%s\n", treeOk ? "window tree ok" : "window tree WRONG");
  std::printf("%s (pixel %06lx)\n", backgroundOk ? "background ok" : "background WRONG", static_cast<unsigned long>(pixel));
  return 0;
}
