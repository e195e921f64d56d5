// 10,000 shortcut key presses (Ctrl+K) posted to a window and dispatched by
// the event loop to the window's menu handler (the shortcut lookup, the
// enabling pass that decides the item is enabled, the menu dispatch), against
// the same keys posted to a bare window procedure that calls the handler.
#include <windows.h>

#include <string>
#include <vector>

#include "base/strings/string.h"
#include "bench/bench.h"
#include "runtime/loop/event_loop.h"
#include "runtime/objects/class_records.h"
#include "runtime/objects/class_table.h"
#include "runtime/objects/objects.h"
#include "tests/ui/description_builder.h"
#include "tests/ui/menus/menu_builder.h"
#include "ui/menus/menu_item.h"
#include "ui/windows/window_classes.h"
#include "ui/windows/window_routines.h"

using namespace vx;
using namespace vx::ui;
using namespace uitest;

namespace vx {
void InstallWindows();
void InstallMenus();
}  // namespace vx

namespace {
// Shared by both sides through Handler. Each run sets it to zero first, and the event loop side
// also uses it to know when a batch is done.
int gPresses = 0;

uint32_t Handler(RuntimeObject*) {
  ++gPresses;
  return 1;
}
// The window enables what it handles, as an application does.
void EnableItems(RuntimeObject*) {
  RuntimeString* n = str::makeC("FileCount");
  // The lookup can give null, so the item is enabled only when found. Its name has to match the
  // "Count" item of the menu bar in main.
  if (MenuItemObject* i = FindMenuItem(str::text(n), str::length(n))) i->enabled = 1;
  str::release(n);
}

LRESULT CALLBACK PeerProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  // GetKeyState has its high bit set while a key is down, which makes the result negative. 'K' is
  // the virtual key code, the same for either case of the letter.
  if (m == WM_KEYDOWN && w == 'K' && GetKeyState(VK_CONTROL) < 0) {
    Handler(nullptr);
    return 0;
  }
  return DefWindowProcA(h, m, w, l);
}

// Posted key messages do not change the thread's key state, so Ctrl has to be set in the table
// itself for the shortcut to be seen. The table is read first so that the other 255 entries keep
// their values; 0x80 is the bit for a key held down.
void HoldControl(bool down) {
  BYTE keys[256];
  GetKeyboardState(keys);
  keys[VK_CONTROL] = down ? 0x80 : 0;
  SetKeyboardState(keys);
}
}  // namespace

int main() {
  InstallWindows();
  InstallMenus();
  RegisterWindowAndControlClasses();
  ClassRecord* window = NewClassRecord("BenchMenuWindow");
  window->superclass = WindowClass();
  window->instanceSize = kWindowInstanceSize;
  RuntimeString* item = str::makeC("FileCount");
  // The handler and the hook are attached to the class before a window of it is created.
  // "FileCount" ties the handler to the menu item whose shortcut is K.
  PrependMenuHandler(window, item, reinterpret_cast<void*>(Handler));
  str::release(item);
  RuntimeString* event = str::makeC("EnableMenuItems");
  PrependHook(window, event, reinterpret_cast<void*>(EnableItems), 0);
  str::release(event);
  ResetApplicationClassTable(2);
  // The window's slot is the 1 passed to Describe below.
  SetApplicationClass(0, FindClassC("MenuItem"));
  SetApplicationClass(1, window);
  // A menu bar of a usual size: two menus of five items.
  std::vector<unsigned char> bar = DescribeMenus(
      {Top("File", {Item("New", "FileNew", "N"), Item("Open", "FileOpen", "O"), Item("Count", "FileCount", "K"),
                    Item("-", "Sep"), Item("Quit", "FileQuit", "Q")}),
       Top("Edit", {Item("Undo", "EditUndo", "Z"), Item("Cut", "EditCut", "X"), Item("Copy", "EditCopy", "C"),
                    Item("Paste", "EditPaste", "V"), Item("Clear", "EditClear", "Del")})});
  const char* problem = nullptr;
  // Builds the bar before the window that asks for it through MenuBarVisible.
  BuildMenuBar(bar.data(), static_cast<int32_t>(bar.size()), &problem);
  std::vector<unsigned char> d = Describe(1, {{"Title", "Bench"}, {"Visible", "True"}, {"Frame", "0"}, {"Placement", "5"},
                                              {"Left", "0"}, {"Top", "0"}, {"Width", "400"}, {"Height", "300"},
                                              {"MenuBarVisible", "True"}},
                                          {});
  RuntimeObject* w = RuntimeCreateWindow(d.data(), nullptr);
  HWND ours = reinterpret_cast<HWND>(windowHWNDGetter(w, 0));
  WNDCLASSA c = {};
  c.hInstance = GetModuleHandleA(nullptr);
  c.lpfnWndProc = PeerProc;
  c.lpszClassName = "BenchMenuPeer";
  RegisterClassA(&c);
  HWND peer = CreateWindowExA(0, "BenchMenuPeer", "Peer", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr,
                              GetModuleHandleA(nullptr), nullptr);
  ShowWindow(peer, SW_SHOWNA);
  MSG settle;  // the windows' first messages go before the timing
  while (PeekMessageA(&settle, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&settle);

  // Posting in batches keeps the queue far below the system's default limit of 10,000 posted
  // messages, past which PostMessage fails.
  const int kPresses = 10000, kBatch = 1000;
  HoldControl(true);
  double oursTime = bench::Time([&] {
    gPresses = 0;
    for (int sent = 0; sent < kPresses; sent += kBatch) {
      // The last argument is the key's repeat count, 1. After the batch that starts at 2000, the
      // loop below runs passes until gPresses reaches 3000.
      for (int i = 0; i < kBatch; ++i) PostMessageA(ours, WM_KEYDOWN, 'K', 1);
      while (gPresses < sent + kBatch) RunLoopPass();
    }
  }, 3);
  // Taken now because the peer's runs reset the counter. It holds the last run only, so 10000 is
  // expected however many runs were timed.
  int oursCount = gPresses;
  double peerTime = bench::Time([&] {
    gPresses = 0;
    MSG m;
    for (int sent = 0; sent < kPresses; sent += kBatch) {
      for (int i = 0; i < kBatch; ++i) PostMessageA(peer, WM_KEYDOWN, 'K', 1);
      while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        // Also posts a character message for each key; the same loop takes it out, so a batch ends
        // with the queue empty.
        TranslateMessage(&m);
        DispatchMessageA(&m);
      }
    }
  }, 3);
  // Undoes the held Ctrl once both sides are timed, before the windows are closed.
  HoldControl(false);
  if (oursCount != kPresses || gPresses != kPresses) std::printf("bench: presses lost (%d, %d)\n", oursCount, gPresses);
  bench::Report("10000 shortcut presses to a menu handler", oursTime, "bare window procedure", peerTime);
  DestroyWindow(peer);
  RuntimeCloseWindow(w);
  ReleaseObject(w);
  DisposeDeferred();
  return 0;
}
