// Creating and destroying 1,000 controls of each kind through a window
// description (RuntimeCreateWindow, then closing the window) against the same
// standard controls made by CreateWindowExA in a plain window and destroyed
// with it. Both sides make the same windows: the peer gives each control the
// caption, font, height, range and tabs the description gives ours.
#include <windows.h>

#include <commctrl.h>

#include <string>
#include <vector>

#include "bench/bench.h"
#include "bench/ui/description_timing.h"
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
// The peer's work on a control once it is made, as the product's pane does.
void PeerText(HWND c, HFONT font) { SendMessageA(c, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE); }
// Design values go in undrawn; the control is drawn once after, as ours is.
void PeerProgress(HWND c, HFONT font) {
  PeerText(c, font);
  SendMessageA(c, WM_SETREDRAW, FALSE, 0);
  SendMessageA(c, PBM_SETRANGE32, 0, 100);
  SendMessageA(c, PBM_SETPOS, 50, 0);
  SendMessageA(c, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(c, nullptr, TRUE);
}
void PeerSlider(HWND c, HFONT font) {
  PeerText(c, font);
  SendMessageA(c, TBM_SETRANGEMIN, FALSE, 0);
  SendMessageA(c, TBM_SETRANGEMAX, FALSE, 100);
  SendMessageA(c, TBM_SETPOS, FALSE, 0);
  InvalidateRect(c, nullptr, TRUE);
}
void PeerScrollBar(HWND c, HFONT font) {
  PeerText(c, font);
  SCROLLINFO info = {sizeof info, SIF_RANGE | SIF_POS, 0, 100, 0, 0, 0};
  SetScrollInfo(c, SB_CTL, &info, FALSE);
  InvalidateRect(c, nullptr, TRUE);
}
void PeerTabs(HWND c, HFONT font) {
  PeerText(c, font);
  SendMessageA(c, WM_SETREDRAW, FALSE, 0);
  char one[] = "One", two[] = "Two";
  TCITEMA item = {};
  item.mask = TCIF_TEXT;
  item.pszText = one;
  SendMessageA(c, TCM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
  item.pszText = two;
  SendMessageA(c, TCM_INSERTITEMA, 1, reinterpret_cast<LPARAM>(&item));
  SendMessageA(c, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(c, nullptr, TRUE);
}

struct Kind {
  const char* name;
  bool inPane;  // ours puts the control in a pane window of its own
  const char* peerClass;  // the standard control the peer makes
  DWORD peerStyle;
  const char* peerTitle;
  int peerHeight;
  void (*peerSetUp)(HWND, HFONT);
  uitest::Pairs pairs;
};

// A pop-up menu's window includes its drop-down list.
const Kind kKinds[] = {
    {"PushButton", true, "BUTTON", BS_PUSHBUTTON, "OK", 13, PeerText, {{"Caption", "OK"}}},
    {"CheckBox", true, "BUTTON", BS_CHECKBOX | BS_NOTIFY, "Check", 13, PeerText, {{"Caption", "Check"}}},
    {"RadioButton", true, "BUTTON", BS_RADIOBUTTON | BS_NOTIFY, "Radio", 13, PeerText, {{"Caption", "Radio"}}},
    {"StaticText", false, "STATIC", 0, "Label", 13, PeerText, {{"Text", "Label"}}},
    {"PopupMenu", false, "COMBOBOX", CBS_DROPDOWNLIST | WS_VSCROLL, "", 200, PeerText, {}},
    {"ProgressBar", false, PROGRESS_CLASSA, 0, "", 13, PeerProgress, {{"Maximum", "100"}, {"Value", "50"}}},
    {"Slider", false, TRACKBAR_CLASSA, TBS_NOTICKS, "", 13, PeerSlider, {{"Maximum", "100"}}},
    {"ScrollBar", false, "SCROLLBAR", SBS_HORZ, "", 13, PeerScrollBar, {{"Maximum", "100"}}},
    {"TabPanel", false, WC_TABCONTROLA, 0, "", 13, PeerTabs, {{"TabDefinition", "One\rTwo"}}},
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
  c.style = 0;
  c.lpszClassName = "BenchControlsPeerPane";
  RegisterClassA(&c);
}

void BenchKind(const Kind& k) {
  ClassRecord* window = NewClassRecord("BenchControlsWindow");
  window->superclass = WindowClass();
  window->instanceSize = kWindowInstanceSize;
  ResetApplicationClassTable(2);
  SetApplicationClass(0, window);
  SetApplicationClass(1, FindClassC(k.name));
  std::vector<unsigned char> d = Description(k);
  double ours = bench::TimeOpenAndClose(d);
  // The control font, made once as the product's font cache keeps it.
  NONCLIENTMETRICSA metrics = {};
  metrics.cbSize = sizeof metrics;
  SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
  HFONT font = CreateFontIndirectA(&metrics.lfMessageFont);
  // paneWindows: each control in a window of its own, the two windows ours makes.
  auto peerRun = [&](bool paneWindows) {
    return bench::Time(
        [&] {
          RECT r = {0, 0, 800, 600};
          AdjustWindowRectEx(&r, WS_POPUP | WS_BORDER, FALSE, 0);
          HWND top = CreateWindowExA(0, "BenchControlsPeer", "Bench", WS_POPUP | WS_BORDER, 0, 0, r.right - r.left,
                                     r.bottom - r.top, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
          ShowWindow(top, SW_SHOWNA);
          for (int i = 0; i < kCount; ++i) {
            int left, y;
            Position(i, &left, &y);
            HWND parent = top;
            if (paneWindows) {
              parent = CreateWindowExA(WS_EX_TRANSPARENT, "BenchControlsPeerPane", "", WS_CHILD | WS_VISIBLE, left, y,
                                       30, k.peerHeight, top, nullptr, GetModuleHandleA(nullptr), nullptr);
              left = y = 0;
            }
            HWND c = CreateWindowExA(0, k.peerClass, k.peerTitle, k.peerStyle | WS_CHILD | WS_VISIBLE, left, y, 30,
                                     k.peerHeight, parent, nullptr, GetModuleHandleA(nullptr), nullptr);
            k.peerSetUp(c, font);
            bench::Keep(c);
          }
          DestroyWindow(top);
          bench::Settle();
        },
        3);
  };
  double peer = peerRun(false);
  double paired = k.inPane ? peerRun(true) : 0;
  DeleteObject(font);
  std::string name = std::string("1,000 ") + k.name + " through a description";
  bench::Report(name.c_str(), ours, "CreateWindowExA", peer);
  if (k.inPane) {
    name = std::string("1,000 ") + k.name + " through a description, each in its pane window";
    bench::Report(name.c_str(), ours, "CreateWindowExA of both windows", paired);
  }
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
