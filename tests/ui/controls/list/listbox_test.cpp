// Listboxes in windows made from descriptions, seen as a user sees them: the
// rows and cells read back through the routines compiled code calls, clicks
// and keys posted to the list's window, the events and their order, and the
// pixels of the custom-drawn rows, boxes and columns.
#include <gtest/gtest.h>
#include <windows.h>

#include <ole2.h>

#include <string>
#include <vector>

#include "base/strings/string.h"
#include "runtime/binding/binding_interfaces.h"
#include "runtime/loop/event_loop.h"
#include "runtime/objects/class_records.h"
#include "runtime/objects/class_table.h"
#include "runtime/objects/objects.h"
#include "tests/ui/controls/control_window.h"
#include "tests/ui/description_builder.h"
#include "tests/values/guarded_call.h"
#include "ui/controls/edit/edit_pane.h"
#include "ui/controls/list/list_pane.h"
#include "ui/controls/list/listbox.h"
#include "ui/dispatch/keyboard_routing.h"
#include "ui/panes/pane.h"
#include "ui/panes/pane_state.h"
#include "ui/windows/window_classes.h"
#include "ui/windows/window_routines.h"
#include "runtime/entry/routine_prototypes.h"

#undef RegisterClass

using namespace vx;
using namespace vx::ui;

namespace vx {
void InstallWindows();
void InstallControls();
void InstallBinding();
void InstallDragAndDrop();
}

namespace {
std::vector<std::string> gEvents;
bool gSortHandled = false;
// ExpandRow adds this many children; the first also inserts a row at the top.
int gChildren = 3;
bool gInsertAboveWhileExpanding = false;

std::string Take(RuntimeString* s) {
  std::string t(str::text(s), size_t(str::length(s)));
  str::release(s);
  return t;
}
RuntimeString* S(const std::string& t) { return str::make(t.data(), int32_t(t.size())); }

void OnChange(RuntimeObject* o) { gEvents.push_back("Change " + std::to_string(listSelectionGetter(o, 0))); }
void OnDoubleClick(RuntimeObject*) { gEvents.push_back("DoubleClick"); }
void OnExpandRow(RuntimeObject* o, int32_t row) {
  gEvents.push_back("ExpandRow " + std::to_string(row));
  if (gInsertAboveWhileExpanding) {
    RuntimeString* s = S("top");
    RuntimeListInsertRow(o, 0, s);
    str::release(s);
  }
  for (int i = 0; i < gChildren; ++i) {
    RuntimeString* s = S("child " + std::to_string(i));
    RuntimeListAddRow(o, s);
    str::release(s);
  }
}
void OnCollapseRow(RuntimeObject*, int32_t row) { gEvents.push_back("CollapseRow " + std::to_string(row)); }
void OnCellAction(RuntimeObject* o, int32_t row, int32_t column) {
  gEvents.push_back("CellAction " + std::to_string(row) + "," + std::to_string(column) + " check " +
                    std::to_string(listCellCheckGetter(o, row, column)));
}
uint32_t OnSortColumn(RuntimeObject*, int32_t column) {
  gEvents.push_back("SortColumn " + std::to_string(column));
  return gSortHandled;
}
uint32_t OnKeyDown(RuntimeObject*, RuntimeString* key) {
  gEvents.push_back("KeyDown " + std::to_string(int(static_cast<unsigned char>(str::text(key)[0]))));
  return 0;
}

void OnSelectionChanging(RuntimeObject*) { gEvents.push_back("selectionChanging"); }
void OnSelectionChanged(RuntimeObject*) { gEvents.push_back("selectionChanged"); }

void OnPerformAction(RuntimeObject*) { gEvents.push_back("PerformAction"); }

// DragRow: what the drag carries; the answer starts the drag or not.
bool gAllowDrag = true;
uint32_t OnDragRow(RuntimeObject*, RuntimeObject* drag, int32_t row) {
  gEvents.push_back("DragRow " + std::to_string(row) + " " + Take(dragItemTextGetter(drag, 0)));
  return gAllowDrag;
}
void OnWindowDrop(RuntimeObject*, RuntimeObject* item) {
  gEvents.push_back("DropObject " + Take(dragItemTextGetter(item, 0)));
}

void AddHook(ClassRecord* cls, const char* name, void* routine) {
  RuntimeString* s = str::makeC(name);
  PrependHook(cls, s, reinterpret_cast<CodeAddress>(routine), 0);
  str::release(s);
}

// The loop's share of input: keys go through the key routing first.
void Pump() {
  MSG m;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    if (RouteKeyboard(&m)) continue;
    TranslateMessage(&m);
    DispatchMessageA(&m);
  }
}

uitest::Pairs List(const std::string& name, int left, int top, int width, int height, uitest::Pairs more = {}) {
  uitest::Pairs p = {{"Name", name}, {"Index", "-2147483648"}, {"Visible", "True"}, {"Enabled", "True"},
                     {"Left", std::to_string(left)}, {"Top", std::to_string(top)},
                     {"Width", std::to_string(width)}, {"Height", std::to_string(height)},
                     {"TextFont", "Arial"}, {"TextSize", "12"}};
  p.insert(p.end(), more.begin(), more.end());
  return p;
}

struct Listboxes : ::testing::Test {
  void SetUp() override {
    gEvents.clear();
    gSortHandled = false;
    gChildren = 3;
    gInsertAboveWhileExpanding = false;
    InstallGraphics();
    InstallWindows();
    InstallControls();
    InstallListbox();
    InstallBinding();
    InstallDragAndDrop();
    OleInitialize(nullptr);
    RegisterWindowAndControlClasses();
    ClassRecord* window = NewClassRecord("ListProbeWindow");
    window->superclass = WindowClass();
    window->instanceSize = kWindowInstanceSize;
    AddHook(window, "DropObject", reinterpret_cast<void*>(OnWindowDrop));
    ResetApplicationClassTable(2);
    SetApplicationClass(0, window);
    ClassRecord* base = FindClassC("Listbox");
    ASSERT_NE(base, nullptr);
    ClassRecord* list = NewClassRecord("");
    list->superclass = base;
    list->instanceSize = base->instanceSize;
    AddHook(list, "Change", reinterpret_cast<void*>(OnChange));
    AddHook(list, "DoubleClick", reinterpret_cast<void*>(OnDoubleClick));
    AddHook(list, "ExpandRow", reinterpret_cast<void*>(OnExpandRow));
    AddHook(list, "CollapseRow", reinterpret_cast<void*>(OnCollapseRow));
    AddHook(list, "CellAction", reinterpret_cast<void*>(OnCellAction));
    AddHook(list, "SortColumn", reinterpret_cast<void*>(OnSortColumn));
    AddHook(list, "KeyDown", reinterpret_cast<void*>(OnKeyDown));
    AddHook(list, "DragRow", reinterpret_cast<void*>(OnDragRow));
    gAllowDrag = true;
    SetApplicationClass(1, list);
  }
  void TearDown() override {
    if (window) {
      RuntimeCloseWindow(window);
      ReleaseObject(window);
      window = nullptr;
    }
    DisposeDeferred();
    if (turn) {
      ReleaseMutex(turn);
      CloseHandle(turn);
    }
  }
  RuntimeObject* Open(const uitest::Pairs& list) {
    turn = CreateMutexA(nullptr, FALSE, "vxrt control tests screen");
    if (turn) WaitForSingleObject(turn, 60000);
    uitest::Pairs pairs = {{"Title", "Lists"}, {"Visible", "True"}, {"Frame", "0"}, {"Placement", "5"},
                           {"Left", "760"}, {"Top", "560"}, {"Width", "400"}, {"Height", "300"}};
    std::vector<unsigned char> d = uitest::Describe(0, pairs, {{1, list}});
    window = RuntimeCreateWindow(d.data(), nullptr);
    Pump();
    SetWindowPos(Pane::FromHandle(Hwnd()) ? GetAncestor(Hwnd(), GA_ROOT) : nullptr, HWND_TOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    Refresh();
    return window;
  }
  RuntimeObject* L() { return vxtest::ControlNamed(window, "L"); }
  HWND Hwnd() { return vxtest::ControlHandle(window, "L"); }
  ListPane* P() { return static_cast<ListPane*>(AsControl(L())->pane); }
  void Refresh() {
    RedrawWindow(GetAncestor(Hwnd(), GA_ROOT), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Pump();
    GdiFlush();
  }
  // A click at a point of the list (its own coordinates); rows apart in time
  // so two clicks are not taken for a double click.
  void Click(int x, int y, WPARAM keys = 0) {
    PostMessageA(Hwnd(), WM_LBUTTONDOWN, MK_LBUTTON | keys, MAKELPARAM(x, y));
    PostMessageA(Hwnd(), WM_LBUTTONUP, keys, MAKELPARAM(x, y));
    Pump();
    Sleep(GetDoubleClickTime() + 20);
  }
  void ClickRow(int row, int x = 30, WPARAM keys = 0) {
    Click(x, P()->HeadingHeight() + row * P()->RowHeight() + P()->RowHeight() / 2, keys);
  }
  void Key(int vk) {
    PostMessageA(Hwnd(), WM_KEYDOWN, vk, 1);
    PostMessageA(Hwnd(), WM_KEYUP, vk, 0xC0000001);
    Pump();
  }
  std::string Rows() {
    std::string out;
    for (int32_t i = 0; i < listCountGetter(L(), 0); ++i) {
      out += Take(RuntimeGetRow(L(), i));
      for (int32_t c = 1; c < listColumnCountGetter(L(), 0); ++c) out += "|" + Take(listGetCell(L(), i, c));
      out += ";";
    }
    return out;
  }
  vxtest::Shot ShotOfList() {
    RECT r;
    GetClientRect(Hwnd(), &r);
    return vxtest::Shot(Hwnd(), 0, 0, r.right, r.bottom);
  }
  RuntimeObject* window = nullptr;
  HANDLE turn = nullptr;
};
}  // namespace

TEST_F(Listboxes, InitialValueAndAddRowGiveTheRowsAndCellsAndHeadings) {
  Open(List("L", 10, 10, 300, 200, {{"ColumnCount", "3"}, {"HasHeading", "True"},
                                    {"InitialValue", "Name\t\tAge\ra\tb\rc"}}));
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(listCountGetter(L(), 0), 2);
  EXPECT_EQ(Rows(), "a|b|;c||;");
  EXPECT_EQ(Take(listGetHeading(L(), 0)), "Name");
  EXPECT_EQ(Take(listGetHeading(L(), 1)), "1");  // an empty heading cell is its number
  EXPECT_EQ(Take(listGetHeading(L(), 2)), "Age");
  EXPECT_EQ(listLastIndexGetter(L(), 0), 1);
  RuntimeString* s = S("d");
  RuntimeListAddRow(L(), s);
  EXPECT_EQ(listLastIndexGetter(L(), 0), 2);
  RuntimeListInsertRow(L(), -5, s);  // clamped to the top
  EXPECT_EQ(listLastIndexGetter(L(), 0), 0);
  RuntimeListInsertRow(L(), 99, s);  // and to the end
  EXPECT_EQ(listLastIndexGetter(L(), 0), 4);
  str::release(s);
  EXPECT_EQ(Rows(), "d||;a|b|;c||;d||;d||;");
  RuntimeRemoveRow(L(), 0);
  s = S("e");
  listSetCell(L(), 1, 2, s);
  listSetCell(L(), 1, 64, s);  // columns past 63 are ignored
  RuntimeSetRow(L(), 0, s);
  str::release(s);
  EXPECT_EQ(Rows(), "e|b|;c||e;d||;d||;");
  EXPECT_EQ(Take(listGetCell(L(), 1, 64)), "");
  RuntimeListEmpty(L());
  EXPECT_EQ(listCountGetter(L(), 0), 0);
  EXPECT_TRUE(gEvents.empty());
}

TEST_F(Listboxes, BadRowsRaiseOutOfBoundsBeforeAnythingIsTouched) {
  Open(List("L", 10, 10, 300, 200, {{"InitialValue", "a\rb"}}));
  ASSERT_NE(window, nullptr);
  RuntimeObject* l = L();
  RetainObject(l);
  {
    valstest::GuardedCalls calls;
    const char* oob = "OutOfBoundsException";
    for (int32_t row : {-1, 2, INT32_MIN, INT32_MAX}) {
      SCOPED_TRACE(row);
      EXPECT_TRUE(valstest::Call(RuntimeGetRow, l, row).Raised(oob));
      EXPECT_TRUE(valstest::Call(RuntimeRemoveRow, l, row).Raised(oob));
      EXPECT_TRUE(valstest::Call(listGetCell, l, row, int32_t(0)).Raised(oob));
      EXPECT_TRUE(valstest::Call(listSetCellBold, l, row, int32_t(0), uint32_t(1)).Raised(oob));
      EXPECT_TRUE(valstest::Call(listCellCheckSetter, l, row, int32_t(0), uint32_t(1)).Raised(oob));
      EXPECT_TRUE(valstest::Call(listSetExpanded, l, row, uint32_t(1)).Raised(oob));
      EXPECT_TRUE(valstest::Call(listGetSelected, l, row).Raised(oob));
      EXPECT_TRUE(valstest::Call(listSetRowPicture, l, row, static_cast<RuntimeObject*>(nullptr)).Raised(oob));
    }
    EXPECT_FALSE(valstest::Call(RuntimeGetRow, l, int32_t(1)).Raised(oob));
    EXPECT_FALSE(valstest::Call(listGetCell, l, int32_t(1), int32_t(-1)).Raised(oob));  // a bad column is ignored
    EXPECT_FALSE(valstest::Call(RuntimeListInsertRow, l, int32_t(-9), static_cast<RuntimeString*>(nullptr)).Raised(oob));
    EXPECT_FALSE(valstest::Call(listSelectionSetter, l, int32_t(0), int32_t(77)).Raised(oob));
  }
  EXPECT_EQ(listCountGetter(l, 0), 3);
  EXPECT_EQ(listSelectionGetter(l, 0), -1);
  ReleaseObject(l);
}

TEST_F(Listboxes, ClicksSelectRowsAndFireChangeAndBelowTheRowsClearTheSelection) {
  Open(List("L", 10, 10, 300, 200, {{"InitialValue", "zero\rone\rtwo\rthree"}}));
  ASSERT_NE(window, nullptr);
  ClickRow(1);
  EXPECT_EQ(listSelectionGetter(L(), 0), 1);
  EXPECT_EQ(Take(listTextGetter(L(), 0)), "one");
  ClickRow(1);  // clicking the one selected row again changes nothing
  ClickRow(3);
  EXPECT_EQ(gEvents, (std::vector<std::string>{"Change 1", "Change 3"}));
  // The selected row is painted in the highlight colour.
  vxtest::Shot shot = ShotOfList();
  int y3 = 3 * P()->RowHeight() + 1;
  COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
  EXPECT_EQ(shot.At(200, y3), uint32_t(GetRValue(highlight)) << 16 | GetGValue(highlight) << 8 | GetBValue(highlight));
  EXPECT_NE(shot.At(200, 1), shot.At(200, y3));
  gEvents.clear();
  ClickRow(6);  // below the last row
  EXPECT_EQ(listSelectionGetter(L(), 0), -1);
  EXPECT_EQ(listSelCountGetter(L(), 0), 0);
  EXPECT_EQ(gEvents, (std::vector<std::string>{"Change -1"}));
  EXPECT_EQ(Take(listTextGetter(L(), 0)), "");
}

TEST_F(Listboxes, ShiftClicksAddRangesInAMultipleSelectionList) {
  Open(List("L", 10, 10, 300, 200, {{"SelectionType", "1"}, {"InitialValue", "a\rb\rc\rd\re"}}));
  ASSERT_NE(window, nullptr);
  ClickRow(1);
  ClickRow(3, 30, MK_SHIFT);
  EXPECT_EQ(listSelCountGetter(L(), 0), 3);
  EXPECT_EQ(listSelectionGetter(L(), 0), 1);
  EXPECT_EQ(listGetSelected(L(), 2), 1u);
  EXPECT_EQ(listGetSelected(L(), 4), 0u);
  listSetSelected(L(), 2, 0);
  EXPECT_EQ(listSelCountGetter(L(), 0), 2);
  listSelectionSetter(L(), 0, 4);
  EXPECT_EQ(listSelCountGetter(L(), 0), 1);
  EXPECT_EQ(gEvents, (std::vector<std::string>{"Change 1", "Change 1", "Change 1", "Change 4"}));
}

TEST_F(Listboxes, SelectionReceiversAreToldBeforeAndAfterEveryChange) {
  Open(List("L", 10, 10, 300, 200, {{"Hierarchical", "True"}, {"InitialValue", "a\rb\rc"}}));
  ASSERT_NE(window, nullptr);
  static ClassRecord* receiverClass = [] {
    ClassRecord* cls = NewClassRecord("TestSelectionReceiver");
    InterfaceMethodRoutine methods[] = {{"selectionChanging", reinterpret_cast<CodeAddress>(&OnSelectionChanging)},
                                        {"selectionChanged", reinterpret_cast<CodeAddress>(&OnSelectionChanged)}};
    AddInterfaceImplementation(cls, Interface::ListSelectionNotificationReceiver, methods, 2);
    return cls;
  }();
  ASSERT_TRUE(LinkClassList());
  RuntimeObject* receiver = CreateInstance(receiverClass);
  // Added through the list's interface, as binders add them.
  CodeAddress add = InterfaceMethod(L(), Interface::ListSelectionNotifier, "addListSelectionNotificationReceiver");
  ASSERT_NE(add, nullptr);
  reinterpret_cast<void (*)(RuntimeObject*, RuntimeObject*)>(add)(L(), receiver);
  ClickRow(1);
  ClickRow(1);  // no change, no notification
  listSelectionSetter(L(), 0, 2);
  EXPECT_EQ(gEvents, (std::vector<std::string>{"selectionChanging", "Change 1", "selectionChanged",
                                               "selectionChanging", "Change 2", "selectionChanged"}));
  // Collapsing a folder whose selected child goes is a change too.
  gEvents.clear();
  RuntimeString* f = S("folder");
  RuntimeListAddParent(L(), f);
  str::release(f);
  gChildren = 1;
  listSetExpanded(L(), 3, 1);
  listSelectionSetter(L(), 0, 4);
  gEvents.clear();
  listSetExpanded(L(), 3, 0);
  EXPECT_EQ(gEvents, (std::vector<std::string>{"CollapseRow 3", "selectionChanging", "Change -1",
                                               "selectionChanged"}));
  gEvents.clear();
  listRemoveLSNR(L(), receiver);
  listSelectionSetter(L(), 0, 0);
  EXPECT_EQ(gEvents, (std::vector<std::string>{"Change 0"}));
  EXPECT_EQ(receiver->refCount, 1);
  ReleaseObject(receiver);
}

TEST_F(Listboxes, BoundPartsFollowTheFocusTheSelectionAndTheCells) {
  Open(List("L", 10, 10, 300, 200, {{"ColumnCount", "2"}, {"InitialValue", "a\tx\rb\ty"}}));
  ASSERT_NE(window, nullptr);
  auto part = [&](const char* name) {
    RuntimeString* s = S(name);
    RuntimeObject* p = bind::GetBoundPart(L(), s);
    str::release(s);
    return p;
  };
  EXPECT_EQ(part("noSuchPart"), nullptr);
  RuntimeObject* focus = part("gotFocusAction");
  RuntimeObject* selection = part("GETSELECTIONPROVIDER");  // names are compared folded
  RuntimeObject* column = part("columnValueProvider_1");
  ASSERT_NE(focus, nullptr);
  ASSERT_NE(selection, nullptr);
  ASSERT_NE(column, nullptr);
  static ClassRecord* receiverClass = [] {
    ClassRecord* cls = NewClassRecord("TestActionReceiver");
    InterfaceMethodRoutine methods[] = {{"PerformAction", reinterpret_cast<CodeAddress>(&OnPerformAction)}};
    AddInterfaceImplementation(cls, Interface::ActionNotificationReceiver, methods, 1);
    return cls;
  }();
  ASSERT_TRUE(LinkClassList());
  RuntimeObject* receiver = CreateInstance(receiverClass);
  bind::AddActionReceiver(focus, receiver);
  EXPECT_FALSE(bind::GetBoolean(selection));
  ClickRow(1);  // takes the focus, then selects
  EXPECT_EQ(gEvents, (std::vector<std::string>{"PerformAction", "Change 1"}));
  EXPECT_TRUE(bind::GetBoolean(selection));
  EXPECT_EQ(Take(bind::GetString(column)), "y");
  RuntimeString* z = S("z");
  bind::SetString(column, z);
  str::release(z);
  EXPECT_EQ(Take(listGetCell(L(), 1, 1)), "z");
  for (RuntimeObject* o : {focus, selection, column, receiver}) ReleaseObject(o);
}

TEST_F(Listboxes, KeysMoveTheSelectionAndScroll) {
  std::string initial;
  for (int i = 0; i < 40; ++i) initial += (i ? "\r" : "") + std::string("row ") + std::to_string(i);
  Open(List("L", 10, 10, 300, 120, {{"InitialValue", initial}}));
  ASSERT_NE(window, nullptr);
  ClickRow(0);
  gEvents.clear();
  Key(VK_DOWN);
  Key(VK_DOWN);
  EXPECT_EQ(listSelectionGetter(L(), 0), 2);
  Key(VK_UP);
  EXPECT_EQ(listSelectionGetter(L(), 0), 1);
  EXPECT_EQ(gEvents, (std::vector<std::string>{"KeyDown 31", "Change 1", "KeyDown 31", "Change 2", "KeyDown 30",
                                               "Change 1"}));
  int page = P()->VisibleRows();
  Key(VK_NEXT);
  EXPECT_EQ(listScrollPositionGetter(L(), 0), page);
  Key(VK_END);
  EXPECT_EQ(listScrollPositionGetter(L(), 0), 40 - page);
  Key(VK_HOME);
  EXPECT_EQ(listScrollPositionGetter(L(), 0), 0);
  // Moving the selection down past the last shown row scrolls it into view.
  for (int i = 0; i < page + 2; ++i) Key(VK_DOWN);
  EXPECT_EQ(listSelectionGetter(L(), 0), page + 3);
  EXPECT_EQ(listScrollPositionGetter(L(), 0), 4);
  // The scroll bar follows.
  HWND bar = FindWindowExA(Hwnd(), nullptr, "SCROLLBAR", nullptr);
  ASSERT_NE(bar, nullptr);
  Refresh();
  EXPECT_EQ(GetScrollPos(bar, SB_CTL), 4);
}

TEST_F(Listboxes, ExpandingThenCollapsingAFolderRestoresTheRowsAndDrawsThePlusAndMinus) {
  Open(List("L", 10, 10, 300, 200, {{"Hierarchical", "True"}}));
  ASSERT_NE(window, nullptr);
  RuntimeString* s = S("above");
  RuntimeListAddRow(L(), s);
  str::release(s);
  s = S("folder");
  RuntimeListAddParent(L(), s);
  str::release(s);
  s = S("below");
  RuntimeListAddRow(L(), s);
  str::release(s);
  Refresh();
  int rowH = P()->RowHeight();
  EXPECT_GE(rowH, 18);
  // The plus box: a grey 9 by 9 frame, centred in the 12 pixels before the
  // text, with a black plus.
  int boxLeft = 20 - 12 + 1, boxTop = rowH + (rowH - 9) / 2;
  vxtest::Shot plus = ShotOfList();
  EXPECT_EQ(plus.At(boxLeft, boxTop), 0x7B7B7Bu);
  EXPECT_EQ(plus.At(boxLeft + 8, boxTop + 8), 0x7B7B7Bu);
  EXPECT_EQ(plus.At(boxLeft + 2, boxTop + 4), 0u);
  EXPECT_EQ(plus.At(boxLeft + 4, boxTop + 2), 0u);  // the vertical stroke
  EXPECT_NE(plus.At(boxLeft + 2, boxTop + 2), 0u);

  ClickRow(1, boxLeft + 4);
  EXPECT_EQ(listGetExpanded(L(), 1), 1u);
  EXPECT_EQ(Rows(), "above;folder;child 0;child 1;child 2;below;");
  Refresh();
  vxtest::Shot minus = ShotOfList();
  EXPECT_EQ(minus.At(boxLeft + 2, boxTop + 4), 0u);
  EXPECT_NE(minus.At(boxLeft + 4, boxTop + 2), 0u);  // no vertical stroke
  ClickRow(1, boxLeft + 4);
  EXPECT_EQ(listGetExpanded(L(), 1), 0u);
  EXPECT_EQ(Rows(), "above;folder;below;");
  EXPECT_EQ(gEvents, (std::vector<std::string>{"ExpandRow 1", "CollapseRow 1"}));
  // Expanding from code, with a handler that inserts a row above the folder
  // while it adds the children: the children still follow the folder.
  gInsertAboveWhileExpanding = true;
  gChildren = 2;
  listSetExpanded(L(), 1, 1);
  EXPECT_EQ(Rows(), "top;above;folder;child 0;child 1;below;");
  listSetExpanded(L(), 2, 0);
  EXPECT_EQ(Rows(), "top;above;folder;below;");
  // A click on the folder's text selects it; it does not expand it.
  gEvents.clear();
  ClickRow(2, 60);
  EXPECT_EQ(listGetExpanded(L(), 2), 0u);
  EXPECT_EQ(gEvents, (std::vector<std::string>{"Change 2"}));
}

TEST_F(Listboxes, ACheckBoxCellFlipsOnClickAndFiresCellAction) {
  Open(List("L", 10, 10, 300, 200, {{"ColumnCount", "2"}, {"ColumnWidths", "100"},
                                    {"InitialValue", "a\tx\rb\ty"}}));
  ASSERT_NE(window, nullptr);
  listColumnTypeSetter(L(), 1, 2);
  EXPECT_EQ(listColumnTypeGetter(L(), 1), 2);
  EXPECT_EQ(listColumnTypeGetter(L(), 64), 0);
  Refresh();
  vxtest::Shot before = ShotOfList();
  ClickRow(1, 100 + 2 + 8);
  EXPECT_EQ(listCellCheckGetter(L(), 1, 1), 1u);
  EXPECT_EQ(listCellCheckGetter(L(), 0, 1), 0u);
  EXPECT_EQ(gEvents, (std::vector<std::string>{"CellAction 1,1 check 1"}));
  Refresh();
  EXPECT_FALSE(ShotOfList() == before);  // the box shows its mark
  ClickRow(1, 100 + 2 + 8);
  EXPECT_EQ(listCellCheckGetter(L(), 1, 1), 0u);
  // A cell's own type overrides its column's; the click outside the box selects.
  listCellTypeSetter(L(), 0, 1, 1);
  gEvents.clear();
  ClickRow(0, 100 + 2 + 8);
  EXPECT_EQ(listCellCheckGetter(L(), 0, 1), 0u);
  EXPECT_EQ(gEvents, (std::vector<std::string>{"Change 0"}));
}

TEST_F(Listboxes, AnEditableCellOpensAnEditorAndItsTextReturnsToTheCell) {
  Open(List("L", 10, 10, 300, 200, {{"ColumnCount", "2"}, {"ColumnWidths", "100"},
                                    {"InitialValue", "a\tx\rb\ty"}}));
  ASSERT_NE(window, nullptr);
  listCellTypeSetter(L(), 1, 1, 3);
  ClickRow(0);
  gEvents.clear();
  ClickRow(1, 150);
  EXPECT_EQ(listSelectionGetter(L(), 0), -1);  // the click cleared the selection
  ASSERT_NE(P()->Editor(), nullptr);
  HWND editor = P()->Editor()->Handle();
  EXPECT_TRUE(IsWindowVisible(editor));
  char text[32] = {};
  GetWindowTextA(editor, text, sizeof text);
  EXPECT_STREQ(text, "y");
  EXPECT_EQ(FocusPane(), static_cast<Pane*>(P()->Editor()));
  // Over the cell's text area, with the caret at the end.
  RECT er, lr;
  GetWindowRect(editor, &er);
  GetWindowRect(Hwnd(), &lr);
  EXPECT_EQ(er.top - lr.top, P()->RowHeight());
  EXPECT_GE(er.left - lr.left, 100);
  DWORD start = 0, end = 0;
  SendMessageA(editor, EM_GETSEL, WPARAM(&start), LPARAM(&end));
  EXPECT_EQ(start, 1u);
  for (char c : std::string("z\r")) {
    UINT vk = LOBYTE(VkKeyScanA(c));
    PostMessageA(editor, WM_KEYDOWN, vk, 1);
    PostMessageA(editor, WM_KEYUP, vk, 0xC0000001);
    Pump();
  }
  EXPECT_FALSE(IsWindowVisible(editor));
  EXPECT_EQ(Take(listGetCell(L(), 1, 1)), "yz");
  EXPECT_EQ(gEvents, (std::vector<std::string>{"Change -1", "CellAction 1,1 check 0"}));
  // Clicking elsewhere in the list ends an edit too.
  gEvents.clear();
  ClickRow(1, 150);
  ClickRow(0, 30);
  EXPECT_EQ(Take(listGetCell(L(), 1, 1)), "yz");
  EXPECT_EQ(gEvents, (std::vector<std::string>{"CellAction 1,1 check 0", "Change 0"}));
}

TEST_F(Listboxes, DraggingARowOfADragListFiresDragRowAndTrueStartsTheDrag) {
  ASSERT_NE(Open(List("L", 10, 10, 200, 150, {{"EnableDrag", "True"}, {"InitialValue", "alpha\rbeta\rgamma"}})),
            nullptr);
  formAcceptTextDrop(window);
  HWND frame = GetAncestor(Hwnd(), GA_ROOT);
  auto screen = [&](int x, int y) {
    POINT p = {x, y};
    ClientToScreen(Hwnd(), &p);
    return p;
  };
  POINT outside = {300, 250};  // the window's client area, right of the list
  ClientToScreen(frame, &outside);
  auto press = [&](int row) {
    int y = P()->HeadingHeight() + row * P()->RowHeight() + P()->RowHeight() / 2;
    PostMessageA(Hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(30, y));
    Pump();
    return y;
  };
  SetCursorPos(outside.x, outside.y);
  int y = press(1);
  // Within the system's drag rectangle nothing happens yet.
  TrackMouseAt(screen(31, y + 1));
  EXPECT_EQ(gEvents, (std::vector<std::string>{"Change 1"}));
  // Past it, DragRow gets the row and its text, and the drag drops where the
  // pointer is; the selection is not extended meanwhile.
  TrackMouseAt(screen(30, y + 3 * P()->RowHeight()));
  DeliverDrops();
  EXPECT_EQ(gEvents, (std::vector<std::string>{"Change 1", "DragRow 1 beta", "DropObject beta"}));
  EXPECT_EQ(listSelCountGetter(L(), 0), 1);
  EXPECT_EQ(CapturePane(), nullptr);
  // False: no drag.
  gEvents.clear();
  gAllowDrag = false;
  y = press(2);
  TrackMouseAt(screen(30, y - 2 * P()->RowHeight()));
  DeliverDrops();
  EXPECT_EQ(gEvents, (std::vector<std::string>{"Change 2", "DragRow 2 gamma"}));
  // A list without EnableDrag extends its selection instead.
  gEvents.clear();
  listEnableDragSetter(L(), 0, 0);
  y = press(0);
  TrackMouseAt(screen(30, y + P()->RowHeight()));
  PostMessageA(Hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(30, y + P()->RowHeight()));
  Pump();
  EXPECT_EQ(gEvents, (std::vector<std::string>{"Change 0", "Change 1"}));
}

TEST_F(Listboxes, ColumnWidthsFromTheRulePlaceTheCellTexts) {
  // 217 wide: W = 200, so "50,25%" gives 50, 50 and 50.
  Open(List("L", 10, 10, 217, 100, {{"ColumnCount", "3"}, {"ColumnWidths", "50,25%"},
                                    {"InitialValue", "I\tI\tI"}}));
  ASSERT_NE(window, nullptr);
  Refresh();
  vxtest::Shot shot = ShotOfList();
  std::vector<int> starts;
  uint32_t background = shot.At(199, 1);
  for (int x = 0; x < 200; ++x) {
    bool ink = false;
    for (int y = 0; y < P()->RowHeight(); ++y) ink |= shot.At(x, y) != background;
    if (ink && (starts.empty() || x > starts.back() + 10)) starts.push_back(x);
  }
  ASSERT_EQ(starts.size(), 3u);
  for (int c = 0; c < 3; ++c) {
    EXPECT_GE(starts[c], c * 50 + 4) << c;
    EXPECT_LE(starts[c], c * 50 + 6) << c;
  }
  // A right-aligned column ends its text 4 pixels before the column's edge.
  listColumnAlignmentSetter(L(), 2, 3);
  Refresh();
  vxtest::Shot right = ShotOfList();
  int last = -1;
  for (int x = 100; x < 200; ++x) {
    for (int y = 0; y < P()->RowHeight(); ++y) {
      if (right.At(x, y) != background) last = x;
    }
  }
  EXPECT_GE(last, 150 - 4 - 3);
  EXPECT_LE(last, 150 - 4);
    // Changing the rule re-computes the widths.
  RuntimeString* w = S("20%");
  listColumnWidthsSetter(L(), 0, w);
  str::release(w);
  EXPECT_EQ(P()->ColumnLeft(2) - P()->Bounds().left, 80);
  EXPECT_EQ(P()->ColumnAt(P()->Bounds().left + 79), 1);
  // So does a new width of the list (W = 400: 80 a column).
  ctlPosSetter(L(), 2, 417);
  EXPECT_EQ(P()->ColumnLeft(2) - P()->Bounds().left, 160);
}

TEST_F(Listboxes, HeadingClicksSortGroupsUnlessSortColumnAnswersTrue) {
  Open(List("L", 10, 10, 300, 200, {{"ColumnCount", "2"}, {"HasHeading", "True"}, {"Hierarchical", "True"},
                                    {"InitialValue", "A\tB\rpear\t1\rapple\t3\rfig\t2"}}));
  ASSERT_NE(window, nullptr);
  gSortHandled = true;
  Click(30, 5);
  EXPECT_EQ(Rows(), "pear|1;apple|3;fig|2;");
  EXPECT_EQ(listHeadingIndexGetter(L(), 0), 0);
  gSortHandled = false;
  ClickRow(0);  // pear is selected, and stays so as it moves
  Click(200, 5);
  EXPECT_EQ(Rows(), "pear|1;fig|2;apple|3;");
  EXPECT_EQ(listSelectionGetter(L(), 0), 0);
  listHeadingIndexSetter(L(), 0, 0);
  EXPECT_EQ(Rows(), "apple|3;fig|2;pear|1;");
  EXPECT_EQ(listSelectionGetter(L(), 0), 2);
  EXPECT_EQ(gEvents, (std::vector<std::string>{"SortColumn 0", "Change 0", "SortColumn 1", "SortColumn 0"}));
}

namespace {
// The list's scroll bars: child windows of class "SCROLLBAR" inside it.
HWND ScrollBarOf(HWND list, bool horizontal) {
  for (HWND h = FindWindowExA(list, nullptr, "SCROLLBAR", nullptr); h;
       h = FindWindowExA(list, h, "SCROLLBAR", nullptr)) {
    if (((GetWindowLongA(h, GWL_STYLE) & SBS_VERT) == 0) == horizontal) return h;
  }
  return nullptr;
}
// A rectangle of a child relative to the list's client area.
RECT RectIn(HWND list, HWND child) {
  RECT r;
  GetWindowRect(child, &r);
  MapWindowPoints(HWND_DESKTOP, list, reinterpret_cast<POINT*>(&r), 2);
  return r;
}
// A press and release of the left button at a point of a window, as the
// system posts them.
void PressAt(HWND h, int x, int y) {
  PostMessageA(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
  PostMessageA(h, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
  Pump();
}
// The first column of a band of rows, from x on, whose pixels are not all
// the background's.
int FirstInk(const vxtest::Shot& shot, int from, int to, int top, int bottom, uint32_t background) {
  for (int x = from; x < to; ++x) {
    for (int y = top; y < bottom; ++y) {
      if (shot.At(x, y) != background) return x;
    }
  }
  return -1;
}
uint32_t Rgb(COLORREF c) { return uint32_t(GetRValue(c)) << 16 | GetGValue(c) << 8 | GetBValue(c); }
std::string ManyRows(int n) {
  std::string rows;
  for (int i = 0; i < n; ++i) rows += (i ? "\r" : "") + std::string("row ") + std::to_string(i) + "\tcell";
  return rows;
}
}  // namespace

TEST_F(Listboxes, ColumnsWiderThanTheListShowAHorizontalBarThatScrollsThem) {
  // 300 wide: 283 pixels for the columns, which take 600.
  Open(List("L", 10, 10, 300, 200, {{"ColumnCount", "3"}, {"ColumnWidths", "200,200,200"},
                                    {"InitialValue", "\tI\tI\r" + ManyRows(39)}}));
  ASSERT_NE(window, nullptr);
  HWND bar = ScrollBarOf(Hwnd(), true), vertical = ScrollBarOf(Hwnd(), false);
  ASSERT_NE(bar, nullptr);
  ASSERT_NE(vertical, nullptr);
  EXPECT_TRUE(IsWindowVisible(bar));
  // Along the bottom, 17 high, up to the vertical bar, which ends above it.
  RECT b = RectIn(Hwnd(), bar), v = RectIn(Hwnd(), vertical);
  EXPECT_EQ(b.left, 0);
  EXPECT_EQ(b.top, 200 - 17);
  EXPECT_EQ(b.right, 300 - 17);
  EXPECT_EQ(b.bottom, 200);
  EXPECT_EQ(v.bottom, 200 - 17);
  INT lo = 0, hi = 0;
  GetScrollRange(bar, SB_CTL, &lo, &hi);
  EXPECT_EQ(hi, 600 - 283);
  // The rows' page counts the smaller area.
  int page = (200 - 17) / P()->RowHeight();
  EXPECT_EQ(P()->VisibleRows(), page);
  GetScrollRange(vertical, SB_CTL, &lo, &hi);
  EXPECT_EQ(hi, 40 - page);
  // The window's own colour, to tell an unpainted corner.
  windowHasBackColorSetter(window, 0, 1);
  windowBackColorSetter(window, 0, 0xFF00FF);
  Refresh();
  vxtest::Shot start = ShotOfList();
  // The corner where the bars meet is painted.
  EXPECT_EQ(start.At(300 - 9, 200 - 9), Rgb(GetSysColor(COLOR_BTNFACE)));
  uint32_t background = Rgb(GetSysColor(COLOR_WINDOW));
  int rowBottom = P()->RowHeight();
  int cellAt = FirstInk(start, 0, 283, 0, rowBottom, background);  // column 1's, at 204
  EXPECT_GE(cellAt, 204);
  EXPECT_LE(cellAt, 206);

  // Each way of moving the bar shifts the columns by what ScrollPositionX
  // reads: the first "I" of the top row, or, once it has gone past the left
  // edge, the one 200 pixels right of it.
  RECT client;
  GetClientRect(bar, &client);
  auto shiftedBy = [&](int32_t expected) {
    EXPECT_EQ(listScrollPositionXGetter(L(), 0), expected);
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), expected);
    Refresh();
    int at = cellAt - expected;
    EXPECT_EQ(FirstInk(ShotOfList(), 0, 283, 0, rowBottom, background), at < 0 ? at + 200 : at);
  };
  PressAt(bar, client.right - 8, 8);  // the right arrow: a step
  shiftedBy(16);
  PressAt(bar, client.right - 8, 8);
  shiftedBy(32);
  PressAt(bar, 8, 8);  // the left arrow
  shiftedBy(16);
  SCROLLBARINFO info = {};
  info.cbSize = sizeof info;
  ASSERT_TRUE(GetScrollBarInfo(bar, OBJID_CLIENT, &info));
  PressAt(bar, info.xyThumbBottom + 4, 8);  // the track right of the thumb: a page, up to the end
  shiftedBy(std::min(16 + 283, 600 - 283));
  // Dragging the thumb to the left end.
  ASSERT_TRUE(GetScrollBarInfo(bar, OBJID_CLIENT, &info));
  int thumb = (info.xyThumbTop + info.xyThumbBottom) / 2;
  PostMessageA(bar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(thumb, 8));
  PostMessageA(bar, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(thumb - 150, 8));
  PostMessageA(bar, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(0, 8));
  PostMessageA(bar, WM_LBUTTONUP, 0, MAKELPARAM(0, 8));
  Pump();
  shiftedBy(0);
  // Setting ScrollPositionX moves the bar, clamped to the range.
  listScrollPositionXSetter(L(), 0, 100);
  shiftedBy(100);
  listScrollPositionXSetter(L(), 0, 100000);
  shiftedBy(600 - 283);
  listScrollPositionXSetter(L(), 0, -5);
  shiftedBy(0);

  // Columns that fit: no bar, the rows reach the bottom, nothing to scroll.
  listScrollPositionXSetter(L(), 0, 100);
  RuntimeString* fit = S("50,25%");
  listColumnWidthsSetter(L(), 0, fit);
  str::release(fit);
  EXPECT_FALSE(IsWindowVisible(bar));
  EXPECT_EQ(RectIn(Hwnd(), vertical).bottom, 200);
  EXPECT_EQ(listScrollPositionXGetter(L(), 0), 0);
  listScrollPositionXSetter(L(), 0, 30);
  EXPECT_EQ(listScrollPositionXGetter(L(), 0), 0);
  EXPECT_EQ(P()->VisibleRows(), 200 / P()->RowHeight());
  Refresh();
  vxtest::Shot fitting = ShotOfList();
  int fitAt = FirstInk(fitting, 0, 283, 0, rowBottom, background);
  EXPECT_GE(fitAt, 50 + 4);
  EXPECT_LE(fitAt, 50 + 6);
  // A click at the bottom, where the bar was, is on a row.
  Click(30, 200 - 5);
  EXPECT_EQ(listSelectionGetter(L(), 0), (200 - 5) / P()->RowHeight());
}

TEST_F(Listboxes, AListWhoseColumnsFitHasNoHorizontalBar) {
  Open(List("L", 10, 10, 300, 200, {{"ColumnCount", "3"}, {"InitialValue", ManyRows(3)}}));
  ASSERT_NE(window, nullptr);
  HWND bar = ScrollBarOf(Hwnd(), true);
  EXPECT_TRUE(bar == nullptr || !IsWindowVisible(bar));
  EXPECT_EQ(RectIn(Hwnd(), ScrollBarOf(Hwnd(), false)).bottom, 200);
  listScrollPositionXSetter(L(), 0, 40);
  EXPECT_EQ(listScrollPositionXGetter(L(), 0), 0);
}

TEST_F(Listboxes, TheWheelScrollsBySystemLinesPerNotchAndKeepsPartialTurns) {
  Open(List("L", 10, 10, 300, 200, {{"InitialValue", ManyRows(40)}}));
  ASSERT_NE(window, nullptr);
  UINT lines = 3;
  SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
  ASSERT_GT(lines, 0u);
  ASSERT_LT(lines, 10u);
  RECT r;
  GetWindowRect(Hwnd(), &r);
  LPARAM over = MAKELPARAM(r.left + 50, r.top + 50);
  auto turn = [&](HWND to, int delta) {
    PostMessageA(to, WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(short(delta))), over);
    Pump();
  };
  int last = 40 - P()->VisibleRows();
  RuntimeSetFocus(L());
  // As Windows delivers it: to the focus window.
  turn(Hwnd(), -WHEEL_DELTA);
  EXPECT_EQ(listScrollPositionGetter(L(), 0), int32_t(lines));
  turn(Hwnd(), -WHEEL_DELTA / 2);  // half a notch waits for the other half
  EXPECT_EQ(listScrollPositionGetter(L(), 0), int32_t(lines));
  turn(Hwnd(), -WHEEL_DELTA / 2);
  EXPECT_EQ(listScrollPositionGetter(L(), 0), int32_t(2 * lines));
  turn(Hwnd(), WHEEL_DELTA);
  EXPECT_EQ(listScrollPositionGetter(L(), 0), int32_t(lines));
  turn(Hwnd(), -40 * WHEEL_DELTA);
  EXPECT_EQ(listScrollPositionGetter(L(), 0), last);  // clamped
  HWND vertical = ScrollBarOf(Hwnd(), false);
  EXPECT_EQ(GetScrollPos(vertical, SB_CTL), last);
  turn(Hwnd(), 40 * WHEEL_DELTA);
  EXPECT_EQ(listScrollPositionGetter(L(), 0), 0);
  // With the focus elsewhere, the window gives the turn to the list under the
  // pointer.
  SetFocusPane(nullptr);
  turn(GetAncestor(Hwnd(), GA_ROOT), -WHEEL_DELTA);
  EXPECT_EQ(listScrollPositionGetter(L(), 0), int32_t(lines));
  over = MAKELPARAM(r.right + 20, r.top + 50);  // beside the list: nothing
  turn(GetAncestor(Hwnd(), GA_ROOT), -WHEEL_DELTA);
  EXPECT_EQ(listScrollPositionGetter(L(), 0), int32_t(lines));
}

TEST_F(Listboxes, TheFocusRingShowsWithTheFocusWhenAskedFor) {
  for (bool ring : {true, false}) {
    SCOPED_TRACE(ring);
    Open(List("L", 10, 10, 300, 200, {{"UseFocusRing", ring ? "True" : "False"}, {"InitialValue", "a\rb"}}));
    ASSERT_NE(window, nullptr);
    uint32_t background = Rgb(GetSysColor(COLOR_WINDOW));
    // Ink along the left edge and along the bottom of the rows' area.
    auto edgeInk = [&] {
      Refresh();
      vxtest::Shot shot = ShotOfList();
      int n = 0;
      for (int y = 0; y < 200; ++y) n += shot.At(0, y) != background;
      for (int x = 0; x < 283; ++x) n += shot.At(x, 199) != background;
      return n;
    };
    SetFocusPane(nullptr);
    EXPECT_EQ(edgeInk(), 0);
    RuntimeSetFocus(L());
    ASSERT_EQ(FocusPane(), static_cast<Pane*>(P()));
    if (ring) EXPECT_GT(edgeInk(), 200);
    else EXPECT_EQ(edgeInk(), 0);
    SetFocusPane(nullptr);
    EXPECT_EQ(edgeInk(), 0);
    TearDown();
    turn = nullptr;
  }
}

TEST_F(Listboxes, AnOpenEditorFollowsItsCellAsTheListScrolls) {
  // Hierarchical, so the editor shows its own grey; wide columns, so both bars.
  Open(List("L", 10, 10, 300, 200, {{"Hierarchical", "True"}, {"ColumnCount", "2"}, {"ColumnWidths", "100,300"},
                                    {"InitialValue", ManyRows(40)}}));
  ASSERT_NE(window, nullptr);
  listColumnTypeSetter(L(), 1, 3);
  int rowH = P()->RowHeight();
  ClickRow(1, 150);
  ASSERT_NE(P()->Editor(), nullptr);
  HWND editor = P()->Editor()->Handle();
  ASSERT_EQ(FocusPane(), static_cast<Pane*>(P()->Editor()));
  constexpr uint32_t kEditorGrey = 0xEEEEEE;
  // The editor's grey in each row band of the list.
  auto greyRows = [&] {
    Refresh();
    vxtest::Shot shot = ShotOfList();
    std::string rows;
    for (int row = 0; row < P()->VisibleRows(); ++row) {
      int n = 0;
      for (int y = row * rowH + 2; y < row * rowH + rowH - 2; ++y) {
        for (int x = 0; x < 283; ++x) n += shot.At(x, y) == kEditorGrey;
      }
      if (n > 20) rows += std::to_string(row) + " ";
    }
    return rows;
  };
  auto editorLeft = [&] { return RectIn(Hwnd(), editor).left; };
  EXPECT_EQ(greyRows(), "1 ");
  EXPECT_EQ(RectIn(Hwnd(), editor).top, rowH);
  int left = editorLeft();
  // The vertical bar's down arrow: the cell moves up a row, and the editor with it.
  RECT v;
  GetClientRect(ScrollBarOf(Hwnd(), false), &v);
  PressAt(ScrollBarOf(Hwnd(), false), 8, v.bottom - 8);
  EXPECT_EQ(listScrollPositionGetter(L(), 0), 1);
  EXPECT_EQ(greyRows(), "0 ");
  EXPECT_EQ(RectIn(Hwnd(), editor).top, 0);
  // ScrollPositionX: it moves sideways with its column.
  listScrollPositionXSetter(L(), 0, 50);
  EXPECT_EQ(editorLeft(), left - 50);
  EXPECT_EQ(greyRows(), "0 ");
  // The wheel, given to the editor as the focus window, scrolls the list and
  // the cell out of view: the editor shows nowhere, and the edit goes on.
  PostMessageA(editor, WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(short(-WHEEL_DELTA))), 0);
  Pump();
  EXPECT_GT(listScrollPositionGetter(L(), 0), 1);
  EXPECT_EQ(greyRows(), "");
  EXPECT_EQ(FocusPane(), static_cast<Pane*>(P()->Editor()));
  // Scrolled back, the editor is over its cell again, and its text goes to it.
  listScrollPositionSetter(L(), 0, 0);
  EXPECT_EQ(greyRows(), "1 ");
  EXPECT_EQ(RectIn(Hwnd(), editor).top, rowH);
  listScrollPositionXSetter(L(), 0, 0);
  EXPECT_TRUE(gEvents.empty());  // scrolling ended nothing
  PostMessageA(editor, WM_KEYDOWN, VK_RETURN, 1);
  PostMessageA(editor, WM_KEYUP, VK_RETURN, 0xC0000001);
  Pump();
  EXPECT_EQ(Take(listGetCell(L(), 1, 1)), "cell");
  EXPECT_EQ(gEvents, (std::vector<std::string>{"CellAction 1,1 check 0"}));
  // On the last row, shown in part above the horizontal bar, the editor stops
  // at the bar: the bar looks the same as before it opened. (A click on that
  // row scrolls it into view first.)
  int partTop = P()->VisibleRows() * rowH;
  ASSERT_LT(partTop + 1, 200 - 17);
  Refresh();
  vxtest::Shot before = ShotOfList();
  Click(150, partTop + 1);
  ASSERT_EQ(FocusPane(), static_cast<Pane*>(P()->Editor()));
  EXPECT_EQ(listScrollPositionGetter(L(), 0), 1);
  listScrollPositionSetter(L(), 0, 0);
  EXPECT_EQ(RectIn(Hwnd(), editor).top, partTop);
  Refresh();
  vxtest::Shot after = ShotOfList();
  int changed = 0, grey = 0;
  for (int x = 0; x < 300; ++x) {
    for (int y = partTop; y < 200; ++y) {
      if (y < 200 - 17) grey += after.At(x, y) == kEditorGrey;
      else changed += after.At(x, y) != before.At(x, y);
    }
  }
  EXPECT_GT(grey, 20);
  EXPECT_EQ(changed, 0);
}
