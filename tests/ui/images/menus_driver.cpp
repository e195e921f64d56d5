// Plays a user against the menus image: starts it in a fresh folder, waits
// for its window, checks that it carries a menu bar, then presses shortcut
// keys and opens the menu from the keyboard with real key strokes, quits
// with the quit item's shortcut and prints the trace.log its handlers wrote
// ("trace: <line>").
#include <windows.h>

#include <cstdio>
#include <string>

#include "app_driver.h"

namespace {
using driver::Fail;

void Settle() { Sleep(300); }

void Key(WORD vk, bool up) {
  INPUT in = {};
  in.type = INPUT_KEYBOARD;
  in.ki.wVk = vk;
  in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  SendInput(1, &in, sizeof in);
}
void Tap(WORD vk) {
  Key(vk, false);
  Key(vk, true);
}
void ControlAnd(WORD vk) {
  Key(VK_CONTROL, false);
  Tap(vk);
  Key(VK_CONTROL, true);
  Settle();
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Fail("usage: menus_driver APP.exe");
  driver::RunningApp app;
  if (!driver::StartInFreshFolder(argv[1], "vxmenus", &app)) return Fail("the application did not start");
  HWND w = nullptr;
  for (int waited = 0; waited < 20000 && !w; waited += 20) {
    w = FindWindowA("VXWindow", "Menus Probe");
    if (!w) Sleep(20);
  }
  if (!w) return Fail("no window titled Menus Probe");
  Settle();
  std::printf("%s\n", GetMenu(w) ? "menu bar ok" : "menu bar WRONG");
  SetForegroundWindow(w);
  Settle();
  ControlAnd('K');  // Count: enabled by the window
  ControlAnd('D');  // Never: nobody enables it
  // The menu from the keyboard: F10 opens the bar, Down the File menu, Return
  // chooses its first item.
  Tap(VK_F10);
  Settle();
  Tap(VK_DOWN);
  Settle();
  Tap(VK_RETURN);
  Settle();
  ControlAnd('Q');  // the quit item
  return driver::EndAndPrintTrace(&app, "the application did not end after its quit item");
}
