// Plays a user against the menus image: starts it in a fresh folder, waits
// for its window, checks that it carries a menu bar, then presses shortcut
// keys and opens the menu from the keyboard with real key strokes, quits
// with the quit item's shortcut and prints the trace.log its handlers wrote
// ("trace: <line>").
#include <windows.h>

#include <cstdio>
#include <string>

namespace {
int Fail(const char* what) {
  std::printf("driver: %s\n", what);
  return 1;
}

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
  char folder[MAX_PATH], temp[MAX_PATH];
  GetTempPathA(sizeof temp, temp);
  std::snprintf(folder, sizeof folder, "%svxmenus%lu", temp, GetCurrentProcessId());
  CreateDirectoryA(folder, nullptr);
  std::string command = std::string("\"") + argv[1] + "\"";
  STARTUPINFOA si = {};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi = {};
  if (!CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, folder, &si, &pi)) {
    return Fail("the application did not start");
  }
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
  if (WaitForSingleObject(pi.hProcess, 20000) != WAIT_OBJECT_0) {
    TerminateProcess(pi.hProcess, 1);
    return Fail("the application did not end after its quit item");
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
  return 0;
}
