// Plays a user against the controls example: its check box enables its push
// button through a binder in the window description. Unticking the box
// disables the button, ticking it enables it again; one line a check.
#include <windows.h>

#include <cstdio>
#include <string>

#include "tests/ui/images/window_check.h"

namespace {
constexpr char kTitle[] = "vxrt simple controls";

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

// The button as it is on the screen: its pixels, row by row.
std::string Looks(HWND button) {
  RECT r;
  GetWindowRect(button, &r);
  HDC screen = GetDC(nullptr);
  std::string pixels;
  for (int y = r.top; y < r.bottom; ++y) {
    for (int x = r.left; x < r.right; ++x) {
      COLORREF c = GetPixel(screen, x, y);
      pixels.append(reinterpret_cast<const char*>(&c), sizeof c);
    }
  }
  ReleaseDC(nullptr, screen);
  return pixels;
}

void Expect(const char* what, bool ok) { std::printf("%s %s\n", what, ok ? "ok" : "WRONG"); }
}  // namespace

int main(int argc, char** argv) {
  PROCESS_INFORMATION pi = {};
  if (!driver::StartProgram(argc, argv, "controls_example_driver", &pi)) return 1;
  // The window shows before its controls are made: wait for them too.
  HWND w = driver::WaitForWindow(kTitle, 20000), box = nullptr, go = nullptr;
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
  std::string enabled = Looks(go);
  Click(box);
  Expect("box unticked", SendMessageA(box, BM_GETCHECK, 0, 0) == BST_UNCHECKED);
  Expect("button disabled with it", IsWindowEnabled(go) == 0);
  Expect("button drawn disabled", Looks(go) != enabled);
  Click(box);
  Expect("button enabled again", IsWindowEnabled(go) != 0);
  Expect("button drawn enabled again", Looks(go) == enabled);
  driver::CloseAndWait(w, &pi, "example");
  return 0;
}
