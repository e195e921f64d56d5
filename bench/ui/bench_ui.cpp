// RuntimeCreateWindow of a 200-control description against the same windows
// made by CreateWindowExA, and 10,000 posted clicks delivered to an
// application handler against a bare window procedure that counts them.
#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "base/strings/string.h"
#include "bench/bench.h"
#include "runtime/loop/event_loop.h"
#include "runtime/objects/class_records.h"
#include "runtime/objects/class_table.h"
#include "runtime/objects/objects.h"
#include "tests/ui/description_builder.h"
#include "ui/panes/pane.h"
#include "ui/windows/view_window.h"
#include "ui/windows/window_classes.h"
#include "ui/windows/window_routines.h"

using namespace vx;
using namespace vx::ui;

namespace vx {
void InstallWindows();
}

namespace {
// Shared by the handler and the peer's window procedure. Each timed click run sets it to zero
// first, so afterwards it holds the last run's count alone.
int gClicks = 0;

// The control class's CreatePane hook: it builds a pane inside the control's window pane from the
// control's own tab panel index and bounds, ties the two together and records the pane in the
// control.
void CreateBenchPane(RuntimeObject* o) {
  ControlObject* c = AsControl(o);
  CustomPane* p = new CustomPane(c->windowPane, c->tabPanelIndex, c->bounds);
  p->AttachControl(o);
  c->pane = p;
}
uint32_t CountClick(RuntimeObject*, int32_t, int32_t) {
  ++gClicks;
  return 0;
}

// The name string is made only for this call, and the reference taken here is given back once the
// hook is in place.
void AddHook(ClassRecord* cls, const char* name, void* routine) {
  RuntimeString* s = str::makeC(name);
  PrependHook(cls, s, routine, 0);
  str::release(s);
}

void SetUpClasses() {
  InstallWindows();
  RegisterWindowAndControlClasses();
  ClassRecord* control = NewClassRecord("BenchControl");
  control->superclass = RectControlClass();
  control->instanceSize = kControlInstanceSize;
  control->builtIn = 1;
  AddHook(control, "CreatePane", reinterpret_cast<void*>(CreateBenchPane));
  ClassRecord* window = NewClassRecord("BenchWindow");
  window->superclass = WindowClass();
  window->instanceSize = kWindowInstanceSize;
  AddHook(window, "MouseDown", reinterpret_cast<void*>(CountClick));
  // The slots set here are the class numbers the descriptions use: 0 for the window and 1 for each
  // control. Changing the order means changing TwoHundredControls and both Describe calls too.
  ResetApplicationClassTable(2);
  SetApplicationClass(0, window);
  SetApplicationClass(1, control);
}

uitest::Pairs WindowPairs() {
  return {{"Title", "Bench"}, {"Visible", "True"}, {"Frame", "4"}, {"Placement", "5"}, {"Left", "0"},
          {"Top", "0"}, {"Width", "800"}, {"Height", "600"}};
}

std::vector<unsigned char> TwoHundredControls() {
  std::vector<uitest::ControlSpec> controls;
  for (int i = 0; i < 200; ++i) {
    // Twenty columns by ten rows. Control 45 is in column 5 of row 2, at left 200 and top 110; the
    // last one, 199, ends at 762 by 480, inside the 800 by 600 window.
    int left = 10 + (i % 20) * 38, top = 10 + (i / 20) * 50;
    controls.push_back({1, {{"Name", "C" + std::to_string(i)}, {"Index", "-2147483648"}, {"Visible", "True"},
                            {"Enabled", "True"}, {"Left", std::to_string(left)}, {"Top", std::to_string(top)},
                            {"Width", "30"}, {"Height", "20"}}});
  }
  return uitest::Describe(0, WindowPairs(), controls);
}

// Serves the peer's top window and its 200 child windows alike; only the click benchmark makes it
// count.
LRESULT CALLBACK PeerProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_LBUTTONDOWN) {
    ++gClicks;
    return 0;
  }
  return DefWindowProcA(h, m, w, l);
}

void RegisterPeerClass() {
  WNDCLASSA c = {};
  c.style = CS_HREDRAW | CS_VREDRAW;
  c.cbWndExtra = 4;
  c.hInstance = GetModuleHandleA(nullptr);
  c.lpfnWndProc = PeerProc;
  c.lpszClassName = "BenchPeer";
  RegisterClassA(&c);
}

HWND PeerWindow() {
  RECT r = {0, 0, 800, 600};
  // Adds the border around an 800 by 600 client area, the width and height that WindowPairs gives.
  AdjustWindowRectEx(&r, WS_POPUP | WS_BORDER, FALSE, 0);
  HWND h = CreateWindowExA(0, "BenchPeer", "Bench", WS_POPUP | WS_BORDER, 0, 0, r.right - r.left, r.bottom - r.top,
                           nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  // Shows the window without activating it.
  ShowWindow(h, SW_SHOWNA);
  return h;
}

void BenchCreateWindow() {
  // Built once outside the timing, so the cost of composing the description is not measured.
  std::vector<unsigned char> d = TwoHundredControls();
  double ours = bench::Time([&] {
    RuntimeObject* w = RuntimeCreateWindow(d.data(), nullptr);
    bench::Keep(w);
    // Closing, releasing and the deferred disposal are all timed, as the peer's side includes its
    // DestroyWindow.
    RuntimeCloseWindow(w);
    ReleaseObject(w);
    DisposeDeferred();
  });
  double peer = bench::Time([&] {
    HWND top = PeerWindow();
    for (int i = 0; i < 200; ++i) {
      // The same grid as in TwoHundredControls; the two must stay in step for the comparison to
      // hold.
      int left = 10 + (i % 20) * 38, topY = 10 + (i / 20) * 50;
      HWND c = CreateWindowExA(0, "BenchPeer", "", WS_CHILD | WS_VISIBLE, left, topY, 30, 20, top, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
      bench::Keep(c);
    }
    // Destroys the 200 child windows along with their parent.
    DestroyWindow(top);
  });
  bench::Report("RuntimeCreateWindow 200 controls", ours, "CreateWindowExA", peer);
}

void BenchClicks() {
  // No controls here, so a click at 100, 100 falls on the window itself and reaches the MouseDown
  // hook.
  std::vector<unsigned char> d = uitest::Describe(0, WindowPairs(), {});
  RuntimeObject* w = RuntimeCreateWindow(d.data(), nullptr);
  HWND ours = reinterpret_cast<HWND>(windowHWNDGetter(w, 0));
  HWND peerWindow = PeerWindow();
  MSG settle;  // the windows' first messages (paint, activation) go before the timing
  while (PeekMessageA(&settle, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&settle);
  // Setting this environment variable to a value runs the clicks with the loop's trackMouse
  // service removed; it is not put back afterwards.
  if (getenv("VX_BENCH_NO_TRACKER")) LoopServices().trackMouse = nullptr;
  // Batches keep the queue well below the default Windows limit of 10,000 posted messages per
  // queue.
  const int kClicks = 10000, kBatch = 1000;
  double oursTime = bench::Time([&] {
    gClicks = 0;
    for (int sent = 0; sent < kClicks; sent += kBatch) {
      for (int i = 0; i < kBatch; ++i) PostMessageA(ours, WM_LBUTTONDOWN, 0, MAKELPARAM(100, 100));
      // One message a pass: the loop runs until the handler has seen them all.
      while (gClicks < sent + kBatch) RunLoopPass();
    }
  }, 3);
  // Saved now, because the peer's runs reset the shared counter.
  int oursCount = gClicks;
  double peerTime = bench::Time([&] {
    gClicks = 0;
    MSG m;
    for (int sent = 0; sent < kClicks; sent += kBatch) {
      for (int i = 0; i < kBatch; ++i) PostMessageA(peerWindow, WM_LBUTTONDOWN, 0, MAKELPARAM(100, 100));
      // Posted messages are already in this thread's queue, so draining it until empty delivers
      // the whole batch without waiting.
      while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessageA(&m);
      }
    }
  }, 3);
  if (oursCount != kClicks || gClicks != kClicks) std::printf("bench: clicks lost (%d, %d)\n", oursCount, gClicks);
  bench::Report("10000 posted clicks to a handler", oursTime, "bare window procedure", peerTime);
  DestroyWindow(peerWindow);
  RuntimeCloseWindow(w);
  ReleaseObject(w);
  DisposeDeferred();
}
}  // namespace

int main() {
  // The classes must be in place before either benchmark creates a window from a description, and
  // the peer class before PeerWindow is called.
  SetUpClasses();
  RegisterPeerClass();
  BenchCreateWindow();
  BenchClicks();
  return 0;
}
