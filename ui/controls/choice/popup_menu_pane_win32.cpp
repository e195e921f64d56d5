// Pop-up menus: a drop-down list whose rows carry tags, and its change sequence.
#include "ui/controls/choice/choice_panes.h"

#include "runtime/objects/objects.h"
#include "ui/controls/rules/text_rows.h"

namespace vx {
namespace ui {

namespace {
// The height of a closed field made without a font, once the first pop-up
// menu has measured it: later ones are made at their full height at once,
// without a resize cycle right after.
int32_t gMadeFieldHeight = 0;
}  // namespace

// A drop-down list sizes its closed field from its font, so the height is known only once a window
// exists. The first menu passes 0, measures its field and resizes itself; later ones ask for the
// measured height at once, for example 21 + 200 = 221.
PopupMenuPane::PopupMenuPane(WindowPane* window, int32_t tabPanelIndex, const Rect16& bounds, ControlRelay* relay)
    : NativeControlPane(window, tabPanelIndex, bounds, CBS_DROPDOWNLIST | WS_VSCROLL, "COMBOBOX", "", nullptr, true,
                        gMadeFieldHeight ? gMadeFieldHeight + kDropDownListHeight : 0),
      relay_(relay) {
  // If no window was made, the stored height stays 0 and the next menu measures instead.
  if (gMadeFieldHeight || !Handle()) return;
  gMadeFieldHeight = FieldHeight();
  SetBounds(bounds, false);
}

// The references to the tags are held only through the rows' item data, so they are released while
// the list can still be asked for them.
PopupMenuPane::~PopupMenuPane() {
  for (int32_t i = 0, n = RowCount(); i < n; ++i) ReleaseObject(RowTag(i));
}

int32_t PopupMenuPane::FieldHeight() const {
  RECT r;
  if (!Handle() || !GetWindowRect(Handle(), &r)) return Height();
  return r.bottom - r.top;  // a closed drop-down list reports the field only
}

// The height of r is stored but not given to the window: a control 40 high whose field measures 21
// still gets a window 221 high. The position is converted because the parent may be a group box
// instead of the window.
void PopupMenuPane::SetBounds(const Rect16& r, bool redraw) {
  SetBoundsField(r);
  if (!Handle()) return;
  POINT at = ToClientOf(GetParent(Handle()), r.left, r.top);
  MoveWindow(Handle(), at.x, at.y, Width(), FieldHeight() + kDropDownListHeight, redraw);
}

bool PopupMenuPane::CommandNotification(int code) {
  if (code != CBN_SELCHANGE) return false;
  ChangeSequence();
  return true;
}

// A handler that sets the selection again changes the row but causes no second Changed call,
// because the nested sequence ends at inChange_.
void PopupMenuPane::ChangeSequence() {
  if (inChange_) return;
  inChange_ = true;
  if (relay_) relay_->Changed();
  inChange_ = false;
}

void PopupMenuPane::AddRows(const char* initialValue, int32_t length) {
  SplitRows(initialValue, length,
            [](const char* s, int32_t n, void* c) { static_cast<PopupMenuPane*>(c)->AddRow(std::string(s, n).c_str()); },
            this);
}

void PopupMenuPane::AddRow(const char* text) {
  if (!Handle()) return;
  LRESULT at = SendMessageA(Handle(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text ? text : ""));
  // Item data 0 stands for "no tag"; RowTag returns it as a null pointer.
  if (at >= 0) SendMessageA(Handle(), CB_SETITEMDATA, at, 0);
}

void PopupMenuPane::InsertRow(int32_t row, const char* text) {
  if (!Handle()) return;
  LRESULT at = SendMessageA(Handle(), CB_INSERTSTRING, row, reinterpret_cast<LPARAM>(text ? text : ""));
  if (at >= 0) SendMessageA(Handle(), CB_SETITEMDATA, at, 0);
}

void PopupMenuPane::RemoveRow(int32_t row) {
  if (!Handle() || row < 0 || row >= RowCount()) return;
  // This comes before the deletion, which loses the list's copy of the pointer.
  ReleaseObject(RowTag(row));
  SendMessageA(Handle(), CB_DELETESTRING, row, 0);
}

void PopupMenuPane::DeleteAllRows() {
  if (!Handle()) return;
  for (int32_t i = 0, n = RowCount(); i < n; ++i) ReleaseObject(RowTag(i));
  SendMessageA(Handle(), CB_RESETCONTENT, 0, 0);
}

int32_t PopupMenuPane::RowCount() const {
  return Handle() ? static_cast<int32_t>(SendMessageA(Handle(), CB_GETCOUNT, 0, 0)) : 0;
}

std::string PopupMenuPane::Row(int32_t row) const {
  if (!Handle() || row < 0 || row >= RowCount()) return std::string();
  LRESULT n = SendMessageA(Handle(), CB_GETLBTEXTLEN, row, 0);
  if (n <= 0) return std::string();
  // CB_GETLBTEXTLEN does not count the terminator that CB_GETLBTEXT writes: for "Open" the length
  // is 4, the buffer 5, and the resize cuts it back to 4.
  std::string s(static_cast<size_t>(n) + 1, '\0');
  LRESULT got = SendMessageA(Handle(), CB_GETLBTEXT, row, reinterpret_cast<LPARAM>(&s[0]));
  s.resize(got > 0 ? static_cast<size_t>(got) : 0);
  return s;
}

// The list has no message to change a row's text, so the row is deleted and inserted at the same
// index. The tag moves across without a retain or release, since the row keeps its one reference.
// Deleting the selected row clears the selection, so it is set again, without telling the relay.
void PopupMenuPane::SetRow(int32_t row, const char* text) {
  if (!Handle() || row < 0 || row >= RowCount()) return;
  LRESULT tag = SendMessageA(Handle(), CB_GETITEMDATA, row, 0);
  bool selected = ListIndex() == row;
  SendMessageA(Handle(), CB_DELETESTRING, row, 0);
  SendMessageA(Handle(), CB_INSERTSTRING, row, reinterpret_cast<LPARAM>(text ? text : ""));
  SendMessageA(Handle(), CB_SETITEMDATA, row, tag);
  if (selected) SendMessageA(Handle(), CB_SETCURSEL, row, 0);
}

RuntimeObject* PopupMenuPane::RowTag(int32_t row) const {
  if (!Handle() || row < 0 || row >= RowCount()) return nullptr;
  LRESULT d = SendMessageA(Handle(), CB_GETITEMDATA, row, 0);
  return d == CB_ERR ? nullptr : reinterpret_cast<RuntimeObject*>(d);
}

void PopupMenuPane::SetRowTag(int32_t row, RuntimeObject* tag) {
  if (!Handle() || row < 0 || row >= RowCount()) return;
  RuntimeObject* old = RowTag(row);
  // Retaining first keeps the object alive when the same tag is assigned again.
  if (tag) RetainObject(tag);
  SendMessageA(Handle(), CB_SETITEMDATA, row, reinterpret_cast<LPARAM>(tag));
  ReleaseObject(old);
}

int32_t PopupMenuPane::ListIndex() const {
  if (!Handle()) return -1;
  LRESULT i = SendMessageA(Handle(), CB_GETCURSEL, 0, 0);
  return i == CB_ERR ? -1 : static_cast<int32_t>(i);
}

// CB_SETCURSEL sends no CBN_SELCHANGE, so the change sequence is started here, even when index is
// already selected. An index of -1 clears the selection.
void PopupMenuPane::SetListIndex(int32_t index) {
  if (Handle()) SendMessageA(Handle(), CB_SETCURSEL, index, 0);
  ChangeSequence();
}

std::string PopupMenuPane::Text() const { return Row(ListIndex()); }

void PopupMenuPane::SetFont(RuntimeString* face, int32_t size, bool bold, bool italic, bool underline) {
  font_.Apply(Handle(), face, size, bold, italic, underline);
}

}  // namespace ui
}  // namespace vx
