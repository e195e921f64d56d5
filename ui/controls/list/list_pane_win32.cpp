// The Listbox's pane: drawing, hit testing, the mouse, keys, hierarchy,
// sorting and scrolling over the row list. Row numbers, never references
// into the row list, are held across events: a handler may add, remove or
// sort rows while a click or an expansion is under way.
#include "ui/controls/list/list_pane.h"

#include <algorithm>
#include <cstdlib>

#include "base/strings/string.h"
#include "runtime/binding/binding_interfaces.h"
#include "runtime/objects/objects.h"
#include "graphics/text/font_cache.h"
#include "ui/controls/edit/edit_pane.h"
#include "ui/controls/range/range_panes.h"
#include "ui/panes/pane_state.h"

namespace vx {
namespace ui {

// A scroll bar's moves: the first row shown, or the columns' shift.
class ListPane::ScrollRelay : public ControlRelay {
 public:
  ScrollRelay(ListPane* pane, bool horizontal) : pane_(pane), horizontal_(horizontal) {}
  void ValueChanged(int32_t v) override {
    // One relay class serves both bars: the reference picks the field of the pane that this bar
    // drives.
    int32_t& position = horizontal_ ? pane_->scrollX_ : pane_->top_;
    // A value the pane has already stored before passing it to the bar ends here if the bar
    // reports it back, so it causes no second repaint.
    if (position == v) return;
    position = v;
    pane_->Dirty();
  }

 private:
  ListPane* pane_;
  bool horizontal_;
};

// The editor's reports: leaving it or Return ends the edit.
class ListPane::EditorEvents : public EditNotifier {
 public:
  explicit EditorEvents(ListPane* pane) : pane_(pane) {}
  bool TextChanged() override { return true; }
  bool SelectionChanged() override { return true; }
  bool GotFocus() override { return true; }
  bool LostFocus() override { return pane_->CloseEditor(); }
  Typed CharacterTyped(int character, int) override {
    if (character != '\r' && character != 3) return kPass;
    PaneInUse use(pane_);
    SetFocusPane(pane_);  // the editor loses the focus, and so closes
    // Moving the focus away normally reaches LostFocus and so CloseEditor, which sets the edit row
    // to -1. This call ends an edit that is still open on a row after that.
    if (pane_->EditRow() >= 0 && !pane_->CloseEditor()) return kGone;
    return pane_->Live() ? kConsumed : kGone;
  }
  void EnableMenuItems() override {}
  bool MenuCommand(void*) override { return false; }

 private:
  ListPane* pane_;
};

namespace {
constexpr COLORREF kFolderFrame = RGB(123, 123, 123);
constexpr COLORREF kDisabledText = RGB(136, 136, 136);

// The vertical bar along the right edge, shortened by the corner square while
// the horizontal bar shows along the bottom.
Rect16 VerticalBarBounds(const Rect16& b, bool horizontalShown) {
  // Rect16 is filled in the order top, left, bottom, right.
  return Rect16{b.top, int16_t(b.right - kListScrollBarWidth),
                int16_t(horizontalShown ? b.bottom - kListScrollBarWidth : b.bottom), b.right};
}
Rect16 HorizontalBarBounds(const Rect16& b) {
  // The bar stops short of the right edge by the vertical bar's width. The square left between the
  // two is filled by Draw.
  return Rect16{int16_t(b.bottom - kListScrollBarWidth), b.left, b.bottom, int16_t(b.right - kListScrollBarWidth)};
}
// Pixels of a step of the horizontal bar's arrows.
constexpr int32_t kListColumnStep = 16;

// Pane rectangles hold 16-bit values. A plain cast would turn 40000 into -25536 and could bring a
// far column back into view; here it becomes 32767.
int16_t Short(int32_t v) { return int16_t(std::max<int32_t>(INT16_MIN, std::min<int32_t>(INT16_MAX, v))); }

// Clips drawing to a rectangle in window coordinates (regions are in device
// coordinates: the paint context's origin is the pane's top left).
void ClipTo(HDC dc, const Rect16& pane, int left, int top, int right, int bottom) {
  HRGN r = CreateRectRgn(left - pane.left, top - pane.top, right - pane.left, bottom - pane.top);
  // Selecting a clip region copies it, so the region can be deleted at once.
  SelectClipRgn(dc, r);
  DeleteObject(r);
}

void Fill(HDC dc, int left, int top, int right, int bottom, COLORREF c) {
  RECT r = {left, top, right, bottom};
  HBRUSH b = CreateSolidBrush(c);
  FillRect(dc, &r, b);
  DeleteObject(b);
}
}  // namespace

ListPane::ListPane(WindowPane* window, int32_t tabPanelIndex, const Rect16& bounds, const ListLooks& looks,
                   ListEvents* events)
    : CustomPane(window, tabPanelIndex, bounds), looks_(looks), events_(events) {
  // The relays and the editor's events are made first, because the scroll bars and the editor are
  // handed pointers to them.
  scrollRelay_ = new ScrollRelay(this, false);
  horizontalRelay_ = new ScrollRelay(this, true);
  editorEvents_ = new EditorEvents(this);
  // The scroll bars and the in-place editor are child windows over the list:
  // its painting leaves them alone.
  if (Handle()) {
    SetWindowLongA(Handle(), GWL_STYLE, GetWindowLongA(Handle(), GWL_STYLE) | WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
  }
  vertical_ = new ScrollBarPane(window, tabPanelIndex, VerticalBarBounds(bounds, false), scrollRelay_, this);
  // The real range is not known yet: UpdateScrollBar sets it at the first drawing.
  vertical_->SetMaximum(0);
  vertical_->liveScroll = true;
  // Made wider than tall, so a horizontal bar however narrow the list; placed
  // and shown by LayOutBars.
  Rect16 h = HorizontalBarBounds(bounds);
  h.right = std::max<int16_t>(h.right, int16_t(h.left + kListScrollBarWidth + 1));
  horizontal_ = new ScrollBarPane(window, tabPanelIndex, h, horizontalRelay_, this);
  // Starts hidden to agree with horizontalShown_ being false. LayOutBars tells the bar only about
  // a change of that flag, so the two must begin alike.
  horizontal_->SetShownByContainer(false);
  horizontal_->SetMaximum(0);
  horizontal_->liveScroll = true;
  horizontal_->lineStep = kListColumnStep;
  // Sets rowHeight_ from the default font, which the other methods divide by, and asks for the
  // first paint.
  SetFont(nullptr, 0, false, false, false);
}

// The scroll bars are inner panes: the window deletes them with its panes.
ListPane::~ListPane() {
  // The control is told before anything is released, while the rows and headings are still there.
  events_->Closed();
  rows_.Clear();
  for (RuntimeString*& h : headings_) {
    str::release(h);
    h = nullptr;
  }
  ReleaseFont(font_);
  str::release(face_);
  // A receiver going now may leave the list's receivers as it goes: it finds
  // them empty.
  std::vector<RuntimeObject*> held;
  held.swap(selectionReceivers_);
  for (RuntimeObject* r : held) ReleaseObject(r);
  delete scrollRelay_;
  delete horizontalRelay_;
  delete editorEvents_;
}

// Asked after events, since a handler may have closed the window; a false answer makes the caller
// stop and pass false on.
bool ListPane::Live() const { return Window() && !Window()->Closing() && Handle(); }

// The list paints all of its window: no erasing first. An open editor is
// moved at once with its cell.
void ListPane::Dirty() {
  // editRow_ has three states: -1 for no edit, a row number for an open one, and -2 for an editor
  // still open after its row was removed. Tests against -1 therefore cover both open states.
  if (editRow_ != -1) PlaceEditor();
  if (dirty_) return;
  // Stays set until Draw clears it, so adding a hundred rows in one go invalidates the window
  // once.
  dirty_ = true;
  if (Handle()) InvalidateRect(Handle(), nullptr, FALSE);
}

void ListPane::SetFont(RuntimeString* face, int32_t size, bool bold, bool italic, bool underline) {
  HFONT next = AcquireFont(face, size, bold, italic, underline);
  ReleaseFont(font_);
  font_ = next;
  str::assign(&face_, face);
  size_ = size;
  bold_ = bold;
  italic_ = italic;
  underline_ = underline;
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font_ ? font_ : GetStockObject(DEFAULT_GUI_FONT));
  TEXTMETRICA m;
  GetTextMetricsA(dc, &m);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  // At least 1, because VisibleRows and RowAt divide by it. A font 13 high without external
  // leading gives rows of 13, or of 18 in a hierarchical list, where the plus and minus boxes need
  // room.
  rowHeight_ = std::max<int32_t>(1, m.tmHeight + m.tmExternalLeading);
  if (looks_.hierarchical) rowHeight_ = std::max(rowHeight_, kListMinHierarchicalRow);
  scrollDirty_ = true;
  Dirty();
}

void ListPane::SetBounds(const Rect16& r, bool redraw) {
  CustomPane::SetBounds(r, redraw);
  // The bars are placed with the present widths first. If the control then answers Resized with
  // new widths, SetColumns lays them out again.
  LayOutBars();
  events_->Resized();
}

// The ring stays while the list's own editor has the focus.
bool ListPane::RingShown() const {
  return looks_.useFocusRing && (FocusPane() == this || (editor_ && FocusPane() == editor_));
}

void ListPane::SetUseFocusRing(bool on) {
  looks_.useFocusRing = on;
  Dirty();
}

// The focus ring comes and goes with the focus.
void ListPane::FocusGained() {
  CustomPane::FocusGained();
  if (looks_.useFocusRing) Dirty();
  PaneInUse use(this);
  events_->GotFocus();
}

void ListPane::FocusLost() {
  if (looks_.useFocusRing) Dirty();
  PaneInUse use(this);
  events_->LostFocus();
}

// Rows.

int32_t ListPane::AddRow(RuntimeString* text, uint16_t kind) {
  int32_t at;
  uint16_t depth = 0;
  // SetExpanded sets addingAt_ while its ExpandRow handler runs, so rows added by that handler
  // become the folder's children, one level deeper. Outside an expansion it is -1 and the row goes
  // to the end at depth 0.
  if (addingAt_ >= 0) {
    // The handler may have removed rows since the last child was added, so the place is brought
    // back inside the list.
    at = std::min(addingAt_, rows_.Count());
    depth = addingDepth_;
    addingAt_ = at + 1;
    rows_.Insert(at, text, kind, depth);
    // Selected rows below the new one move down with it. A row appended at the end moves none, so
    // the other branch has no such step.
    selection_.RowsInserted(at, 1);
  } else {
    at = rows_.Count();
    rows_.Insert(at, text, kind, depth);
  }
  scrollDirty_ = true;
  // A row below the view changes nothing on screen but the bar's range, so only the maximum is
  // passed on. The extra 1 takes in a row that shows partly at the bottom. If a repaint is already
  // due, UpdateScrollBar sets the range then.
  if (at < top_ + VisibleRows() + 1) Dirty();
  else if (!dirty_) vertical_->SetMaximum(std::max(0, rows_.Count() - VisibleRows()));
  return at;
}

void ListPane::InsertRow(int32_t row, RuntimeString* text) {
  rows_.Insert(row, text, kRowPlain, 0);
  selection_.RowsInserted(row, 1);
  // The held row numbers at or past the new row move down with their rows: an insertion at 3 moves
  // an edit on row 3 to 4 and leaves one on row 2. The markers -1 and -2 are below any row and
  // stay.
  if (addingAt_ >= row) ++addingAt_;
  if (anchor_ >= row) ++anchor_;
  if (editRow_ >= row) ++editRow_;
  if (pressedRow_ >= row) ++pressedRow_;
  scrollDirty_ = true;
  Dirty();
}

void ListPane::RemoveRow(int32_t row) {
  rows_.Remove(row);
  selection_.RowsRemoved(row, 1);
  // addingAt_ is the place after the last child, so it moves up only for a row removed before it.
  // Removing the row at that place leaves the next child's position as it was.
  if (addingAt_ > row) --addingAt_;
  if (anchor_ == row) anchor_ = -1;
  else if (anchor_ > row) --anchor_;
  // The marker is -2 and not -1 because the editor is still showing: CloseEditor must still run to
  // hide it, and finding no valid row it stores no text and fires no CellAction.
  if (editRow_ == row) editRow_ = -2;  // the edited row went: its edit is dropped
  else if (editRow_ > row) --editRow_;
  if (pressedRow_ == row) pressedRow_ = -1;
  else if (pressedRow_ > row) --pressedRow_;
  scrollDirty_ = true;
  Dirty();
}

void ListPane::RemoveAll() {
  rows_.Clear();
  selection_.Clear();
  anchor_ = -1;
  top_ = 0;
  // A handler that empties the list during an expansion goes on adding from row 0.
  if (addingAt_ >= 0) addingAt_ = 0;
  if (editRow_ >= 0) editRow_ = -2;
  pressedRow_ = -1;
  scrollDirty_ = true;
  Dirty();
}

void ListPane::RowChanged(int32_t row) {
  // The test includes the row after the last whole one, which may show partly at the bottom.
  if (row >= top_ && row <= top_ + VisibleRows()) Dirty();
}

void ListPane::SetSource(RuntimeObject* source) {
  source_ = source;
  Dirty();
}

RuntimeString* ListPane::CellText(int32_t row, int32_t column) const {
  // A text of the cell's own wins over the source. It gets a reference here, so the caller has one
  // to release whichever way the text came.
  if (RuntimeString* own = rows_.Text(row, column)) {
    str::retain(own);
    return own;
  }
  if (!source_) return nullptr;
  RuntimeObject* tuple = bind::GetRow(source_, row + 1);
  if (!tuple) return nullptr;
  // A column past the source's fields is an empty cell. The row object is released right after, as
  // only the string is handed on.
  RuntimeString* s = column < bind::FieldCount(tuple, 1) ? bind::GetIndString(tuple, column + 1) : nullptr;
  ReleaseObject(tuple);
  return s;
}

int32_t ListPane::CellTypeOf(int32_t row, int32_t column) const {
  // A row outside the list, or a cell without a record, falls back to its column's type; a column
  // outside the table, or a missing table, gives 0.
  const ListCell* c = rows_.Valid(row) ? rows_.At(row).Find(column) : nullptr;
  if (c && c->type != kCellInherit) return c->type;
  return column >= 0 && column < kListColumns && columnTypes ? columnTypes[column] : 0;
}

// Columns and headings.

void ListPane::SetColumns(int32_t count, const int16_t* widths) {
  columnCount_ = std::max(1, std::min(count, kListColumns));
  // widths must point to kListColumns entries whatever count is, because the whole array is
  // copied.
  std::copy(widths, widths + kListColumns, widths_);
  LayOutBars();
}

void ListPane::SetHeading(int32_t column, RuntimeString* text) {
  str::assign(&headings_[column], text);
  if (looks_.hasHeading) Dirty();
}

bool ListPane::SortBy(int32_t column) {
  PaneInUse use(this);
  // The heading is marked before the event, and stays marked when the handler does the sorting
  // itself or when column is out of range and no sort follows.
  headingIndex_ = column;
  Dirty();
  bool handled = false;
  if (!events_->SortColumn(column, &handled) || !Live()) return false;
  // A bound list shows its rows in the source's order.
  if (handled || source_ || column < 0 || column >= kListColumns || rows_.Count() < 2) return true;
  // order[i] is the old number of the row that ends up at i.
  std::vector<int32_t> order = SortOrder(rows_, column);
  // The selection goes with its rows.
  std::vector<uint8_t> was(size_t(rows_.Count()), 0);
  // The selected rows are noted by their old numbers before Permute changes them. With order {1,
  // 0} and row 0 selected, the loop below finds was[0] at i = 1 and selects row 1.
  for (const Selection::Range& r : selection_.Ranges()) std::fill(was.begin() + r.first, was.begin() + r.first + r.count, 1);
  rows_.Permute(order);
  selection_.Clear();
  for (size_t i = 0; i < order.size(); ++i) {
    if (was[size_t(order[i])]) selection_.Add(int32_t(i), int32_t(i));
  }
  // The old anchor number would now name a different row.
  anchor_ = -1;
  Dirty();
  return true;
}

// Selection.

void ListPane::AddSelectionReceiver(RuntimeObject* receiver) {
  if (!receiver) return;
  RetainObject(receiver);
  selectionReceivers_.push_back(receiver);
}

void ListPane::RemoveSelectionReceiver(RuntimeObject* receiver) {
  for (size_t i = 0; i < selectionReceivers_.size(); ++i) {
    if (selectionReceivers_[i] != receiver) continue;
    // Erased before the reference is released, so code run by the release no longer finds the
    // receiver in the list. One entry goes per call: a receiver added twice is told twice and must
    // be removed twice.
    selectionReceivers_.erase(selectionReceivers_.begin() + long(i));
    ReleaseObject(receiver);
    return;
  }
}

// Each receiver the list holds as the notification starts, kept alive for
// its call; one that an earlier call removed is skipped.
bool ListPane::NotifyReceivers(bool changed) {
  if (selectionReceivers_.empty()) return Live();
  std::vector<RuntimeObject*> now = selectionReceivers_;
  for (RuntimeObject* r : now) RetainObject(r);
  for (RuntimeObject* r : now) {
    if (!Live()) break;
    if (std::find(selectionReceivers_.begin(), selectionReceivers_.end(), r) == selectionReceivers_.end()) continue;
    if (changed) bind::SelectionChanged(r);
    else bind::SelectionChanging(r);
  }
  // The references taken above are dropped for the whole copy, including receivers not reached
  // because the window closed.
  for (RuntimeObject* r : now) ReleaseObject(r);
  return Live();
}

bool ListPane::ApplySelection(const Selection& next, int32_t anchor) {
  // An equal selection fires no event and causes no repaint, which is why dragging within one row
  // is quiet. The anchor is still updated.
  if (next == selection_) {
    anchor_ = anchor;
    return true;
  }
  PaneInUse use(this);
  if (!NotifyReceivers(false)) return false;
  // A receiver may have changed the rows: only rows still there are selected.
  selection_.Clear();
  for (const Selection::Range& r : next.Ranges()) {
    // If a range covers rows 3 to 6 and a receiver has cut the list to 5 rows, rows 3 and 4 are
    // selected; a range wholly past the end is dropped.
    int32_t last = std::min(r.first + r.count, rows_.Count()) - 1;
    if (last >= r.first) selection_.Add(r.first, last);
  }
  anchor_ = rows_.Valid(anchor) ? anchor : -1;
  Dirty();
  return SelectionChanged();
}

bool ListPane::SelectionChanged() {
  // A Change handler that sets the selection comes back here. The flag keeps it from firing Change
  // inside itself without end, while the receivers are still told of the inner change.
  if (!inChange_) {
    inChange_ = true;
    bool live = events_->Change();
    inChange_ = false;
    if (!live || !Live()) return false;
  }
  return NotifyReceivers(true);
}

bool ListPane::SetListIndex(int32_t row) {
  Selection next;
  if (!rows_.Valid(row)) return ApplySelection(next, -1);
  next.SelectOnly(row);
  // Scrolling comes before the events, because afterwards the number might belong to another row
  // or to none.
  ScrollIntoView(row);
  return ApplySelection(next, row);
}

bool ListPane::SetSelected(int32_t row, bool on) {
  Selection next = selection_;
  if (on) {
    // In a single-selection list the new row replaces the old selection. Turning a row off leaves
    // other selected rows alone, and in both cases the anchor stays.
    if (!looks_.multiple) next.Clear();
    next.Add(row, row);
  } else {
    next.Remove(row);
  }
  return ApplySelection(next, anchor_);
}

// Hierarchy.

bool ListPane::SetExpanded(int32_t row, bool on) {
  PaneInUse use(this);
  // Copied out, because the events below may change the row list and leave a reference dangling. A
  // plain row, or a folder already in the wanted state, matches neither branch and answers true.
  uint16_t kind = rows_.At(row).kind;
  if (on && kind == kRowCollapsed) {
    rows_.At(row).kind = kRowExpanded;
    Dirty();
    // Children added by ExpandRow go after the folder, each after the last;
    // an expansion inside ExpandRow continues the outer one afterwards.
    int32_t outerAt = addingAt_;
    uint16_t outerDepth = addingDepth_;
    int32_t at = row + 1;
    addingAt_ = at;
    addingDepth_ = uint16_t(rows_.At(row).depth + 1);
    bool live = events_->ExpandRow(row);
    // AddRow moves addingAt_ on by one for each child. A folder at row 2 starts at 3, and after
    // three children addingAt_ is 6, so added is 3. It can be negative when the handler removed
    // rows.
    int32_t added = addingAt_ - at;
    if (editRow_ > row) editRow_ += added;
    // An outer expansion adding below this folder must continue after the new children: with its
    // place at 6 and this folder at 5 adding 2 rows, it goes on at 8. Without an outer one, -1
    // ends the adding.
    addingAt_ = outerAt >= 0 ? (outerAt > row ? outerAt + std::max(0, added) : outerAt) : -1;
    addingDepth_ = outerDepth;
    scrollDirty_ = true;
    Dirty();
    return live && Live();
  }
  if (!on && kind == kRowExpanded) {
    if (!events_->CollapseRow(row) || !Live()) return false;
    // The handler may have moved or removed the folder.
    if (!rows_.Valid(row) || rows_.At(row).kind != kRowExpanded) return true;
    int32_t n = rows_.ChildCount(row);
    // The removal is tried on a copy first. If the copy holds fewer rows, some children were
    // selected, and the receivers must hear of the change before it happens.
    Selection next = selection_;
    next.RowsRemoved(row + 1, n);
    bool selectionGoes = next.Count() != selection_.Count();
    if (selectionGoes) {
      if (!NotifyReceivers(false)) return false;
      // The receivers may have changed the rows as well, so the folder is checked and its children
      // counted again before anything is removed.
      if (!rows_.Valid(row) || rows_.At(row).kind != kRowExpanded) return true;
      n = rows_.ChildCount(row);
    }
    rows_.At(row).kind = kRowCollapsed;
    rows_.RemoveRange(row + 1, n);
    selection_.RowsRemoved(row + 1, n);
    // With a folder at 2 and three children, an edit on row 7 moves to 4, while one on row 4 goes
    // with the children. The anchor follows the same rule.
    if (editRow_ > row + n) editRow_ -= n;
    else if (editRow_ > row) editRow_ = -2;
    if (anchor_ > row + n) anchor_ -= n;
    else if (anchor_ > row) anchor_ = -1;
    scrollDirty_ = true;
    // Clamps the first row to the shorter list. scrollDirty_ is already set, so the bar gets its
    // position together with its new range at the next drawing.
    ScrollTo(top_);
    Dirty();
    if (selectionGoes) return SelectionChanged();
  }
  return true;
}

// Scrolling.

int32_t ListPane::VisibleRows() const {
  // Counts whole rows: an area 100 high with rows of 16 gives 6, and 4 pixels of a seventh row
  // show. At least 1, so paging moves even in a very low list.
  return std::max(1, (RowsBottom() - Bounds().top - HeadingHeight()) / rowHeight_);
}

void ListPane::ScrollTo(int32_t row) {
  // The last possible first row leaves the view full: 50 rows with 10 visible give 40. Callers may
  // pass a row out of range, as KeyDown does with Count(), and rely on this clamp.
  int32_t last = std::max(0, rows_.Count() - VisibleRows());
  int32_t next = std::max(0, std::min(row, last));
  if (next == top_) return;
  top_ = next;
  if (!scrollDirty_) vertical_->SetValue(top_);  // the range is right: only the thumb moves
  Dirty();
}

void ListPane::ScrollIntoView(int32_t row) {
  // Moves no further than needed. With 10 rows visible, a row 25 below the view makes 16 the first
  // row, so that 25 is the last whole one.
  if (row < top_) ScrollTo(row);
  else if (row >= top_ + VisibleRows()) ScrollTo(row - VisibleRows() + 1);
}

void ListPane::SetScrollX(int32_t x) {
  int32_t next = std::max(0, std::min(x, maxScrollX_));
  // Told even when the shift stays the same, because LayOutBars may just have given the bar a new
  // maximum.
  if (horizontalShown_) horizontal_->SetValue(next);
  if (next == scrollX_) return;
  scrollX_ = next;
  Dirty();
}

void ListPane::LayOutBars() {
  int32_t total = 0;
  for (int32_t i = 0; i < columnCount_; ++i) total += widths_[i];
  int32_t area = WidthForColumns();
  // Columns of 120, 100 and 80 in an area of 260 give 40, so the bar shows. With a total of 260 or
  // less it is 0 and the bar hides.
  maxScrollX_ = std::max(0, total - area);
  bool show = maxScrollX_ > 0;
  const Rect16& b = Bounds();
  if (show != horizontalShown_) {
    horizontalShown_ = show;
    horizontal_->SetShownByContainer(show);
  }
  vertical_->SetBounds(VerticalBarBounds(b, show), true);
  if (show) {
    horizontal_->SetBounds(HorizontalBarBounds(b), true);
    horizontal_->pageStep = std::max(1, area);
    horizontal_->SetMaximum(maxScrollX_);
  }
  // Clamps the old shift to the new range: when the maximum falls from 120 to 40, a shift of 100
  // becomes 40, and it becomes 0 when the columns fit.
  SetScrollX(scrollX_);
  // The horizontal bar takes height from the rows when it shows, so the vertical range must be
  // worked out again.
  scrollDirty_ = true;
  Dirty();
}

bool ListPane::MouseWheel(int, int, int delta, int) {
  if (!Enabled()) return false;
  if (wheelRest_ != 0 && (wheelRest_ > 0) != (delta > 0)) wheelRest_ = 0;  // turned back: start again
  wheelRest_ += delta;
  // Division rounds toward zero, so the rest keeps its sign. Three moves of 50 add up to 150,
  // which gives one notch of 120 and leaves 30.
  int32_t notches = wheelRest_ / WHEEL_DELTA;
  wheelRest_ -= notches * WHEEL_DELTA;
  if (notches == 0) return true;
  // Stands if the system's setting cannot be read.
  UINT lines = 3;
  SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
  int32_t step = lines == WHEEL_PAGESCROLL ? VisibleRows() : int32_t(std::min<UINT>(lines, 1000));
  // A positive delta is the wheel turned away from the user and moves toward the first row, hence
  // the subtraction.
  ScrollTo(top_ - notches * step);
  return true;
}

void ListPane::UpdateScrollBar() {
  scrollDirty_ = false;
  int32_t visible = VisibleRows();
  int32_t last = std::max(0, rows_.Count() - visible);
  // Rows may have been removed, or the view may have grown, since the last drawing. The new
  // maximum goes to the bar before the value, so the value falls within the range.
  if (top_ > last) top_ = last;
  vertical_->pageStep = visible;
  vertical_->SetMaximum(last);
  vertical_->SetValue(top_);
}

// Hit testing.

int32_t ListPane::RowTop(int32_t row) const { return Bounds().top + HeadingHeight() + (row - top_) * rowHeight_; }

int32_t ListPane::RowAt(int y) const {
  int32_t local = y - Bounds().top - HeadingHeight();
  // Tested before dividing: just above the rows, -5 / 16 is 0 and would hit the first row.
  if (local < 0 || y >= RowsBottom()) return -1;
  int32_t row = top_ + local / rowHeight_;
  return rows_.Valid(row) ? row : -1;
}

int32_t ListPane::ColumnLeft(int32_t column) const {
  // Columns move left as the shift grows. A column number past the last gives the right edge of
  // the last column.
  int32_t x = Bounds().left - scrollX_;
  for (int32_t i = 0; i < column && i < columnCount_; ++i) x += widths_[i];
  return x;
}

int32_t ListPane::ColumnAt(int x) const {
  int32_t left = Bounds().left - scrollX_;
  for (int32_t i = 0; i < columnCount_; ++i) {
    // The right edge is excluded, so a pixel on the border belongs to the next column, and a
    // column of width 0 cannot be hit.
    if (x >= left && x < left + widths_[i]) return i;
    left += widths_[i];
  }
  return -1;
}

int32_t ListPane::TextLeft(int32_t row) const {
  // The row must exist. At depth 2 the indent is 2 * 12 + 20 = 44, and a picture makes it 64; a
  // list without hierarchy starts at 4.
  int32_t indent = looks_.hierarchical ? rows_.At(row).depth * kListIndentPerDepth + kListFolderIndent
                                       : kListPlainIndent;
  const ListCell* c = rows_.At(row).Find(0);
  if (c && c->picture) indent += kListPictureShift;
  return ColumnLeft(0) + indent;
}

// Drawing.

void ListPane::Draw(HDC dc) {
  // Cleared at the start, so a change made while drawing asks for another paint.
  dirty_ = false;
  // Comes before the editor is placed and the rows are drawn, as it may lower top_, which both
  // depend on.
  if (scrollDirty_) UpdateScrollBar();
  if (editRow_ != -1) PlaceEditor();
  const Rect16& b = Bounds();
  int32_t right = b.right - kListScrollBarWidth;
  int32_t bottom = RowsBottom();
  UINT oldAlign = SetTextAlign(dc, TA_TOP | TA_LEFT);
  int oldMode = SetBkMode(dc, TRANSPARENT);
  HGDIOBJ oldFont = SelectObject(dc, font_ ? font_ : GetStockObject(DEFAULT_GUI_FONT));
  HRGN clip = CreateRectRgn(0, 0, 0, 0);
  // ClipTo replaces the context's clip region for each cell, so the one present at the start is
  // kept and put back after the rows. The region passed in must already exist, hence the empty one
  // above.
  bool hadClip = GetClipRgn(dc, clip) == 1;
  Fill(dc, b.left, b.top, right, bottom, GetSysColor(COLOR_WINDOW));
  if (horizontalShown_) Fill(dc, right, bottom, b.right, b.bottom, GetSysColor(COLOR_BTNFACE));  // where the bars meet
  if (looks_.hasHeading) DrawHeading(dc);
  for (int32_t row = top_, y = b.top + HeadingHeight(); row < rows_.Count() && y < bottom; ++row, y += rowHeight_) {
    DrawRow(dc, row, y);
  }
  SelectClipRgn(dc, hadClip ? clip : nullptr);
  DeleteObject(clip);
  if (RingShown()) {
    RECT ring = {b.left, b.top, right, bottom};
    DrawFocusRect(dc, &ring);
  }
  SelectObject(dc, oldFont);
  SetBkMode(dc, oldMode);
  SetTextAlign(dc, oldAlign);
}

void ListPane::DrawHeading(HDC dc) {
  const Rect16& b = Bounds();
  int32_t right = b.right - kListScrollBarWidth;
  Fill(dc, b.left, b.top, right, b.top + HeadingHeight(), GetSysColor(COLOR_BTNFACE));
  SetTextColor(dc, Enabled() ? GetSysColor(COLOR_BTNTEXT) : kDisabledText);
  for (int32_t c = 0; c < columnCount_; ++c) {
    int32_t left = ColumnLeft(c);
    RECT r = {left, b.top, std::min(left + widths_[c], right), b.top + HeadingHeight()};
    // A column of width 0 or wholly to the right of the area has nothing to draw.
    if (r.right <= r.left) continue;
    DrawEdge(dc, &r, c == headingIndex_ ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    // The text is kept 2 pixels inside the edge just drawn. The clip is lifted afterwards, or it
    // would cut off the next column's edge.
    ClipTo(dc, b, r.left + 2, r.top, r.right - 2, r.bottom);
    TextOutA(dc, left + kListPlainIndent, b.top + 2, str::text(headings_[c]), str::length(headings_[c]));
    SelectClipRgn(dc, nullptr);
  }
}

void ListPane::DrawFolderBox(HDC dc, int32_t row, int32_t top) {
  // At depth 0 the box covers pixels 9 to 17 from the column's left. MouseDown takes 8 to 19 as a
  // hit, so the two calculations must change together.
  int32_t left = ColumnLeft(0) + rows_.At(row).depth * kListIndentPerDepth + kListFolderIndent - 12 + 1;
  int32_t y = top + (rowHeight_ - 9) / 2;
  HBRUSH frame = CreateSolidBrush(kFolderFrame);
  RECT box = {left, y, left + 9, y + 9};
  FrameRect(dc, &box, frame);
  DeleteObject(frame);
  Fill(dc, left + 1, y + 1, left + 8, y + 8, GetSysColor(COLOR_WINDOW));
  Fill(dc, left + 2, y + 4, left + 7, y + 5, RGB(0, 0, 0));
  // The horizontal stroke alone is the minus of an open folder; this upright one turns it into a
  // plus.
  if (rows_.At(row).kind == kRowCollapsed) Fill(dc, left + 4, y + 2, left + 5, y + 7, RGB(0, 0, 0));
}

void ListPane::DrawRow(HDC dc, int32_t row, int32_t top) {
  const Rect16& b = Bounds();
  int32_t right = b.right - kListScrollBarWidth;
  // The last row may show only partly: it is cut at the rows' bottom so it does not paint over the
  // horizontal bar's strip.
  int32_t bottom = std::min<int32_t>(top + rowHeight_, RowsBottom());
  bool selected = selection_.Contains(row);
  COLORREF text = GetSysColor(COLOR_WINDOWTEXT);
  // A selected row is filled only in a plain list. A hierarchical one gets a focus rectangle
  // around it at the end instead.
  if (selected && !looks_.hierarchical) {
    Fill(dc, b.left, top, right, bottom, GetSysColor(COLOR_HIGHLIGHT));
    text = GetSysColor(COLOR_HIGHLIGHTTEXT);
  }
  if (!Enabled()) text = kDisabledText;
  SetTextColor(dc, text);
  const ListRow& r = rows_.At(row);
  // A bound row's fields are read once for all its cells.
  RuntimeObject* tuple = source_ ? bind::GetRow(source_, row + 1) : nullptr;
  int32_t fields = tuple ? bind::FieldCount(tuple, 1) : 0;
  for (int32_t c = 0; c < columnCount_; ++c) {
    int32_t left = ColumnLeft(c);
    int32_t cellRight = std::min(left + widths_[c], right);
    // Skips columns scrolled out to the left, beyond the right edge or of width 0.
    if (cellRight <= left || cellRight <= b.left) continue;
    ClipTo(dc, b, std::max<int32_t>(left, b.left), top, cellRight, bottom);
    if (row == editRow_ && c == editColumn_) continue;  // the editor shows it
    int32_t x = c == 0 ? TextLeft(row) : left + kListPlainIndent;
    if (c == 0 && looks_.hierarchical && r.kind != kRowPlain) DrawFolderBox(dc, row, top);
    const ListCell* cellRecord = r.Find(c);
    if (CellTypeOf(row, c) == kCellCheckBox) {
      int32_t boxLeft = c == 0 ? x : left + 2;
      RECT box = {boxLeft + 1, top + (rowHeight_ - 13) / 2, boxLeft + 14, top + (rowHeight_ - 13) / 2 + 13};
      DrawFrameControl(dc, &box, DFC_BUTTON,
                       DFCS_BUTTONCHECK | (cellRecord && cellRecord->check ? DFCS_CHECKED : 0) |
                           (Enabled() ? 0 : DFCS_INACTIVE));
      x = boxLeft + kListCheckBox + 2;
    }
    RuntimeString* text = cellRecord ? cellRecord->text : nullptr;
    // The cell's text is retained so that the one release below fits both sources. A column past
    // the source's fields stays without text.
    if (text) str::retain(text);
    else if (c < fields) text = bind::GetIndString(tuple, c + 1);
    if (!text) continue;
    HFONT styled = nullptr;
    if (cellRecord && cellRecord->style) {
      // The cell's style bits add to the list's font: 1 bold, 2 italic, 4 underline. A cell cannot
      // take away what the list has.
      styled = AcquireFont(face_, size_, bold_ || (cellRecord->style & 1), italic_ || (cellRecord->style & 2),
                           underline_ || (cellRecord->style & 4));
      if (styled) SelectObject(dc, styled);
    }
    const char* s = str::text(text);
    int32_t n = str::length(text);
    int32_t alignment = cellRecord ? cellRecord->alignment : 0;
    int32_t offset = cellRecord ? cellRecord->alignmentOffset : 0;
    // The column's offset counts only when the cell has neither an alignment nor an offset of its
    // own; a cell with its own alignment ignores both column values.
    if (alignment == 0 && columnAlignments) {
      alignment = columnAlignments[c];
      if (offset == 0 && columnAlignmentOffsets) offset = columnAlignmentOffsets[c];
    }
    if (alignment == 2 || alignment == 3) {
      SIZE extent = {};
      GetTextExtentPoint32A(dc, s, n, &extent);
      int32_t width = cellRight - x - kListPlainIndent;
      // 2 centres and 3 aligns right: with 100 pixels of room and a text 40 wide they add 30 and
      // 60. A text wider than the room moves left and the clip cuts it.
      x += alignment == 2 ? (width - extent.cx) / 2 : width - extent.cx;
    }
    x += offset;
    TextOutA(dc, x, top + std::max(0, (rowHeight_ - (bottom - top)) / 2), s, n);
    str::release(text);
    if (styled) {
      // The list's font goes back into the context before the styled one is released, since a font
      // must not be deleted while it is selected.
      SelectObject(dc, font_ ? font_ : GetStockObject(DEFAULT_GUI_FONT));
      ReleaseFont(styled);
    }
  }
  if (tuple) ReleaseObject(tuple);
  SelectClipRgn(dc, nullptr);
  // Inverting a pixel twice restores it, so where the row's rectangle overlapped the ring, both
  // lines would vanish.
  if (selected && looks_.hierarchical) {
    // Both rectangles are drawn by inverting: the row's stays inside the ring.
    if (RingShown()) ClipTo(dc, b, b.left + 1, b.top + 1, right - 1, RowsBottom() - 1);
    RECT focus = {TextLeft(row) - 2, top, right, bottom};
    DrawFocusRect(dc, &focus);
    SelectClipRgn(dc, nullptr);
  }
}

// The mouse.

bool ListPane::MouseDown(int x, int y, int modifiers) {
  if (CustomPane::MouseDown(x, y, modifiers)) return true;  // the scroll bar
  if (!Enabled()) return true;
  PaneInUse use(this);
  if (AcceptsFocus() && FocusPane() != this) {
    // Taking the focus closes an open editor through its LostFocus, which stores the text and
    // fires CellAction. The row under the pointer is looked up only after this, when the rows have
    // settled.
    SetFocusPane(this);
    if (!Live()) return true;
  }
  if (looks_.hasHeading && y < Bounds().top + HeadingHeight()) {
    int32_t column = ColumnAt(x);
    if (column >= 0) SortBy(column);
    return true;
  }
  if (x >= Bounds().right - kListScrollBarWidth) return true;
  int32_t row = RowAt(y);
  if (row < 0) {
    // A press below the last row clears the selection.
    ApplySelection(Selection(), -1);
    return true;
  }
  int32_t column = ColumnAt(x);
  // This reference is used no later than the call of SetExpanded, which takes its values by copy.
  // After an event the row number is checked again instead.
  const ListRow& r = rows_.At(row);
  if (looks_.hierarchical && r.kind != kRowPlain && column == 0) {
    int32_t boxRight = ColumnLeft(0) + r.depth * kListIndentPerDepth + kListFolderIndent;
    if (x >= boxRight - 12 && x < boxRight) {
      SetExpanded(row, r.kind == kRowCollapsed);
      return true;
    }
  }
  if (column >= 0 && CellTypeOf(row, column) == kCellEditable) {
    // Pressing an editable cell clears the selection and opens the editor. The selection's
    // handlers may remove rows, so the row is checked before it is used.
    if (!ApplySelection(Selection(), -1) || !rows_.Valid(row)) return true;
    OpenEditor(row, column);
    return true;
  }
  if (column >= 0 && CellTypeOf(row, column) == kCellCheckBox) {
    // The same left edge as in DrawRow, so the sensitive area matches the box drawn. A press
    // elsewhere in the cell goes on to select the row.
    int32_t boxLeft = column == 0 ? TextLeft(row) : ColumnLeft(column) + 2;
    if (x >= boxLeft && x < boxLeft + kListCheckBox) {
      // Drawing only looks for a cell's record, but a check needs one to be stored in, hence Make.
      // Ticking the box leaves the selection as it is.
      ListCell& c = rows_.At(row).Make(column);
      c.check = uint8_t(1 - (c.check ? 1 : 0));
      RowChanged(row);
      events_->CellAction(row, column);
      return true;
    }
  }
  bool shift = (modifiers & kModShift) != 0;
  if (looks_.enableDrag && !shift && !selection_.Contains(row)) {
    Selection only;
    only.SelectOnly(row);
    if (!ApplySelection(only, row) || !rows_.Valid(row)) return true;
  }
  // A second click counts as a double click only on the same row: a drag list
  // has just selected any row it was pressed on.
  LONG now = CurrentMessage().time;
  if (selection_.Contains(row) && lastClickModifiers_ == modifiers &&
      DWORD(now - lastClickTime_) <= GetDoubleClickTime() && lastClickRow_ == row) {
    // Forgotten, so a third quick click starts a new count instead of being a second double click.
    lastClickRow_ = -1;
    events_->DoubleClick();
    return true;
  }
  lastClickTime_ = now;
  lastClickModifiers_ = modifiers;
  lastClickRow_ = row;
  Selection next = selection_;
  int32_t anchor = row;
  if (looks_.multiple && shift) {
    // With row 2 alone selected, a shift press on 5 selects 2 to 5 and keeps 2 as the anchor.
    // Another on 8 finds four rows selected, uses the anchor and reaches 2 to 8.
    anchor = next.Count() == 1 ? next.First() : anchor_;
    if (!rows_.Valid(anchor)) anchor = row;
    next.Add(anchor, row);
  } else {
    next.SelectOnly(row);
  }
  if (!ApplySelection(next, anchor)) return true;
  // Only after the events: when they closed the window, no capture is taken and no drag begins.
  SetCapturePane(this);
  dragging_ = true;
  pressedRow_ = looks_.enableDrag && !shift && rows_.Valid(row) ? row : -1;
  pressX_ = x;
  pressY_ = y;
  return true;
}

// The pointer left the system's drag rectangle around the press: the row is
// dragged instead of the selection extended. The drag's own loop takes the
// button's release, so the list lets the mouse go first.
void ListPane::DragPressedRow(int x, int y) {
  if (std::abs(x - pressX_) <= GetSystemMetrics(SM_CXDRAG) && std::abs(y - pressY_) <= GetSystemMetrics(SM_CYDRAG)) {
    return;
  }
  int32_t row = pressedRow_;
  // The press is forgotten before DragRow, so a move arriving during the drag cannot start a
  // second one.
  pressedRow_ = -1;
  dragging_ = false;
  if (CapturePane() == this) SetCapturePane(nullptr);
  if (rows_.Valid(row)) events_->DragRow(row, Bounds().left, RowTop(row), WidthForColumns(), rowHeight_);
}

void ListPane::MouseDrag(int x, int y) {
  if (!dragging_ || rows_.Count() == 0) return;
  PaneInUse use(this);
  if (pressedRow_ >= 0) {
    DragPressedRow(x, y);
    return;
  }
  const Rect16& b = Bounds();
  int32_t row;
  if (y < b.top + HeadingHeight()) {
    // Each move above the rows scrolls by one row and takes the first row shown; below them the
    // last whole row in view is taken.
    ScrollTo(top_ - 1);
    row = top_;
  } else if (y >= RowsBottom()) {
    ScrollTo(top_ + 1);
    row = std::min(rows_.Count() - 1, top_ + VisibleRows() - 1);
  } else {
    row = RowAt(y);
    // Inside the area, RowAt answers -1 only past the last row, so the last row is taken.
    if (row < 0) row = rows_.Count() - 1;
  }
  Selection next;
  int32_t anchor = row;
  if (looks_.multiple && rows_.Valid(anchor_)) {
    anchor = anchor_;
    // The range is built from an empty selection at each move, so dragging back toward the anchor
    // shrinks it again.
    next.Add(anchor_, row);
  } else {
    next.SelectOnly(row);
  }
  ApplySelection(next, anchor);
}

void ListPane::MouseUp(int, int) {
  dragging_ = false;
  pressedRow_ = -1;
}

// The in-place editor.

bool ListPane::OpenEditor(int32_t row, int32_t column) {
  // Closing the earlier edit stores its text and fires CellAction, whose handler may remove the
  // row asked for. That is not a failure while the window lives, so the next line answers true.
  if (editRow_ != -1 && !CloseEditor()) return false;
  if (!rows_.Valid(row)) return true;
  ScrollIntoView(row);
  if (!editor_) {
    // Made inside the list, so a child window of it; PlaceEditor puts it
    // over the cell.
    const Rect16& b = Bounds();
    Rect16 r{b.top, b.left, int16_t(std::min<int32_t>(b.top + rowHeight_, b.bottom)),
             int16_t(std::min<int32_t>(b.left + 1, b.right))};
    editor_ = new EditPane(Window(), TabPanelIndex(), r, EditStylesFor(false, false, false), editorEvents_);
  }
  editRow_ = row;
  editColumn_ = column;
  // Forces PlaceEditor to set bounds and region anew, even if the cell is where the editor last
  // was.
  editorPlaced_ = false;
  PlaceEditor();
  editor_->SetFont({face_, bold_, italic_, underline_, int16_t(size_)});
  editor_->SetBackColor(looks_.hierarchical ? 0xEEEEEE : 0xFFFFFF);
  if (editor_->Handle()) SetWindowPos(editor_->Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  RuntimeString* text = CellText(row, column);
  editor_->SetText(text);
  str::release(text);
  int32_t end = editor_->TextLength();
  // Puts the caret after the text with nothing selected.
  editor_->SetSelection({end, end});
  editor_->SetVisible(true);
  Dirty();
  PaneInUse use(this);
  // The focus moves last, once the editor is placed, filled and visible, because the change of
  // focus runs handlers that may close the window.
  SetFocusPane(editor_);
  return Live();
}

// The editor is moved with its cell and clipped to the rows' area by a window
// region; out of view it is clipped away whole. It is never hidden while open:
// hiding would take its focus, and so end the edit.
void ListPane::PlaceEditor() {
  if (!editor_ || !editor_->Handle()) return;
  const Rect16& b = Bounds();
  RECT area = {b.left, b.top + HeadingHeight(), b.right - kListScrollBarWidth, RowsBottom()};
  // When the cell is out of view the editor keeps its old place, and only its region becomes
  // empty.
  RECT cell = editorPlace_;
  RECT shown = {};
  // Only a row near the shown ones can reach the area: its top is computed
  // without overflow.
  if (rows_.Valid(editRow_) && editColumn_ < columnCount_ && editRow_ >= top_ - 1 &&
      editRow_ <= top_ + VisibleRows() + 1) {
    int32_t left = editColumn_ == 0 ? TextLeft(editRow_) : ColumnLeft(editColumn_) + kListPlainIndent - 2;
    int32_t right = std::max(ColumnLeft(editColumn_) + widths_[editColumn_], left + 1);
    int32_t top = RowTop(editRow_);
    RECT at = {Short(left), Short(top), Short(right), Short(top + rowHeight_)};
    if (IntersectRect(&shown, &at, &area)) {
      cell = at;
      // A window region counts from the window's own corner: a cell that begins 6 pixels above the
      // rows' area gets a region starting at 6.
      OffsetRect(&shown, -cell.left, -cell.top);
    } else {
      shown = {};
    }
  }
  // Called at every Dirty and Draw, so an unchanged place must end here without touching the
  // window.
  if (editorPlaced_ && EqualRect(&cell, &editorPlace_) && EqualRect(&shown, &editorShown_)) return;
  bool moved = !editorPlaced_ || !EqualRect(&cell, &editorPlace_);
  editorPlaced_ = true;
  editorPlace_ = cell;
  editorShown_ = shown;
  // An editor first placed out of view still has the empty rectangle as its place, which is not
  // passed on as bounds.
  if (moved && cell.right > cell.left) {
    editor_->SetBounds(Rect16{int16_t(cell.top), int16_t(cell.left), int16_t(cell.bottom), int16_t(cell.right)}, true);
  }
  bool whole = shown.left == 0 && shown.top == 0 && shown.right == cell.right - cell.left &&
               shown.bottom == cell.bottom - cell.top;
  // A null region shows the whole window. The system owns a region once it is set, so it is not
  // deleted here.
  SetWindowRgn(editor_->Handle(), whole ? nullptr : CreateRectRgn(shown.left, shown.top, shown.right, shown.bottom),
               TRUE);
}

bool ListPane::CloseEditor() {
  if (editRow_ == -1 || !editor_) return Live();
  int32_t row = editRow_, column = editColumn_;
  // Cleared before the focus moves: losing it makes the editor call CloseEditor again, which then
  // returns at the first line, so the text is stored and CellAction fired once.
  editRow_ = editColumn_ = -1;
  RuntimeString* text = editor_->GetText();
  if (FocusPane() == editor_) SetFocusPane(nullptr);
  editor_->SetVisible(false);
  Dirty();
  bool live = Live();
  // An edit whose row was removed has -2 here and is dropped. In each case the text read above is
  // released at the end.
  if (live && rows_.Valid(row)) {
    rows_.SetText(row, column, text);
    PaneInUse use(this);
    live = events_->CellAction(row, column) && Live();
  }
  str::release(text);
  return live;
}

// Keys.

bool ListPane::KeyDown(int keyCode, int, int modifiers) {
  PaneInUse use(this);
  bool consumed = false;
  // The application sees the key first. If its handler closed the window, true is answered so that
  // nothing more is done with the key.
  if (!events_->KeyDown(keyCode, &consumed) || !Live()) return true;
  if (consumed) return true;
  switch (keyCode) {
    // The four scrolling keys move the view and leave the selection alone; ScrollTo clamps what
    // they ask for.
    case 1: ScrollTo(0); return true;
    case 4: ScrollTo(rows_.Count()); return true;
    case 11: ScrollTo(top_ - VisibleRows()); return true;
    case 12: ScrollTo(top_ + VisibleRows()); return true;
    case 30: case 31: {
      if (rows_.Count() == 0) return false;
      bool up = keyCode == 30;
      int32_t count = selection_.Count();
      Selection next = selection_;
      int32_t target;
      if (looks_.multiple && (modifiers & kModShift) && count > 0) {
        // With rows 3 to 6 selected, Shift and down adds 7 and Shift and up adds 2. At either end
        // of the list the key changes nothing.
        target = up ? next.First() - 1 : next.Last() + 1;
        if (!rows_.Valid(target)) return false;
        next.Add(target, target);
      } else if (count > 1) {
        // Without Shift, several selected rows shrink to one: of 3 to 6, up keeps 3 and down keeps
        // 6.
        target = up ? next.First() : next.Last();
        next.SelectOnly(target);
      } else if (count == 1) {
        target = next.First() + (up ? -1 : 1);
        if (!rows_.Valid(target)) return false;
        next.SelectOnly(target);
      } else {
        // With nothing selected, either arrow selects the first row.
        target = 0;
        next.SelectOnly(0);
      }
      // As in SetListIndex, the view moves before the events can change the rows. The target also
      // becomes the anchor for a later Shift press.
      ScrollIntoView(target);
      ApplySelection(next, target);
      return false;
    }
    default: return false;
  }
}

}  // namespace ui
}  // namespace vx
