// Plays a user against the controls example: its check box enables its push
// button through a binder in the window description. Unticking the box
// disables the button, ticking it enables it again; one line a check.
#include <windows.h>

#include <cstdio>
#include <string>

#include "tests/ui/images/start_app.h"

namespace {
constexpr char kTitle[] = "vxrt simple controls";

HWND WaitForWindow(DWORD ms) {
  for (DWORD waited = 0; waited < ms; waited += 20) {
    if (HWND h = FindWindowA("VXWindow", kTitle)) return h;
    Sleep(20);
  }
  return nullptr;
}

struct Search {
  const char* text;
  HWND found;
};
BOOL CALLBACK FindButton(HWND h, LPARAM p) {
  Search* s = reinterpret_cast<Search*>(p);
  char cls[32] = {}, text[64] = {};
  GetClassNameA(h, cls, sizeof cls);
  GetWindowTextA(h, text, sizeof text);
  if (lstrcmpiA(cls, "Button") == 0 && std::string(text) == s->text) {
    s->found = h;
    return FALSE;
  }
  return TRUE;
}
HWND Button(HWND window, const char* text) {
  Search s = {text, nullptr};
  EnumChildWindows(window, FindButton, reinterpret_cast<LPARAM>(&s));
  return s.found;
}

void Click(HWND h) {
  SendMessageA(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
  SendMessageA(h, WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
  Sleep(200);
}

void Expect(const char* what, bool ok) { std::printf("%s %s\n", what, ok ? "ok" : "WRONG"); }
}  // namespace

int main(int argc, char** argv) {
  PROCESS_INFORMATION pi = {};
  if (!drivertest::StartApplication(argc, argv, "controls_example_driver", &pi)) return 1;
  // The window shows before its controls are made: wait for them too.
  HWND w = WaitForWindow(20000), box = nullptr, go = nullptr;
  for (DWORD waited = 0; w && (!box || !go) && waited < 20000; waited += 20) {
    box = Button(w, "Allow clicks");
    go = Button(w, "Click me");
    if (!box || !go) Sleep(20);
  }
  if (!box || !go) {
    std::printf("driver: no window with the check box and the button\n");
    TerminateProcess(pi.hProcess, 1);
    return 1;
  }
  Sleep(300);
  Expect("button enabled while the box is ticked", IsWindowEnabled(go) != 0);
  Click(box);
  Expect("box unticked", SendMessageA(box, BM_GETCHECK, 0, 0) == BST_UNCHECKED);
  Expect("button disabled with it", IsWindowEnabled(go) == 0);
  Click(box);
  Expect("button enabled again", IsWindowEnabled(go) != 0);
  PostMessageA(w, WM_CLOSE, 0, 0);
  bool ended = WaitForSingleObject(pi.hProcess, 10000) == WAIT_OBJECT_0;
  std::printf("%s\n", ended ? "example ended" : "driver: the example did not end");
  if (!ended) TerminateProcess(pi.hProcess, 1);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return 0;
}
