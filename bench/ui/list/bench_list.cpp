// Listboxes against the list-view control ("SysListView32", report mode, one
// column) of the same size in a plain window: adding 100,000 rows and reading
// each back by index (AddRow and List against LVM_INSERTITEMA and
// LVM_GETITEMTEXTA), and scrolling the 100,000 rows from top to bottom one
// page at a time with a paint after each step (ScrollPosition against
// LVM_SCROLL, each followed by UpdateWindow).
#include <windows.h>

#include <commctrl.h>

#include <cstdlib>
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
#include "ui/controls/control_relay.h"
#include "ui/controls/list/list_pane.h"
#include "ui/controls/list/listbox.h"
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
constexpr int kRows = 100000;
constexpr int kWidth = 400, kHeight = 300;

// Dispatches until the queue is empty and never waits. Paint messages come out only when nothing
// else is queued, so pending paints are done here too, and a Pump inside a timing counts them.
void Pump() {
  MSG m;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&m);
    DispatchMessageA(&m);
  }
}

// The longest row, number 99999, is 28 characters, well within the 128 byte buffer that the
// list-view rows are read into.
std::string RowText(int i) { return "Row number " + std::to_string(i) + " of the list"; }

// Owns an open window and a reference to its one listbox for the length of a scope. The
// constructor pumps the first messages, so a timing started afterwards does not pay for the
// opening.
struct Ours {
  RuntimeObject* window = nullptr;
  RuntimeObject* list = nullptr;
  Ours() {
    uitest::Pairs pairs = {{"Name", "L"}, {"Index", "-2147483648"}, {"Visible", "True"}, {"Enabled", "True"},
                           {"Left", "0"}, {"Top", "0"}, {"Width", std::to_string(kWidth)},
                           {"Height", std::to_string(kHeight)}, {"TextFont", "Arial"}, {"TextSize", "10"}};
    uitest::Pairs w = {{"Title", "Bench"}, {"Visible", "True"}, {"Frame", "4"}, {"Placement", "5"},
                       {"Left", "0"}, {"Top", "0"}, {"Width", std::to_string(kWidth)},
                       {"Height", std::to_string(kHeight)}};
    // Class 0 is the window and class 1 the Listbox, as main sets them in the class table.
    std::vector<unsigned char> d = uitest::Describe(0, w, {{1, pairs}});
    window = RuntimeCreateWindow(d.data(), nullptr);
    RuntimeString* name = str::makeC("L");
    list = RuntimeControlReference(window, name);
    str::release(name);
    Pump();
  }
  ~Ours() {
    // The list reference goes before its window is closed; DisposeDeferred runs after the last
    // release.
    ReleaseObject(list);
    RuntimeCloseWindow(window);
    ReleaseObject(window);
    DisposeDeferred();
  }
  HWND Handle() { return AsControl(list)->pane->Handle(); }
};

// The counterpart of Ours: a plain popup of the same size filled by a list-view. It is created
// visible and pumped, so its opening stays out of the timing as well.
struct Peer {
  HWND top = nullptr, view = nullptr;
  Peer() {
    WNDCLASSA c = {};
    c.hInstance = GetModuleHandleA(nullptr);
    c.lpfnWndProc = DefWindowProcA;
    c.lpszClassName = "BenchListPeer";
    // Each Peer registers the class again. For the second one the call fails because the name is
    // taken, and the window is created from the first registration, which is still there.
    RegisterClassA(&c);
    top = CreateWindowExA(0, "BenchListPeer", "Bench", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight, nullptr,
                          nullptr, GetModuleHandleA(nullptr), nullptr);
    view = CreateWindowExA(0, WC_LISTVIEWA, "", WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_NOCOLUMNHEADER, 0, 0,
                           kWidth, kHeight, top, nullptr, GetModuleHandleA(nullptr), nullptr);
    // Report mode shows rows through columns, so one has to exist before the rows go in. Its
    // width, 400 - 17 = 383, keeps it narrower than the view.
    LVCOLUMNA column = {};
    column.mask = LVCF_WIDTH;
    column.cx = kWidth - 17;
    SendMessageA(view, LVM_INSERTCOLUMNA, 0, LPARAM(&column));
    Pump();
  }
  // Destroys the list-view along with its parent.
  ~Peer() { DestroyWindow(top); }
};

// Makes each text in both forms before any timing, so neither side pays for building or converting
// it. Each side lives in its own block, and its window is closed before the other opens.
void BenchAddAndRead() {
  std::vector<RuntimeString*> texts;
  std::vector<std::string> plain;
  for (int i = 0; i < kRows; ++i) {
    plain.push_back(RowText(i));
    texts.push_back(str::make(plain.back().data(), int32_t(plain.back().size())));
  }
  double ours, peer;
  {
    Ours o;
    // Timed in a single run: a second would add to the same list, leaving 200,000 rows and failing
    // the count check at its end.
    ours = bench::Time(
        [&] {
          for (int i = 0; i < kRows; ++i) RuntimeListAddRow(o.list, texts[size_t(i)]);
          // Inside the timing, so that the paint caused by the new rows is counted, as it is for
          // the list-view.
          Pump();
          int64_t total = 0;
          for (int i = 0; i < kRows; ++i) {
            // Each row read gives a string that the caller has to release. Summing the lengths and
            // keeping the total makes the reads count.
            RuntimeString* s = RuntimeGetRow(o.list, i);
            total += str::length(s);
            str::release(s);
          }
          bench::Keep(total);
          if (listCountGetter(o.list, 0) != kRows) std::abort();
        },
        1);
  }
  {
    Peer p;
    peer = bench::Time(
        [&] {
          // Redrawing is held off while the rows go in, as a bulk insert into
          // the list-view is written; the list defers its paint by itself.
          SendMessageA(p.view, WM_SETREDRAW, FALSE, 0);
          for (int i = 0; i < kRows; ++i) {
            LVITEMA item = {};
            item.mask = LVIF_TEXT;
            // The index equals the number of rows already there, so each row is appended and row i
            // holds text i.
            item.iItem = i;
            item.pszText = const_cast<char*>(plain[size_t(i)].c_str());
            SendMessageA(p.view, LVM_INSERTITEMA, 0, LPARAM(&item));
          }
          SendMessageA(p.view, WM_SETREDRAW, TRUE, 0);
          // Rows added while redrawing was off have not been drawn; invalidating the whole view
          // makes the Pump after it paint them.
          InvalidateRect(p.view, nullptr, TRUE);
          Pump();
          int64_t total = 0;
          char buffer[128];
          for (int i = 0; i < kRows; ++i) {
            LVITEMA item = {};
            item.iSubItem = 0;
            item.pszText = buffer;
            item.cchTextMax = sizeof buffer;
            // The message returns the number of characters copied, which plays the part of
            // str::length on the other side.
            total += SendMessageA(p.view, LVM_GETITEMTEXTA, WPARAM(i), LPARAM(&item));
          }
          bench::Keep(total);
          if (SendMessageA(p.view, LVM_GETITEMCOUNT, 0, 0) != kRows) std::abort();
        },
        1);
  }
  bench::Report("100,000 rows added and read back by index", ours, "list-view LVM_INSERTITEM/LVM_GETITEMTEXT",
                peer);
  for (RuntimeString* s : texts) str::release(s);
}

// Fills both lists before the clock starts; only the scrolling and its paints are timed.
void BenchScroll() {
  double ours, peer;
  int oursSteps = 0, peerSteps = 0;
  {
    Ours o;
    RuntimeString* s = str::makeC("A row of the scrolled list");
    for (int i = 0; i < kRows; ++i) RuntimeListAddRow(o.list, s);
    str::release(s);
    Pump();
    // The step of the loop below, so it must be above zero for the loop to end. With 20 visible
    // rows there would be 100,000 / 20 = 5,000 steps.
    int page = static_cast<ListPane*>(AsControl(o.list)->pane)->VisibleRows();
    HWND h = o.Handle();
    ours = bench::Time(
        [&] {
          // Reset inside the timed code, so the count reported is that of one run.
          oursSteps = 0;
          for (int top = 0; top < kRows; top += page, ++oursSteps) {
            listScrollPositionSetter(o.list, 0, top);
            // Paints at once. Without it the invalid areas of many steps would merge into a single
            // later paint.
            UpdateWindow(h);
          }
        },
        1);
  }
  {
    Peer p;
    SendMessageA(p.view, WM_SETREDRAW, FALSE, 0);
    for (int i = 0; i < kRows; ++i) {
      LVITEMA item = {};
      item.mask = LVIF_TEXT;
      item.iItem = i;
      item.pszText = const_cast<char*>("A row of the scrolled list");
      SendMessageA(p.view, LVM_INSERTITEMA, 0, LPARAM(&item));
    }
    SendMessageA(p.view, WM_SETREDRAW, TRUE, 0);
    Pump();
    int page = int(SendMessageA(p.view, LVM_GETCOUNTPERPAGE, 0, 0));
    RECT r = {};
    // LVM_GETITEMRECT reads from left which part of the item is wanted, then overwrites the whole
    // rectangle with the answer.
    r.left = LVIR_BOUNDS;
    SendMessageA(p.view, LVM_GETITEMRECT, 0, LPARAM(&r));
    // LVM_SCROLL moves by pixels in report mode, so a page of rows is turned into a height: 17
    // rows of 17 pixels would give 289.
    int pixels = page * (r.bottom - r.top);
    peer = bench::Time(
        [&] {
          peerSteps = 0;
          for (int top = 0; top < kRows; top += page, ++peerSteps) {
            // Moves relative to the present position, unlike the row number set on the other side;
            // top only counts the rows passed.
            SendMessageA(p.view, LVM_SCROLL, 0, pixels);
            UpdateWindow(p.view);
          }
        },
        1);
  }
  // Rows of different heights give pages of different sizes, so the two sides may take different
  // numbers of steps. The name shows both counts, for reading the times beside them.
  std::string name = "100,000 rows scrolled a page at a time with a paint (" + std::to_string(oursSteps) +
                     " pages, list-view " + std::to_string(peerSteps) + ")";
  bench::Report(name.c_str(), ours, "list-view LVM_SCROLL", peer);
}
}  // namespace

int main() {
  EnsureCommonControls();
  InstallGraphics();
  InstallWindows();
  InstallControls();
  InstallListbox();
  RegisterWindowAndControlClasses();
  ClassRecord* window = NewClassRecord("BenchListWindow");
  window->superclass = WindowClass();
  window->instanceSize = kWindowInstanceSize;
  ResetApplicationClassTable(2);
  // These slots are the class numbers that Ours writes into its description.
  SetApplicationClass(0, window);
  SetApplicationClass(1, FindClassC("Listbox"));
  BenchAddAndRead();
  BenchScroll();
  return 0;
}
