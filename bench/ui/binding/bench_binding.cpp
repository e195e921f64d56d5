// Data binding and the clipboard against bare Win32 calls (the product only):
//   100,000 check box value changes through an enabling binder to a push
//   button against calling EnableWindow on the button directly;
//   10,000 writes and reads of 1 KB of text through the Clipboard class
//   against OpenClipboard, SetClipboardData, GetClipboardData and
//   CloseClipboard, emptying the clipboard as ours does (once) and copying
//   what is read out of the block as ours does.
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/strings/string.h"
#include "bench/bench.h"
#include "graphics/port/graphics_object.h"
#include "runtime/entry/routine_prototypes.h"
#include "runtime/loop/event_loop.h"
#include "runtime/objects/class_records.h"
#include "runtime/objects/class_table.h"
#include "runtime/objects/objects.h"
#include "tests/ui/description_builder.h"
#include "ui/controls/buttons/button_panes.h"
#include "ui/windows/window_classes.h"
#include "ui/windows/window_routines.h"

using namespace vx;
using namespace vx::ui;

namespace vx {
void InstallWindows();
void InstallControls();
void InstallBinding();
void InstallClipboard();
}


namespace {
void Settle() {
  MSG m;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
}

uitest::Pairs Control(const std::string& name, int top, const std::string& caption) {
  return {{"Name", name},   {"Index", "-2147483648"}, {"Visible", "True"}, {"Enabled", "True"}, {"Left", "10"},
          {"Top", std::to_string(top)}, {"Width", "120"}, {"Height", "24"}, {"Caption", caption}};
}

void BenchEnablingBinder() {
  constexpr int kChanges = 100000;
  ResetApplicationClassTable(4);
  ClassRecord* window = NewClassRecord("BenchBindingWindow");
  window->superclass = WindowClass();
  window->instanceSize = kWindowInstanceSize;
  SetApplicationClass(0, window);
  SetApplicationClass(1, FindClassC("CheckBox"));
  SetApplicationClass(2, FindClassC("PushButton"));
  SetApplicationClass(3, FindClassC("enablingBinder"));
  LinkClassList();
  uitest::Pairs pairs = {{"Title", "Bench"}, {"Visible", "True"}, {"Frame", "0"}, {"Placement", "5"},
                         {"Left", "0"},      {"Top", "0"},      {"Width", "300"}, {"Height", "200"}};
  std::vector<unsigned char> d = uitest::Describe(
      0, pairs, {{1, Control("Box", 10, "Allow")}, {2, Control("Go", 50, "Go")}}, {{0, 1, 3}});
  RuntimeObject* w = RuntimeCreateWindow(d.data(), nullptr);
  Settle();
  RuntimeString* name = str::makeC("Box");
  RuntimeObject* box = RuntimeControlFetch(w, name);
  str::release(name);
  name = str::makeC("Go");
  HWND button = static_cast<ButtonPane*>(AsControl(RuntimeControlFetch(w, name))->pane)->Button();
  str::release(name);
  // The two take turns, so a busy moment of the system weighs on both alike.
  double ours = 1e30, peer = 1e30;
  bool enabledAfter = false;
  for (int round = 0; round < 2; ++round) {
    ours = std::min(ours, bench::Time([&] {
      for (int i = 0; i < kChanges; ++i) checkBoxValueSetter(box, 0, i & 1);
    }, 1));
    enabledAfter = IsWindowEnabled(button) != 0;
    peer = std::min(peer, bench::Time([&] {
      for (int i = 0; i < kChanges; ++i) EnableWindow(button, i & 1);
    }, 1));
  }
  bench::Keep(enabledAfter);
  bench::Report("100,000 check box changes through an enabling binder", ours, "EnableWindow", peer);
  RuntimeCloseWindow(w);
  ReleaseObject(w);
  DisposeDeferred();
  Settle();
}

void BenchClipboard() {
  constexpr int kRounds = 10000;
  const std::string text(1024, 'c');
  RuntimeString* s = str::make(text.data(), static_cast<int32_t>(text.size()));
  size_t readOurs = 0, readPeer = 0;
  auto oursRun = [&] {
    return bench::Time(
      [&] {
        // A new object each run: its first write empties the clipboard.
        RuntimeObject* clipboard = CreateInstance(FindClassC("Clipboard"));
        for (int i = 0; i < kRounds; ++i) {
          clipboardTextSetter(clipboard, 0, s);
          RuntimeString* back = clipboardTextGetter(clipboard, 0);
          readOurs += static_cast<size_t>(str::length(back));
          str::release(back);
        }
        ReleaseObject(clipboard);
      },
      1);
  };
  auto peerRun = [&] {
    return bench::Time(
      [&] {
        bool emptied = false;
        for (int i = 0; i < kRounds; ++i) {
          if (!OpenClipboard(nullptr)) continue;
          if (!emptied) {
            EmptyClipboard();
            emptied = true;
          }
          HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, text.size() + 1);
          char* p = static_cast<char*>(GlobalLock(h));
          std::memcpy(p, text.data(), text.size() + 1);
          GlobalUnlock(h);
          if (!SetClipboardData(CF_TEXT, h)) GlobalFree(h);
          CloseClipboard();
          if (!OpenClipboard(nullptr)) continue;
          if (HANDLE got = GetClipboardData(CF_TEXT)) {
            SIZE_T n = GlobalSize(got);
            const char* q = static_cast<const char*>(GlobalLock(got));
            const void* end = std::memchr(q, 0, n);
            std::string copy(q, end ? static_cast<const char*>(end) - q : n);
            readPeer += copy.size();
            GlobalUnlock(got);
          }
          CloseClipboard();
        }
      },
      1);
  };
  // The two take turns, so what the system keeps from earlier runs weighs on both alike.
  double ours = 1e30, peer = 1e30;
  for (int run = 0; run < 3; ++run) {
    ours = std::min(ours, oursRun());
    peer = std::min(peer, peerRun());
  }
  bench::Keep(readOurs);
  bench::Keep(readPeer);
  bench::Report("10,000 clipboard writes and reads of 1 KB of text", ours, "bare clipboard calls", peer);
  str::release(s);
}
}  // namespace

int main() {
  InstallGraphics();
  InstallWindows();
  InstallControls();
  InstallBinding();
  InstallClipboard();
  RegisterWindowAndControlClasses();
  BenchEnablingBinder();
  BenchClipboard();
  return 0;
}
