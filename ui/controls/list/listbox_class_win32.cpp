// The Listbox class: its events, properties and routines over the list pane.
// Row and column numbers from the application are checked before anything
// else: a bad row raises OutOfBoundsException, a column outside 0 to 63 is
// ignored.
#include <windows.h>

#include <cstdio>

#include "base/strings/string.h"
#include "runtime/binding/binding_interfaces.h"
#include "runtime/exceptions/exceptions.h"
#include "runtime/objects/objects.h"
#include "ui/controls/classes/control_classes.h"
#include "ui/controls/list/list_pane.h"
#include "ui/controls/list/listbox.h"
#include "ui/controls/list/listbox_object.h"
#include "ui/binding/bound_objects.h"
#include "ui/dispatch/fire.h"
#include "ui/menus/menu_item.h"
#include "ui/windows/window_classes.h"

namespace vx {
namespace ui {

namespace {
// Connects the Listbox object the application sees with the list pane that holds and shows its
// rows. RegisterListboxClass hands the tables and routines to the runtime. CreateListPane builds
// the pane from values stored in the object, and the accessors then reach it through PaneOf.
// Without a pane they use stored or empty values or do nothing, but routines that name a row
// raise. Calls from the pane come back through ListboxEvents, which fires the application's
// events. A bound list takes its rows from a data source, which reports changes through the Data
// routines.
EventTableEntry gListEvents[] = {
    {0, "Change", nullptr, nullptr, 0, nullptr},
    {0, "DoubleClick", nullptr, nullptr, 0, nullptr},
    {0, "KeyDown", "Key As String", "Boolean", 401, nullptr},
    {0x28, "EnableMenuItems", nullptr, nullptr, 0, nullptr},
    {0, "ExpandRow", "Row As Integer", nullptr, 0, nullptr},
    {0, "CollapseRow", "Row As Integer", nullptr, 0, nullptr},
    {0, "DragRow", "Drag As DragItem, Row As Integer", "Boolean", 0, nullptr},
    {0, "SortColumn", "Column As Integer", "Boolean", 0, nullptr},
    {0, "CellAction", "Row As Integer, Column As Integer", nullptr, 0, nullptr},
    {0, "GotFocus", nullptr, nullptr, 1004, nullptr},
    {0, "LostFocus", nullptr, nullptr, 1005, nullptr},
};
// Indexes into gListEvents, so the names must keep the order of the table's rows: kKeyDown is 2
// and KeyDown is the third row. A new event needs the same place in both, or Event returns another
// event's descriptor.
enum { kChange, kDoubleClick, kKeyDown, kEnableMenuItems, kExpandRow, kCollapseRow, kDragRow, kSortColumn,
       kCellAction, kGotFocus, kLostFocus };

ListboxObject* L(RuntimeObject* o) { return reinterpret_cast<ListboxObject*>(o); }
// Null when the object is null or has no pane at the moment. Callers test for it because the
// object can exist, and have its properties set, without a pane.
ListPane* PaneOf(RuntimeObject* o) { return o ? static_cast<ListPane*>(C(o)->pane) : nullptr; }
const EventDescriptor* Event(int e) { return gListEvents[e].descriptor; }

// Runs a firing with the list kept alive; false when its window went away.
template <typename F>
bool Kept(RuntimeObject* o, F fire) {
  // The extra reference keeps o valid while the application's code runs, since a handler may close
  // the window or drop the last other reference.
  RetainObject(o);
  fire();
  // Must be read before the release. A count of 1 means that only the reference taken above is
  // left, so the release ends the object and o can't be touched afterwards.
  bool live = o->refCount > 1 && ControlLive(o);
  ReleaseObject(o);
  return live;
}

void Recompute(RuntimeObject* o);

// Turns the pane's calls into events. Except in MenuCommand, which returns whether a handler took
// the item, a bool result says whether the list still stands; the application's own answer goes
// out through handled or consumed. The list is held without a reference: it owns this object
// through its events field and deletes it in ListDestructor, so a reference back would keep both
// alive.
class ListboxEvents : public ListEvents {
 public:
  explicit ListboxEvents(RuntimeObject* list) : o_(list) {}
  bool Change() override {
    ListboxObject* l = L(o_);
    // A Change handler that alters the selection can lead back here. The nested call reports the
    // list as live without firing, so Change does not run inside itself.
    if (l->inChange) return true;
    l->inChange = 1;
    bool live = Kept(o_, [&] { Fire(o_, Event(kChange)); });
    l->inChange = 0;
    return live;
  }
  bool DoubleClick() override { return FireAndCheck(o_, Event(kDoubleClick)); }
  bool ExpandRow(int32_t row) override { return Kept(o_, [&] { FireInt(o_, Event(kExpandRow), row); }); }
  bool CollapseRow(int32_t row) override { return Kept(o_, [&] { FireInt(o_, Event(kCollapseRow), row); }); }
  bool SortColumn(int32_t column, bool* handled) override {
    return Kept(o_, [&] { *handled = FireBoolInt(o_, Event(kSortColumn), column); });
  }
  bool CellAction(int32_t row, int32_t column) override {
    return Kept(o_, [&] { FireXY(o_, Event(kCellAction), row, column); });
  }
  // The application's DragRow gets a DragItem over the row carrying its text;
  // answering true starts the drag.
  bool DragRow(int32_t row, int32_t left, int32_t top, int32_t width, int32_t height) override {
    RuntimeObject* item = controlNewDragItem(o_, left, top, width, height);
    if (ListPane* p = PaneOf(o_)) {
      // CellText gives the caller a reference of its own, unlike RowList::Text, which lends one;
      // hence the release once the drag item has been given the text.
      RuntimeString* text = p->CellText(row, 0);
      dragItemTextSetter(item, 0, text);
      str::release(text);
    }
    bool drag = false;
    bool live = Kept(o_, [&] { drag = FireBoolObjectInt(o_, Event(kDragRow), item, row); });
    // Both conditions are needed: a handler can answer true and still have closed the window, and
    // then no drag may start.
    if (live && drag) DragItemDrag(item);
    ReleaseObject(item);
    return live && ControlLive(o_);
  }
  // The source holds the list among its receivers and the list holds the
  // source: the pane going ends the binding, so neither keeps the other.
  void Closed() override {
    ListboxObject* l = L(o_);
    RuntimeObject* source = l->dataSource;
    if (!source) return;
    // Cleared before the calls below, so whatever they lead to finds the list already unbound. The
    // local still carries the field's reference, which the last line gives back.
    l->dataSource = nullptr;
    bind::RemoveListDataReceiver(source, o_);
    ReleaseObject(source);
  }
  void Resized() override { Recompute(o_); }
  bool KeyDown(int32_t key, bool* consumed) override {
    // Only the low byte of key goes into the string: 65 arrives in the event as "A".
    char c = static_cast<char>(key);
    RuntimeString* s = str::make(&c, 1);
    bool live = Kept(o_, [&] { *consumed = FireBoolString(o_, Event(kKeyDown), s); });
    str::release(s);
    return live;
  }
  // The event, then the receivers of the list's focus action parts.
  bool GotFocus() override { return Focus(kGotFocus, &L(o_)->gotFocusReceivers); }
  bool LostFocus() override { return Focus(kLostFocus, &L(o_)->lostFocusReceivers); }
  void EnableMenuItems() override { FireAndCheck(o_, Event(kEnableMenuItems)); }
  bool MenuCommand(void* menuItem) override {
    MenuItemObject* item = static_cast<MenuItemObject*>(menuItem);
    bool handled = false;
    RetainObject(o_);
    // Starts at the object's own class and climbs through its superclasses, so a subclass's
    // handler comes first and ends the search when it handles the item. ControlLive is asked
    // before each step because a handler may close the window.
    for (const ClassRecord* c = o_->cls; c && !handled && ControlLive(o_); c = c->superclass) {
      handled = RunMenuHandlers(o_, c, item);
    }
    ReleaseObject(o_);
    return handled;
  }

 private:
  bool Focus(int event, ReceiverNode** receivers) {
    // receivers points into the list object itself, so the object has to outlast both the event
    // and the notification. The receivers are skipped when the event ended the list, and the state
    // is read again after them because they run foreign code too.
    RetainObject(o_);
    bool live = FireAndCheck(o_, Event(event));
    if (live && *receivers) {
      NotifyAction(receivers, o_, ControlLive);
      live = ControlLive(o_);
    }
    ReleaseObject(o_);
    return live;
  }
  RuntimeObject* o_;
};

// A row outside the list raises before anything is touched.
ListPane* RowPane(RuntimeObject* o, int32_t row) {
  ListPane* p = PaneOf(o);
  // A list without a pane counts as having no rows, so it raises for every row number. Callers use
  // the returned pane and the row without another check and rely on the raise not coming back.
  if (!p || !p->Rows().Valid(row)) RaiseBuiltInException(BuiltInException::OutOfBounds);
  return p;
}
bool ColumnOk(int32_t column) { return column >= 0 && column < kListColumns; }

// Works out the column widths again and passes them to the pane. It has to run after any change of
// the column count, the widths text or the pane's size. Without a pane the widths are still
// computed into the object, from the control's bounds.
void Recompute(RuntimeObject* o) {
  ListboxObject* l = L(o);
  ListPane* p = PaneOf(o);
  // The scroll bar's width is taken off in both cases, so the columns share only the space beside
  // it.
  int32_t width = (p ? p->Width() : l->control.bounds.right - l->control.bounds.left) - kListScrollBarWidth;
  int32_t n = l->columnCount < 1 ? 1 : l->columnCount;
  ComputeColumnWidths(n, str::text(l->columnWidths), str::length(l->columnWidths), width, l->widths);
  if (p) p->SetColumns(n, l->widths);
}

// Sends the whole stored font at once, so a change to one attribute needs no routine of its own.
// Without a pane nothing happens here; CreateListPane calls this again once there is one.
void ApplyFont(RuntimeObject* o) {
  ListboxObject* l = L(o);
  if (ListPane* p = PaneOf(o)) p->SetFont(l->font.face, l->font.size, l->font.bold, l->font.italic, l->font.underline);
}

// InitialValue: lines at carriage returns, cells at tabs; with a heading row
// the first line gives the headings.
void FillFromInitialValue(RuntimeObject* o, ListPane* p) {
  ListboxObject* l = L(o);
  const char* t = str::text(l->initialValue);
  int32_t n = str::length(l->initialValue);
  bool heading = l->hasHeading != 0;
  int32_t at = 0;
  // Without a heading row, "a\tb\r\rc" makes three rows: a with b in column 1, an empty row, and
  // c. A return at the very end adds no row, because at then equals n.
  while (at < n) {
    int32_t end = at;
    while (end < n && t[end] != '\r') ++end;
    int32_t column = 0;
    int32_t cell = at;
    int32_t row = -1;
    // Runs at least once, so an empty line still makes a row. A tab at the end of a line opens one
    // more cell: for "a\t", cell becomes 2, which is also end, and column 1 is set to an empty
    // text.
    while (true) {
      int32_t cellEnd = cell;
      while (cellEnd < end && t[cellEnd] != '\t') ++cellEnd;
      RuntimeString* s = str::make(t + cell, cellEnd - cell);
      if (heading) {
        if (ColumnOk(column)) {
          // A blank heading shows its column number, so "Name\t\tSize" gives Name, 1 and Size.
          // ColumnOk keeps the number to two digits, which fits the four bytes.
          if (!s) {
            char number[4];
            std::snprintf(number, sizeof number, "%d", int(column));
            s = str::makeC(number);
          }
          p->SetHeading(column, s);
        }
      } else if (column == 0) {
        // Column 0 comes first in every line, so row is set before the branch below stores further
        // cells in it. lastIndex ends up as the number of the last row filled in.
        row = l->lastIndex = p->AddRow(s, kRowPlain);
      } else if (ColumnOk(column)) {
        p->Rows().SetText(row, column, s);
      }
      str::release(s);
      if (cellEnd >= end) break;
      cell = cellEnd + 1;
      ++column;
    }
    // Only the first line can be headings; every line after it makes a row.
    heading = false;
    at = end + 1;
  }
  // The text is used up here: it fills one pane and is then dropped, so creating a pane again
  // would not add these rows a second time.
  str::release(l->initialValue);
  l->initialValue = nullptr;
}

void CreateListPane(RuntimeObject* o) {
  ListboxObject* l = L(o);
  // An adapter that already exists is used again, so the object has one of them to delete however
  // many panes it gets.
  if (!l->events) l->events = new ListboxEvents(o);
  ListLooks looks = {l->hierarchical != 0, l->hasHeading != 0, l->useFocusRing != 0, l->selectionType == 1,
                     l->enableDrag != 0};
  ListPane* p = new ListPane(l->control.windowPane, l->control.tabPanelIndex, l->control.bounds, looks,
                             static_cast<ListEvents*>(l->events));
  p->AttachControl(o);
  l->control.pane = p;
  // The setters for these three write to the object's arrays and then just invalidate the pane, so
  // the pane has to read the same arrays.
  p->columnTypes = l->columnType;
  p->columnAlignments = l->columnAlignment;
  p->columnAlignmentOffsets = l->columnAlignmentOffset;
  ApplyFont(o);
  if (!l->control.enabled) p->Command(kCommandDisable);
  if (!l->control.visible) p->Command(kCommandHide);
  // The rows go in before the sort below, which orders the rows present at that time.
  FillFromInitialValue(o, p);
  Recompute(o);
  // A heading index set before the pane existed was only stored, so it is applied here. The
  // constructor's -1 fails the test and leaves the rows in the order they were filled in.
  if (ColumnOk(l->headingIndex)) p->SortBy(l->headingIndex);
}

void ListConstructor(RuntimeObject* o, ClassRecord*) {
  ListboxObject* l = L(o);
  // These are the fields whose starting value is not zero: a list has at least one column, and -1
  // stands for no sort column and for no row added yet.
  l->columnCount = 1;
  l->headingIndex = -1;
  l->lastIndex = -1;
}

// Gives back what the object owns: the font's data, both strings, the event adapter, the focus
// receivers and the reference to the source.
void ListDestructor(RuntimeObject* o, ClassRecord*) {
  ListboxObject* l = L(o);
  ReleaseFontDescription(&l->font);
  str::release(l->columnWidths);
  str::release(l->initialValue);
  l->columnWidths = l->initialValue = nullptr;
  delete static_cast<ListboxEvents*>(static_cast<ListEvents*>(l->events));
  l->events = nullptr;
  ClearReceivers(&l->gotFocusReceivers);
  ClearReceivers(&l->lostFocusReceivers);
  if (RuntimeObject* source = l->dataSource) {
    l->dataSource = nullptr;
    ReleaseObject(source);
  }
}

// Design-only bytes: the parameter is the field's offset in the object.
uint32_t ListFlagGetter(RuntimeObject* o, int32_t offset) {
  // The range check keeps a wrong parameter from reading other parts of the object; outside 101 to
  // 105 the answer is 0. Any byte that is not zero reads as 1.
  return offset >= 101 && offset <= 105 && reinterpret_cast<uint8_t*>(o)[offset] ? 1 : 0;
}
void ListFlagSetter(RuntimeObject* o, int32_t offset, uint32_t v) {
  // Only the low byte of v counts as the Boolean, so 0x100 stores false. The other Boolean setters
  // in this file follow the same rule.
  if (offset >= 101 && offset <= 105) reinterpret_cast<uint8_t*>(o)[offset] = (v & 0xFF) != 0;
}
void UseFocusRingSetter(RuntimeObject* o, int32_t offset, uint32_t v) {
  ListFlagSetter(o, offset, v);
  // The field is read back after the store, so the pane gets the value as 0 or 1. This needs the
  // offset in gListProperties to be that of useFocusRing.
  if (ListPane* p = PaneOf(o)) p->SetUseFocusRing(L(o)->useFocusRing != 0);
}
int32_t SelectionTypeGetter(RuntimeObject* o, int32_t) { return L(o)->selectionType; }
void SelectionTypeSetter(RuntimeObject* o, int32_t, int32_t v) {
  L(o)->selectionType = v;
  if (ListPane* p = PaneOf(o)) p->SetMultiple(v == 1);
}
RuntimeString* InitialValueGetter(RuntimeObject* o, int32_t) {
  str::retain(L(o)->initialValue);
  return L(o)->initialValue;
}
// Stored only: FillFromInitialValue reads it while a pane is being created, so setting it later
// changes no rows.
void InitialValueSetter(RuntimeObject* o, int32_t, RuntimeString* v) { str::assign(&L(o)->initialValue, v); }

// The row must already be checked. The result is null when nothing has been set in that cell, and
// the pointer is good only until the row's cells or the rows change.
ListCell* CellOf(ListPane* p, int32_t row, int32_t column) { return p->Rows().At(row).Find(column); }
}  // namespace

}  // namespace ui
}  // namespace vx

using namespace vx;
using namespace vx::ui;

VX_FONT_ACCESSORS(list, ListboxObject, font, ApplyFont)

extern "C" {
void RuntimeListEmpty(RuntimeObject* o) {
  if (ListPane* p = PaneOf(o)) p->RemoveAll();
}
void RuntimeListAddRow(RuntimeObject* o, RuntimeString* text) {
  if (ListPane* p = PaneOf(o)) L(o)->lastIndex = p->AddRow(text, kRowPlain);
}
void RuntimeListAddParent(RuntimeObject* o, RuntimeString* text) {
  // A parent row starts collapsed, so it has no child rows until it is expanded.
  if (ListPane* p = PaneOf(o)) L(o)->lastIndex = p->AddRow(text, kRowCollapsed);
}
void RuntimeListInsertRow(RuntimeObject* o, int32_t row, RuntimeString* text) {
  ListPane* p = PaneOf(o);
  if (!p) return;
  // Unlike the routines that go through RowPane, a row out of range is moved to the nearest end
  // instead of raising: with 3 rows, -5 inserts at 0 and 9 inserts at 3.
  if (row < 0) row = 0;
  if (row > p->Count()) row = p->Count();
  p->InsertRow(row, text);
  L(o)->lastIndex = row;
}
void RuntimeRemoveRow(RuntimeObject* o, int32_t row) { RowPane(o, row)->RemoveRow(row); }
RuntimeString* RuntimeGetRow(RuntimeObject* o, int32_t row) { return RowPane(o, row)->CellText(row, 0); }
void RuntimeSetRow(RuntimeObject* o, int32_t row, RuntimeString* text) {
  ListPane* p = RowPane(o, row);
  p->Rows().SetText(row, 0, text);
  // Writing through Rows() goes past the pane, so it has to be told that the row is different. The
  // other setters that write this way do the same.
  p->RowChanged(row);
}

int32_t listCountGetter(RuntimeObject* o, int32_t) {
  ListPane* p = PaneOf(o);
  return p ? p->Count() : 0;
}
int32_t listSelectionGetter(RuntimeObject* o, int32_t) {
  ListPane* p = PaneOf(o);
  return p ? p->ListIndex() : -1;
}
void listSelectionSetter(RuntimeObject* o, int32_t, int32_t v) {
  if (ListPane* p = PaneOf(o)) p->SetListIndex(v);
}
int32_t listScrollPositionXGetter(RuntimeObject* o, int32_t) {
  ListPane* p = PaneOf(o);
  return p ? p->ScrollX() : 0;
}
void listScrollPositionXSetter(RuntimeObject* o, int32_t, int32_t v) {
  if (ListPane* p = PaneOf(o)) p->SetScrollX(v);
}
int32_t listScrollPositionGetter(RuntimeObject* o, int32_t) {
  ListPane* p = PaneOf(o);
  return p ? p->ScrollTop() : 0;
}
void listScrollPositionSetter(RuntimeObject* o, int32_t, int32_t v) {
  if (ListPane* p = PaneOf(o)) p->ScrollTo(v);
}

RuntimeString* listTextGetter(RuntimeObject* o, int32_t) {
  ListPane* p = PaneOf(o);
  // No selection gives a nil text here and makes the setter below do nothing; neither raises.
  if (!p || p->ListIndex() < 0) return nullptr;
  return p->CellText(p->ListIndex(), 0);
}
void listTextSetter(RuntimeObject* o, int32_t, RuntimeString* v) {
  ListPane* p = PaneOf(o);
  if (!p || p->ListIndex() < 0) return;
  p->Rows().SetText(p->ListIndex(), 0, v);
  p->RowChanged(p->ListIndex());
}

int32_t listColumnCountGetter(RuntimeObject* o, int32_t) { return L(o)->columnCount; }
void listColumnCountSetter(RuntimeObject* o, int32_t, int32_t v) {
  // Held to 1 to 64 because the per-column arrays are used for columns 0 to 63: 0 becomes 1 and
  // 100 becomes 64.
  L(o)->columnCount = v < 1 ? 1 : (v > kListColumns ? kListColumns : v);
  Recompute(o);
}
RuntimeString* listColumnWidthsGetter(RuntimeObject* o, int32_t) {
  str::retain(L(o)->columnWidths);
  return L(o)->columnWidths;
}
void listColumnWidthsSetter(RuntimeObject* o, int32_t, RuntimeString* v) {
  str::assign(&L(o)->columnWidths, v);
  Recompute(o);
}

RuntimeString* listGetCell(RuntimeObject* o, int32_t row, int32_t column) {
  ListPane* p = RowPane(o, row);
  // The row is checked first, so a bad row raises even when the column is bad too. With a good
  // row, column 70 gives nil.
  if (!ColumnOk(column)) return nullptr;
  return p->CellText(row, column);
}
void listSetCell(RuntimeObject* o, int32_t row, int32_t column, RuntimeString* text) {
  ListPane* p = RowPane(o, row);
  if (!ColumnOk(column)) return;
  p->Rows().SetText(row, column, text);
  p->RowChanged(row);
}
}

namespace {
// Reading makes no cell: one that was never set answers 0.
uint32_t StyleBit(RuntimeObject* o, int32_t row, int32_t column, uint8_t bit) {
  ListPane* p = RowPane(o, row);
  if (!ColumnOk(column)) return 0;
  ListCell* c = CellOf(p, row, column);
  return c && (c->style & bit) ? 1 : 0;
}
void SetStyleBit(RuntimeObject* o, int32_t row, int32_t column, uint8_t bit, uint32_t v) {
  ListPane* p = RowPane(o, row);
  if (!ColumnOk(column)) return;
  // Make returns the cell or creates it, so even clearing a style leaves a cell behind. The
  // reference is used up before RowChanged, which may lead to other work on the rows.
  ListCell& c = p->Rows().At(row).Make(column);
  // Only the given bit changes. Clearing bold (1) in a style of 5, bold and underline, leaves 4;
  // setting italic (2) in 5 gives 7.
  c.style = uint8_t((v & 0xFF) ? (c.style | bit) : (c.style & ~bit));
  p->RowChanged(row);
}
// The per-cell numbers: check, type, alignment, alignment offset.
template <typename T>
T CellField(RuntimeObject* o, int32_t row, int32_t column, T ListCell::*field) {
  ListPane* p = RowPane(o, row);
  if (!ColumnOk(column)) return 0;
  ListCell* c = CellOf(p, row, column);
  return c ? c->*field : 0;
}
// The counterpart of CellField: it makes the cell when needed, then reports the row. T has to
// match the field exactly, which is why callers convert to uint8_t first.
template <typename T>
void SetCellField(RuntimeObject* o, int32_t row, int32_t column, T ListCell::*field, T v) {
  ListPane* p = RowPane(o, row);
  if (!ColumnOk(column)) return;
  p->Rows().At(row).Make(column).*field = v;
  p->RowChanged(row);
}
}  // namespace

extern "C" {
uint32_t listGetCellBold(RuntimeObject* o, int32_t row, int32_t column) { return StyleBit(o, row, column, 1); }
void listSetCellBold(RuntimeObject* o, int32_t row, int32_t column, uint32_t v) { SetStyleBit(o, row, column, 1, v); }
uint32_t listGetCellItalic(RuntimeObject* o, int32_t row, int32_t column) { return StyleBit(o, row, column, 2); }
void listSetCellItalic(RuntimeObject* o, int32_t row, int32_t column, uint32_t v) { SetStyleBit(o, row, column, 2, v); }
uint32_t listGetCellUnderline(RuntimeObject* o, int32_t row, int32_t column) { return StyleBit(o, row, column, 4); }
void listSetCellUnderline(RuntimeObject* o, int32_t row, int32_t column, uint32_t v) {
  SetStyleBit(o, row, column, 4, v);
}
uint32_t listCellCheckGetter(RuntimeObject* o, int32_t row, int32_t column) {
  return CellField(o, row, column, &ListCell::check) ? 1 : 0;
}
void listCellCheckSetter(RuntimeObject* o, int32_t row, int32_t column, uint32_t v) {
  SetCellField(o, row, column, &ListCell::check, uint8_t((v & 0xFF) != 0));
}
int32_t listCellTypeGetter(RuntimeObject* o, int32_t row, int32_t column) {
  return CellField(o, row, column, &ListCell::type);
}
void listCellTypeSetter(RuntimeObject* o, int32_t row, int32_t column, int32_t v) {
  // The field is one byte, so only the low 8 bits of v are kept.
  SetCellField(o, row, column, &ListCell::type, uint8_t(v));
}
int32_t listCellAlignmentGetter(RuntimeObject* o, int32_t row, int32_t column) {
  return CellField(o, row, column, &ListCell::alignment);
}
void listCellAlignmentSetter(RuntimeObject* o, int32_t row, int32_t column, int32_t v) {
  SetCellField(o, row, column, &ListCell::alignment, v);
}
int32_t listCellAlignmentOffsetGetter(RuntimeObject* o, int32_t row, int32_t column) {
  return CellField(o, row, column, &ListCell::alignmentOffset);
}
void listCellAlignmentOffsetSetter(RuntimeObject* o, int32_t row, int32_t column, int32_t v) {
  SetCellField(o, row, column, &ListCell::alignmentOffset, v);
}

// Column settings live in the object, not in the rows, so they can be read and set without a pane
// and outlast the removal of all rows.
int32_t listColumnTypeGetter(RuntimeObject* o, int32_t column) { return ColumnOk(column) ? L(o)->columnType[column] : 0; }
void listColumnTypeSetter(RuntimeObject* o, int32_t column, int32_t v) {
  if (!ColumnOk(column)) return;
  L(o)->columnType[column] = uint8_t(v);
  if (ListPane* p = PaneOf(o)) p->Invalidate();
}
int32_t listColumnAlignmentGetter(RuntimeObject* o, int32_t column) {
  return ColumnOk(column) ? L(o)->columnAlignment[column] : 0;
}
void listColumnAlignmentSetter(RuntimeObject* o, int32_t column, int32_t v) {
  if (!ColumnOk(column)) return;
  L(o)->columnAlignment[column] = uint8_t(v);
  if (ListPane* p = PaneOf(o)) p->Invalidate();
}
int32_t listColumnAlignmentOffsetGetter(RuntimeObject* o, int32_t column) {
  return ColumnOk(column) ? L(o)->columnAlignmentOffset[column] : 0;
}
void listColumnAlignmentOffsetSetter(RuntimeObject* o, int32_t column, int32_t v) {
  if (!ColumnOk(column)) return;
  L(o)->columnAlignmentOffset[column] = int16_t(v);
  if (ListPane* p = PaneOf(o)) p->Invalidate();
}

RuntimeObject* listGetRowPicture(RuntimeObject* o, int32_t row) {
  ListPane* p = RowPane(o, row);
  ListCell* c = CellOf(p, row, 0);
  if (!c || !c->picture) return nullptr;
  // The cell keeps its own reference; this one is for the caller, so the picture stays valid even
  // if the row is removed.
  RetainObject(c->picture);
  return c->picture;
}
void listSetRowPicture(RuntimeObject* o, int32_t row, RuntimeObject* picture) {
  ListPane* p = RowPane(o, row);
  p->Rows().SetPicture(row, picture);
  p->RowChanged(row);
}

// The row's number at the time it was added. The remove routines and the sort call in this file
// leave it as it is.
int32_t listLastIndexGetter(RuntimeObject* o, int32_t) { return L(o)->lastIndex; }
void listEnableDragSetter(RuntimeObject* o, int32_t, uint32_t v) {
  // Written by name, so the parameter is ignored; the matching getter reads the same field by
  // offset.
  L(o)->enableDrag = (v & 0xFF) != 0;
  if (ListPane* p = PaneOf(o)) p->SetEnableDrag(L(o)->enableDrag);
}
int32_t listSelCountGetter(RuntimeObject* o, int32_t) {
  ListPane* p = PaneOf(o);
  return p ? p->Selected().Count() : 0;
}
uint32_t listGetSelected(RuntimeObject* o, int32_t row) { return RowPane(o, row)->Selected().Contains(row) ? 1 : 0; }
void listSetSelected(RuntimeObject* o, int32_t row, uint32_t v) { RowPane(o, row)->SetSelected(row, (v & 0xFF) != 0); }
// Only the kind kRowExpanded answers true; a plain row and a collapsed one both answer false.
uint32_t listGetExpanded(RuntimeObject* o, int32_t row) { return RowPane(o, row)->Rows().At(row).kind == kRowExpanded; }
void listSetExpanded(RuntimeObject* o, int32_t row, uint32_t v) { RowPane(o, row)->SetExpanded(row, (v & 0xFF) != 0); }

RuntimeString* listGetHeading(RuntimeObject* o, int32_t column) {
  ListPane* p = PaneOf(o);
  if (!p || !ColumnOk(column)) return nullptr;
  RuntimeString* s = p->Heading(column);
  // Heading lends its text, unlike CellText, so the caller's reference has to be added here.
  str::retain(s);
  return s;
}
void listSetHeading(RuntimeObject* o, int32_t column, RuntimeString* text) {
  ListPane* p = PaneOf(o);
  if (p && ColumnOk(column)) p->SetHeading(column, text);
}
void listAddLSNR(RuntimeObject* o, RuntimeObject* receiver) {
  if (ListPane* p = PaneOf(o)) p->AddSelectionReceiver(receiver);
}
void listRemoveLSNR(RuntimeObject* o, RuntimeObject* receiver) {
  if (ListPane* p = PaneOf(o)) p->RemoveSelectionReceiver(receiver);
}
RuntimeObject* listGetBoundPart(RuntimeObject* o, RuntimeString* part) { return ListboxBoundPart(o, part); }

int32_t listHeadingIndexGetter(RuntimeObject* o, int32_t) {
  ListPane* p = PaneOf(o);
  // The pane's value wins while there is one, as it can differ from the stored number.
  return p ? p->HeadingIndex() : L(o)->headingIndex;
}
void listHeadingIndexSetter(RuntimeObject* o, int32_t, int32_t v) {
  L(o)->headingIndex = v;
  // The number is stored as given, but the pane gets -1 for anything outside 0 to 63, so 70 never
  // reaches it as a column.
  if (ListPane* p = PaneOf(o)) p->SortBy(ColumnOk(v) ? v : -1);
}
}

namespace vx {
namespace ui {

namespace {
ClassRecord* gListbox = nullptr;

// A bound list: its rows are the source's, read as they are shown. The list
// is one of the source's list data receivers while it is bound.
void InsertSourceRows(ListPane* p, RuntimeObject* data) {
  // The rows carry no text of their own; the loop only makes as many as the source reports. The
  // count is asked once, and zero or less adds nothing.
  for (int32_t n = bind::GetCount(data, 0); n > 0; --n) p->InsertRow(p->Count(), nullptr);
}
// Unbinds first, then binds, so the list is a receiver of one source at a time. Null data stops
// after the first half and leaves an empty, unbound list.
void BindListTo(RuntimeObject* o, RuntimeObject* data) {
  ListboxObject* l = L(o);
  ListPane* p = PaneOf(o);
  if (p) {
    p->RemoveAll();
    p->SetSource(nullptr);
  }
  if (RuntimeObject* old = l->dataSource) {
    l->dataSource = nullptr;
    bind::RemoveListDataReceiver(old, o);
    ReleaseObject(old);
  }
  if (!data) return;
  RetainObject(data);
  l->dataSource = data;
  bind::AddListDataReceiver(data, o);
  if (p) {
    // The source is set before the rows are made, so a row shown early already has somewhere to
    // read its cells from.
    p->SetSource(data);
    InsertSourceRows(p, data);
  }
}
void DataInsertedRow(RuntimeObject* o, int32_t row) {
  ListPane* p = PaneOf(o);
  if (!p) return;
  // The source's number is fitted to the rows present, as in RuntimeListInsertRow, so a
  // notification does not raise. With 2 rows, 5 appends at 2.
  p->InsertRow(row < 0 ? 0 : (row > p->Count() ? p->Count() : row), nullptr);
}
void DataRemovedRow(RuntimeObject* o, int32_t row) {
  ListPane* p = PaneOf(o);
  // A row the list does not have is ignored here, where RuntimeRemoveRow would raise.
  if (p && p->Rows().Valid(row)) p->RemoveRow(row);
}
void DataReload(RuntimeObject* o) {
  ListPane* p = PaneOf(o);
  RuntimeObject* data = L(o)->dataSource;
  if (!p || !data) return;
  // Every row is dropped and made again from the source's present count, which is simpler than
  // finding out what changed.
  p->RemoveAll();
  InsertSourceRows(p, data);
}

// The last value of an entry is the parameter passed to its getter and setter. For the flags it is
// a byte offset into ListboxObject, so moving those fields means changing these numbers and the
// range in ListFlagGetter and ListFlagSetter.
const PropertyEntry gListProperties[] = {
    {0x1, "ListCount", &kIntegerType, G(listCountGetter), nullptr, 0},
    {0x1, "ListIndex", &kIntegerType, G(listSelectionGetter), S(listSelectionSetter), 0},
    {0x1, "Text", &kStringType, G(listTextGetter), S(listTextSetter), 0},
    {0, "ColumnCount", &kIntegerType, G(listColumnCountGetter), S(listColumnCountSetter), 0},
    {0, "ColumnWidths", &kStringType, G(listColumnWidthsGetter), S(listColumnWidthsSetter), 0},
    {0x1, "LastIndex", &kIntegerType, G(listLastIndexGetter), nullptr, 0},
    {0x1, "SelCount", &kIntegerType, G(listSelCountGetter), nullptr, 0},
    {0, "HeadingIndex", &kIntegerType, G(listHeadingIndexGetter), S(listHeadingIndexSetter), 0},
    {0x1, "ScrollPosition", &kIntegerType, G(listScrollPositionGetter), S(listScrollPositionSetter), 0},
    {0x1, "ScrollPositionX", &kIntegerType, G(listScrollPositionXGetter), S(listScrollPositionXSetter), 0},
    VX_FONT_PROPERTIES(list),
    {0, "Hierarchical", &kBooleanType, G(ListFlagGetter), S(ListFlagSetter), 101},
    {0, "EnableDrag", &kBooleanType, G(ListFlagGetter), S(listEnableDragSetter), 102},
    {0, "HasHeading", &kBooleanType, G(ListFlagGetter), S(ListFlagSetter), 103},
    {0, "UseFocusRing", &kBooleanType, G(ListFlagGetter), S(UseFocusRingSetter), 105},
    {0, "SelectionType", &kIntegerType, G(SelectionTypeGetter), S(SelectionTypeSetter), 0},
    {0, "InitialValue", &kStringType, G(InitialValueGetter), S(InitialValueSetter), 0},
};

// Takes the length from the array's type at compile time, so the counts given at registration
// follow the tables when entries are added.
template <typename T, size_t N>
constexpr int32_t Count(const T (&)[N]) {
  return static_cast<int32_t>(N);
}
}  // namespace

// False for null, and for every object until RegisterListboxClass has set gListbox.
bool IsListbox(RuntimeObject* o) { return o && gListbox && ObjectIsa(o, gListbox); }

void RegisterListboxClass() {
  // gListbox has to be set first, since everything below adds to that class record.
  gListbox = RegisterControlClass("Listbox", nullptr, sizeof(ListboxObject), gListEvents, Count(gListEvents),
                                  gListProperties, Count(gListProperties), CreateListPane, ListDestructor);
  gListbox->constructor = ListConstructor;
  // The number passed with each of these arrays must equal its length: 2, 1, 1 and 3.
  InterfaceMethodRoutine notifier[] = {
      {"addListSelectionNotificationReceiver", reinterpret_cast<CodeAddress>(&listAddLSNR)},
      {"removeListSelectionNotificationReceiver", reinterpret_cast<CodeAddress>(&listRemoveLSNR)}};
  AddInterfaceImplementation(gListbox, Interface::ListSelectionNotifier, notifier, 2);
  InterfaceMethodRoutine part[] = {{"getBoundPart", reinterpret_cast<CodeAddress>(&listGetBoundPart)}};
  AddInterfaceImplementation(gListbox, Interface::BindingPartInterface, part, 1);
  InterfaceMethodRoutine list[] = {{"BindList", reinterpret_cast<CodeAddress>(&BindListTo)}};
  AddInterfaceImplementation(gListbox, Interface::ListInterface, list, 1);
  InterfaceMethodRoutine data[] = {
      {"listDataInsertedRow", reinterpret_cast<CodeAddress>(&DataInsertedRow)},
      {"listDataRemovedRow", reinterpret_cast<CodeAddress>(&DataRemovedRow)},
      {"listDataReload", reinterpret_cast<CodeAddress>(&DataReload)}};
  AddInterfaceImplementation(gListbox, Interface::ListDataNotificationReceiver, data, 3);
  ListboxBindingHooks& hooks = ListboxBinding();
  hooks.hasPane = [](RuntimeObject* o) { return PaneOf(o) != nullptr; };
  hooks.listIndex = [](RuntimeObject* o) { return listSelectionGetter(o, 0); };
  // The parts read and write the selected row, which exists: the cell
  // routines' checks hold.
  hooks.cell = [](RuntimeObject* o, int32_t row, int32_t column) -> RuntimeString* {
    ListPane* p = PaneOf(o);
    // Returns nil where listGetCell would raise, so a bound part asking about a row that has gone
    // gets an empty answer.
    if (!p || !p->Rows().Valid(row) || !ColumnOk(column)) return nullptr;
    return p->CellText(row, column);
  };
  hooks.setCell = [](RuntimeObject* o, int32_t row, int32_t column, RuntimeString* text) {
    ListPane* p = PaneOf(o);
    if (!p || !p->Rows().Valid(row) || !ColumnOk(column)) return;
    p->Rows().SetText(row, column, text);
    p->RowChanged(row);
  };
  hooks.addSelectionReceiver = listAddLSNR;
  hooks.removeSelectionReceiver = listRemoveLSNR;
  hooks.actionList = [](RuntimeObject* o, int32_t kind) -> ReceiverNode** {
    // Kind 1 selects the receivers told on gaining focus; any other kind selects those told on
    // losing it. The pointer leads into the object and is valid only as long as the object is.
    return kind == 1 ? &L(o)->gotFocusReceivers : &L(o)->lostFocusReceivers;
  };
}

}  // namespace ui

// Only queues the registration; the class record exists once the registrar has been run.
void InstallListbox() { ui::AddControlClassRegistrar(ui::RegisterListboxClass); }

}  // namespace vx
