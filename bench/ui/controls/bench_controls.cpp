// Creating and destroying 1,000 controls of each kind through a window
// description (RuntimeCreateWindow, then closing the window) against the same
// standard controls made by CreateWindowExA in a plain window and destroyed
// with it.
#include <windows.h>

#include <commctrl.h>

#include <string>
#include <vector>

#include "bench/bench.h"
#include "graphics/port/graphics_object.h"
#include "runtime/loop/event_loop.h"
#include "runtime/objects/class_records.h"
#include "runtime/objects/class_table.h"
#include "runtime/objects/objects.h"
#include "tests/ui/description_builder.h"
#include "ui/windows/window_classes.h"
#include "ui/windows/window_routines.h"

using namespace vx;
using namespace vx::ui;

namespace vx {
void InstallWindows();
void InstallControls();
}

namespace {
struct Kind {
  const char* name;
  const char* peerClass;  // the standard control the peer makes
  DWORD peerStyle;
  uitest::Pairs pairs;
};

const Kind kKinds[] = {
    {"PushButton", "BUTTON", BS_PUSHBUTTON, {{"Caption", "OK"}}},
    {"CheckBox", "BUTTON", BS_CHECKBOX | BS_NOTIFY, {{"Caption", "Check"}}},
    {"RadioButton", "BUTTON", BS_RADIOBUTTON | BS_NOTIFY, {{"Caption", "Radio"}}},
    {"StaticText", "STATIC", 0, {{"Text", "Label"}}},
    {"PopupMenu", "COMBOBOX", CBS_DROPDOWNLIST | WS_VSCROLL, {}},
    {"ProgressBar", PROGRESS_CLASSA, 0, {{"Maximum", "100"}, {"Value", "50"}}},
    {"Slider", TRACKBAR_CLASSA, TBS_NOTICKS, {{"Maximum", "100"}}},
    {"ScrollBar", "SCROLLBAR", SBS_HORZ, {{"Maximum", "100"}}},
    {"TabPanel", WC_TABCONTROLA, 0, {{"TabDefinition", "One\rTwo"}}},
};
constexpr int kCount = 1000;

void Position(int i, int* left, int* top) {
  *left = 5 + (i % 25) * 31;
  *top = 5 + (i / 25) * 14;
}

std::vector<unsigned char> Description(const Kind& k) {
  std::vector<uitest::ControlSpec> controls;
  for (int i = 0; i < kCount; ++i) {
    int left, top;
    Position(i, &left, &top);
    uitest::Pairs p = {{"Name", "C" + std::to_string(i)}, {"Index", "-2147483648"}, {"Visible", "True"},
                       {"Enabled", "True"}, {"Left", std::to_string(left)}, {"Top", std::to_string(top)},
                       {"Width", "30"}, {"Height", "13"}};
    p.insert(p.end(), k.pairs.begin(), k.pairs.end());
    controls.push_back({1, p});
  }
  uitest::Pairs window = {{"Title", "Bench"}, {"Visible", "True"}, {"Frame", "4"}, {"Placement", "5"},
                          {"Left", "0"}, {"Top", "0"}, {"Width", "800"}, {"Height", "600"}};
  return uitest::Describe(0, window, controls);
}

void RegisterPeerClass() {
  WNDCLASSA c = {};
  c.style = CS_HREDRAW | CS_VREDRAW;
  c.cbWndExtra = 4;
  c.hInstance = GetModuleHandleA(nullptr);
  c.lpfnWndProc = DefWindowProcA;
  c.lpszClassName = "BenchControlsPeer";
  RegisterClassA(&c);
}

void Settle() {
  MSG m;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
}

void BenchKind(const Kind& k) {
  ClassRecord* window = NewClassRecord("BenchControlsWindow");
  window->superclass = WindowClass();
  window->instanceSize = kWindowInstanceSize;
  ResetApplicationClassTable(2);
  SetApplicationClass(0, window);
  SetApplicationClass(1, FindClassC(k.name));
  std::vector<unsigned char> d = Description(k);
  double ours = bench::Time(
      [&] {
        RuntimeObject* w = RuntimeCreateWindow(d.data(), nullptr);
        bench::Keep(w);
        RuntimeCloseWindow(w);
        ReleaseObject(w);
        DisposeDeferred();
        Settle();
      },
      3);
  double peer = bench::Time(
      [&] {
        RECT r = {0, 0, 800, 600};
        AdjustWindowRectEx(&r, WS_POPUP | WS_BORDER, FALSE, 0);
        HWND top = CreateWindowExA(0, "BenchControlsPeer", "Bench", WS_POPUP | WS_BORDER, 0, 0, r.right - r.left,
                                   r.bottom - r.top, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        ShowWindow(top, SW_SHOWNA);
        for (int i = 0; i < kCount; ++i) {
          int left, y;
          Position(i, &left, &y);
          HWND c = CreateWindowExA(0, k.peerClass, "", k.peerStyle | WS_CHILD | WS_VISIBLE, left, y, 30, 13, top,
                                   nullptr, GetModuleHandleA(nullptr), nullptr);
          bench::Keep(c);
        }
        DestroyWindow(top);
        Settle();
      },
      3);
  std::string name = std::string("1,000 ") + k.name + " through a description";
  bench::Report(name.c_str(), ours, "CreateWindowExA", peer);
}
}  // namespace

// An argument limits the run to the kinds whose name it gives.
int main(int argc, char** argv) {
  InstallGraphics();
  InstallWindows();
  InstallControls();
  RegisterWindowAndControlClasses();
  INITCOMMONCONTROLSEX init = {sizeof init, ICC_PROGRESS_CLASS | ICC_BAR_CLASSES | ICC_TAB_CLASSES};
  InitCommonControlsEx(&init);
  RegisterPeerClass();
  for (const Kind& k : kKinds) {
    if (argc < 2 || std::string(argv[1]).find(k.name) != std::string::npos) BenchKind(k);
  }
  return 0;
}
