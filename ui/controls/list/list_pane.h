// The Listbox's pane: a runtime-drawn list with its own scroll bars (the
// horizontal one while the columns are wider than the list), an optional
// heading row, hierarchical rows with plus and minus boxes, check
// box cells, the selection and its keys. Events go to a ListEvents.
#pragma once
#include <windows.h>

#include <cstdint>
#include <vector>

#include "ui/controls/control_relay.h"
#include "ui/controls/list/list_rows.h"
#include "ui/panes/pane.h"

namespace vx {
namespace ui {

class ScrollBarPane;
class EditPane;

// What the pane tells its control. Each answers false when the list's window
// closed meanwhile (the pane then does nothing more).
class ListEvents {
 public:
  virtual ~ListEvents() = default;
  virtual bool Change() = 0;
  virtual bool DoubleClick() = 0;
  virtual bool ExpandRow(int32_t row) = 0;
  virtual bool CollapseRow(int32_t row) = 0;
  // *handled: the handler answered true.
  virtual bool SortColumn(int32_t column, bool* handled) = 0;
  virtual bool CellAction(int32_t row, int32_t column) = 0;
  // A row of a list with EnableDrag is dragged: the row's rectangle in window
  // coordinates.
  virtual bool DragRow(int32_t row, int32_t left, int32_t top, int32_t width, int32_t height) = 0;
  virtual bool KeyDown(int32_t key, bool* consumed) = 0;
  virtual bool GotFocus() = 0;
  virtual bool LostFocus() = 0;
  virtual void EnableMenuItems() = 0;
  virtual bool MenuCommand(void* menuItem) = 0;
  // The pane is going.
  virtual void Closed() = 0;
  // The pane's bounds changed: the column widths follow the width rule.
  virtual void Resized() = 0;
};

struct ListLooks {
  bool hierarchical, hasHeading, useFocusRing;
  bool multiple;  // SelectionType 1
  bool enableDrag;
};

// Geometry constants of the drawing.
constexpr int32_t kListScrollBarWidth = 17;
constexpr int32_t kListIndentPerDepth = 12;
constexpr int32_t kListFolderIndent = 20;
constexpr int32_t kListPlainIndent = 4;
constexpr int32_t kListPictureShift = 20;
constexpr int32_t kListMinHierarchicalRow = 18;
constexpr int32_t kListCheckBox = 16;

class ListPane : public CustomPane {
 public:
  ListPane(WindowPane* window, int32_t tabPanelIndex, const Rect16& bounds, const ListLooks& looks, ListEvents* events);
  ~ListPane() override;

  // The pane's operations.
  void Draw(HDC dc) override;
  bool MouseDown(int x, int y, int modifiers) override;
  void MouseDrag(int x, int y) override;
  void MouseUp(int x, int y) override;
  bool KeyDown(int keyCode, int second, int modifiers) override;
  bool AcceptsFocus() const override { return Enabled(); }
  void FocusGained() override;
  void FocusLost() override;
  void SetBounds(const Rect16& r, bool redraw) override;
  bool MouseWheel(int x, int y, int delta, int modifiers) override;
  void EnableMenuItems() override { events_->EnableMenuItems(); }
  bool MenuCommand(void* menuItem) override { return events_->MenuCommand(menuItem); }

  void SetFont(RuntimeString* face, int32_t size, bool bold, bool italic, bool underline);
  void SetMultiple(bool on) { looks_.multiple = on; }
  void SetEnableDrag(bool on) { looks_.enableDrag = on; }
  void SetUseFocusRing(bool on);

  // Rows. The callers have checked the row numbers.
  RowList& Rows() { return rows_; }
  int32_t Count() const { return rows_.Count(); }
  // AddRow and AddFolder: appended at depth 0, or, while a folder expands,
  // after its children added so far. Returns the new row.
  int32_t AddRow(RuntimeString* text, uint16_t kind);
  void InsertRow(int32_t row, RuntimeString* text);
  void RemoveRow(int32_t row);
  void RemoveAll();
  // A row's or a cell's looks changed: redraw it.
  void RowChanged(int32_t row);
  void CellChecked(int32_t row, int32_t column) { RowChanged(row); }

  // A bound list's rows come from a data source (borrowed: the control holds
  // it): a cell reads the source's row (row + 1) and field (column + 1)
  // unless the application gave the cell a text of its own.
  void SetSource(RuntimeObject* source);
  // A cell's text (a new reference; nil for none).
  RuntimeString* CellText(int32_t row, int32_t column) const;

  // The effective type of a cell (its own, else the column's).
  int32_t CellTypeOf(int32_t row, int32_t column) const;
  uint8_t* columnTypes = nullptr;  // the control's 64 ColumnType bytes
  // The control's ColumnAlignment and ColumnAlignmentOffset: a cell whose own
  // alignment is 0 takes its column's.
  const uint8_t* columnAlignments = nullptr;
  const int16_t* columnAlignmentOffsets = nullptr;

  // Columns and headings.
  void SetColumns(int32_t count, const int16_t* widths);
  int32_t WidthForColumns() const { return Width() - kListScrollBarWidth; }
  RuntimeString* Heading(int32_t column) const { return headings_[column]; }
  void SetHeading(int32_t column, RuntimeString* text);
  int32_t HeadingIndex() const { return headingIndex_; }
  // Marks the heading and sorts by its column (SortColumn first). False when
  // the window closed.
  bool SortBy(int32_t column);

  // Selection.
  const Selection& Selected() const { return selection_; }
  int32_t ListIndex() const { return selection_.First(); }
  // -1 or a row outside the list clears the selection.
  bool SetListIndex(int32_t row);
  bool SetSelected(int32_t row, bool on);

  // The selection notification receivers, in the order of adding, with a
  // reference each: told selectionChanging before and selectionChanged after
  // every change of the selection.
  void AddSelectionReceiver(RuntimeObject* receiver);
  void RemoveSelectionReceiver(RuntimeObject* receiver);

  // Hierarchy. False when the window closed.
  bool SetExpanded(int32_t row, bool on);

  // Scrolling.
  int32_t ScrollTop() const { return top_; }
  void ScrollTo(int32_t row);
  int32_t ScrollX() const { return scrollX_; }
  // Clamped to 0..MaxScrollX(); the horizontal bar follows.
  void SetScrollX(int32_t x);
  // How far the columns reach past the area for them (0 when they fit).
  int32_t MaxScrollX() const { return maxScrollX_; }
  bool HorizontalBarShown() const { return horizontalShown_; }
  // The bottom edge (window coordinates) of the rows' area: above the
  // horizontal bar while it shows.
  int32_t RowsBottom() const { return Bounds().bottom - (horizontalShown_ ? kListScrollBarWidth : 0); }
  int32_t RowHeight() const { return rowHeight_; }
  int32_t VisibleRows() const;
  void ScrollIntoView(int32_t row);

  // Hit testing in window coordinates: the row (-1 below the rows or in the
  // heading) and the column (-1 right of the columns).
  int32_t RowAt(int y) const;
  int32_t ColumnAt(int x) const;
  // The left edge (window coordinates) of the text of column 0 of a row, and
  // of a column.
  int32_t TextLeft(int32_t row) const;
  int32_t ColumnLeft(int32_t column) const;
  int32_t RowTop(int32_t row) const;
  int32_t HeadingHeight() const { return looks_.hasHeading ? rowHeight_ + 4 : 0; }

  // The in-place editor of an editable cell: open over the cell with its
  // text; closing it (the focus leaves it, or Return) stores the text in the
  // cell and fires CellAction. The editor is made once and hidden between
  // uses. False when the window closed.
  bool OpenEditor(int32_t row, int32_t column);
  bool CloseEditor();
  int32_t EditRow() const { return editRow_; }
  EditPane* Editor() const { return editor_; }

 private:
  class ScrollRelay;
  class EditorEvents;
  // Makes next the selection when it differs: selectionChanging to the
  // receivers, the change, Change (unless already running) and
  // selectionChanged. False when the window closed.
  bool ApplySelection(const Selection& next, int32_t anchor);
  bool NotifyReceivers(bool changed);
  // After a change: Change (unless already running), then selectionChanged.
  bool SelectionChanged();
  void DragPressedRow(int x, int y);
  void UpdateScrollBar();
  // Shows or hides the horizontal bar by the columns' total width and places
  // both bars.
  void LayOutBars();
  // Keeps the open editor over its cell as rows and columns move.
  void PlaceEditor();
  bool RingShown() const;
  void DrawRow(HDC dc, int32_t row, int32_t top);
  void DrawHeading(HDC dc);
  void DrawFolderBox(HDC dc, int32_t row, int32_t top);
  bool Live() const;
  // Asks for one repaint, however many changes come before it.
  void Dirty();

  RowList rows_;
  Selection selection_;
  ListLooks looks_;
  ListEvents* events_;
  HFONT font_ = nullptr;
  int32_t rowHeight_ = 16;
  int32_t columnCount_ = 1;
  int16_t widths_[kListColumns] = {};
  RuntimeString* headings_[kListColumns] = {};
  int32_t headingIndex_ = -1;
  int32_t top_ = 0;
  int32_t scrollX_ = 0;
  int32_t anchor_ = -1;
  LONG lastClickTime_ = 0;
  int lastClickModifiers_ = -1;
  int32_t lastClickRow_ = -1;
  bool inChange_ = false;
  // While a folder expands: the row where its next child goes.
  int32_t addingAt_ = -1;
  uint16_t addingDepth_ = 0;
  ScrollBarPane* vertical_ = nullptr;
  ScrollRelay* scrollRelay_ = nullptr;
  ScrollBarPane* horizontal_ = nullptr;
  ScrollRelay* horizontalRelay_ = nullptr;
  bool horizontalShown_ = false;
  int32_t maxScrollX_ = 0;
  // Wheel units not yet turned into lines.
  int32_t wheelRest_ = 0;
  bool dragging_ = false;
  // A press on a row of a list with EnableDrag: the row and where it began,
  // until the pointer moves far enough to drag it.
  int32_t pressedRow_ = -1;
  int pressX_ = 0, pressY_ = 0;
  RuntimeObject* source_ = nullptr;
  bool dirty_ = false;
  EditPane* editor_ = nullptr;
  EditorEvents* editorEvents_ = nullptr;
  int32_t editRow_ = -1, editColumn_ = -1;
  // Where the editor was last put, and the part of it left showing (in its
  // own coordinates): it is moved only when these change.
  RECT editorPlace_ = {}, editorShown_ = {};
  bool editorPlaced_ = false;
  bool scrollDirty_ = true;
  std::vector<RuntimeObject*> selectionReceivers_;
  RuntimeString* face_ = nullptr;
  int32_t size_ = 0;
  bool bold_ = false, italic_ = false, underline_ = false;
};

}  // namespace ui
}  // namespace vx
