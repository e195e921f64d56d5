// EditFields against plain rich edit controls: creating 1,000 fields through
// a window description (RuntimeCreateWindow, then closing the window) against
// the same "RichEdit" windows made by CreateWindowExA in a plain window with
// the same design values sent to each; and setting and reading back 1 MB of
// Text 100 times against WM_SETTEXT and WM_GETTEXT on the same control.
#include <windows.h>

#include <richedit.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "base/strings/string.h"
#include "bench/bench.h"
#include "bench/ui/description_timing.h"
#include "graphics/port/graphics_object.h"
#include "runtime/loop/event_loop.h"
#include "runtime/objects/class_records.h"
#include "runtime/objects/class_table.h"
#include "runtime/objects/objects.h"
#include "tests/ui/description_builder.h"
#include "ui/controls/edit/edit_field.h"
#include "ui/panes/pane.h"
#include "ui/windows/window_classes.h"
#include "ui/windows/window_routines.h"

using namespace vx;
using namespace vx::ui;

namespace vx {
void InstallWindows();
void InstallControls();
}

namespace {
constexpr int kCount = 1000;

// Lays the fields out 25 to a row, 31 pixels apart across and 14 down, so fields of 30 by 13 keep
// a one pixel gap. Field 999 falls in column 24 of row 39, at 749, 551, and ends at 779, 564,
// still inside the 800 by 600 window.
void Position(int i, int* left, int* top) {
  *left = 5 + (i % 25) * 31;
  *top = 5 + (i / 25) * 14;
}

// The values must stay in step with PeerSetUp, which sends the same design by hand: size 10 is its
// 200 twips, and 16777215 is its white. The limit of 2000000 also leaves room for the 1,048,576
// bytes that BenchText puts in.
uitest::Pairs FieldPairs(const std::string& name, int left, int top, int width, int height) {
  return {{"Name", name}, {"Index", "-2147483648"}, {"Visible", "True"}, {"Enabled", "True"},
          {"Left", std::to_string(left)}, {"Top", std::to_string(top)}, {"Width", std::to_string(width)},
          {"Height", std::to_string(height)}, {"Text", "Text"}, {"TextFont", "Arial"}, {"TextSize", "10"},
          {"TextColor", "0"}, {"BackColor", "16777215"}, {"LimitText", "2000000"}};
}

// The class numbers, 0 for the window and 1 for each control, are the slots that main fills in the
// application class table, so the two must change together.
std::vector<unsigned char> Description(int count, int width, int height) {
  std::vector<uitest::ControlSpec> controls;
  for (int i = 0; i < count; ++i) {
    int left, top;
    Position(i, &left, &top);
    controls.push_back({1, FieldPairs("F" + std::to_string(i), left, top, width, height)});
  }
  uitest::Pairs window = {{"Title", "Bench"}, {"Visible", "True"}, {"Frame", "4"}, {"Placement", "5"},
                          {"Left", "0"}, {"Top", "0"}, {"Width", "800"}, {"Height", "600"}};
  return uitest::Describe(0, window, controls);
}

// The design values ours sends to each control: font, colours, read-only,
// text and limit.
void PeerSetUp(HWND c, HFONT font) {
  SendMessageA(c, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  CHARFORMATA f = {};
  f.cbSize = sizeof f;
  // The mask names bold, italic and underline while dwEffects stays zero, which turns all three
  // off rather than leaving them as they were.
  f.dwMask = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_CHARSET | CFM_SIZE | CFM_FACE;
  // Heights are in twips, 20 to the point, so 200 is 10 point.
  f.yHeight = 200;
  f.bCharSet = 1;
  lstrcpyA(f.szFaceName, "Arial");
  SendMessageA(c, EM_SETCHARFORMAT, SCF_ALL, reinterpret_cast<LPARAM>(&f));
  SendMessageA(c, EM_SETREADONLY, FALSE, 0);
  // With CFM_COLOR in the mask, the zeroed crTextColor means black, the "0" of TextColor.
  CHARFORMATA color = {};
  color.cbSize = sizeof color;
  color.dwMask = CFM_COLOR;
  SendMessageA(c, EM_SETCHARFORMAT, SCF_ALL, reinterpret_cast<LPARAM>(&color));
  SendMessageA(c, EM_SETBKGNDCOLOR, 0, RGB(255, 255, 255));
  SetWindowTextA(c, "Text");
  SendMessageA(c, EM_LIMITTEXT, 2000000, 0);
}

// Has to run once before PeerWindow, which creates its window from this class by name.
void RegisterPeerClass() {
  WNDCLASSA c = {};
  c.style = CS_HREDRAW | CS_VREDRAW;
  c.hInstance = GetModuleHandleA(nullptr);
  c.lpfnWndProc = DefWindowProcA;
  c.lpszClassName = "BenchEditPeer";
  RegisterClassA(&c);
}

HWND PeerWindow() {
  RECT r = {0, 0, 800, 600};
  // Grows the rectangle so that the client area, not the whole window, is 800 by 600. The left and
  // top edges turn negative, so the outer size has to be taken as right - left and bottom - top.
  AdjustWindowRectEx(&r, WS_POPUP | WS_BORDER, FALSE, 0);
  HWND top = CreateWindowExA(0, "BenchEditPeer", "Bench", WS_POPUP | WS_BORDER, 0, 0, r.right - r.left,
                             r.bottom - r.top, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  // Shows the window without activating it.
  ShowWindow(top, SW_SHOWNA);
  return top;
}

// The description is built before the clock starts, so only opening and closing are timed. Both
// sides take the best of three runs: TimeOpenAndClose by its default, the peer by the 3 below. The
// font stays the caller's.
void BenchCreation(HFONT font) {
  std::vector<unsigned char> d = Description(kCount, 30, 13);
  double ours = bench::TimeOpenAndClose(d);
  double peer = bench::Time(
      [&] {
        HWND top = PeerWindow();
        for (int i = 0; i < kCount; ++i) {
          int left, y;
          Position(i, &left, &y);
          HWND c = CreateWindowExA(0, "RichEdit", "", ES_AUTOHSCROLL | WS_CHILD | WS_VISIBLE, left, y, 30, 13, top,
                                   nullptr, GetModuleHandleA(nullptr), nullptr);
          PeerSetUp(c, font);
          bench::Keep(c);
        }
        // Destroying the parent destroys its 1,000 children too, so their handles need not be
        // kept.
        DestroyWindow(top);
        // The messages left behind are dispatched inside the timing, as TimeOpenAndClose does for
        // the other side.
        bench::Settle();
      },
      3);
  bench::Report("1,000 EditFields through a description", ours, "CreateWindowExA of RichEdit", peer);
}

void BenchText() {
  std::string megabyte(1 << 20, 'a');
  // Puts a space at 64, 129, 194 and so on, giving words of 64 letters. With no line breaks in the
  // text, line-end conversion cannot change its length, which both length checks below rely on.
  for (size_t i = 64; i < megabyte.size(); i += 65) megabyte[i] = ' ';
  RuntimeString* text = str::make(megabyte.data(), int32_t(megabyte.size()));
  std::vector<unsigned char> d = Description(1, 300, 200);
  RuntimeObject* w = RuntimeCreateWindow(d.data(), nullptr);
  RuntimeString* name = str::makeC("F0");
  RuntimeObject* field = RuntimeControlReference(w, name);
  str::release(name);
  // Both sides drive this one control, so the difference between the times is what the setter and
  // getter add to the bare messages.
  HWND h = AsControl(field)->pane->Handle();
  // One run a side: each already moves 200 MB through the control.
  const int kRounds = 100;
  double ours = bench::Time(
      [&] {
        for (int i = 0; i < kRounds; ++i) {
          editTextSetter(field, 0, text);
          RuntimeString* back = editTextGetter(field, 0);
          // Compares the length only; a shortened text stops the benchmark instead of giving a
          // flattering time.
          if (str::length(back) != int32_t(megabyte.size())) std::abort();
          str::release(back);
        }
      },
      1);
  double peer = bench::Time(
      [&] {
        for (int i = 0; i < kRounds; ++i) {
          SendMessageA(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(megabyte.c_str()));
          LRESULT n = SendMessageA(h, WM_GETTEXTLENGTH, 0, 0);
          char* back = static_cast<char*>(std::malloc(size_t(n) + 2));
          // The count passed to WM_GETTEXT includes the terminator, while the result leaves it
          // out, so n + 1 goes in and n is expected back.
          LRESULT got = SendMessageA(h, WM_GETTEXT, WPARAM(n + 1), reinterpret_cast<LPARAM>(back));
          if (got != LRESULT(megabyte.size())) std::abort();
          bench::Keep(back);
          std::free(back);
        }
      },
      1);
  bench::Report("Text of 1 MB set and read back 100 times", ours, "WM_SETTEXT and WM_GETTEXT", peer);
  // The field reference is given up before its window is closed, and DisposeDeferred comes last,
  // once no reference is held here.
  ReleaseObject(field);
  RuntimeCloseWindow(w);
  ReleaseObject(w);
  DisposeDeferred();
  str::release(text);
}
}  // namespace

int main() {
  InstallGraphics();
  InstallWindows();
  InstallControls();
  InstallEditField();
  RegisterWindowAndControlClasses();
  ClassRecord* window = NewClassRecord("BenchEditWindow");
  window->superclass = WindowClass();
  window->instanceSize = kWindowInstanceSize;
  ResetApplicationClassTable(2);
  // Slots 0 and 1 are the class numbers that Description writes. EditField is looked up by name,
  // after InstallEditField and the registration have run.
  SetApplicationClass(0, window);
  SetApplicationClass(1, FindClassC("EditField"));
  RegisterPeerClass();
  NONCLIENTMETRICSA metrics = {};
  // The call reads cbSize to learn which layout of the structure it is to fill, so it has to be
  // set first.
  metrics.cbSize = sizeof metrics;
  SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
  HFONT font = CreateFontIndirectA(&metrics.lfMessageFont);
  BenchCreation(font);
  BenchText();
  // WM_SETFONT does not hand the font over, so it is deleted here, after the peer controls that
  // used it are gone.
  DeleteObject(font);
  return 0;
}
