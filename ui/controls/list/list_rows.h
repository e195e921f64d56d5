// The rows of a list, kept without a window: rows with kinds, depths and
// cells, the column width rule, the selection ranges and the sort by groups.
#pragma once
#include <cstdint>
#include <vector>

#include "runtime/objects/object_layout.h"

namespace vx {
namespace ui {

constexpr int32_t kListColumns = 64;

enum RowKind : uint16_t { kRowPlain = 0, kRowExpanded = 1, kRowCollapsed = 2 };
enum CellKind : uint8_t { kCellInherit = 0, kCellNormal = 1, kCellCheckBox = 2, kCellEditable = 3 };

// One cell of a row: made when a text or attribute of it is first set.
struct ListCell {
  uint8_t column = 0;
  uint8_t style = 0;  // 1 bold, 2 italic, 4 underline
  uint8_t type = kCellInherit;
  uint8_t check = 0;
  int32_t alignment = 0, alignmentOffset = 0;
  RuntimeString* text = nullptr;    // one reference held
  RuntimeObject* picture = nullptr;  // column 0 only; one reference held
};

struct ListRow {
  uint16_t kind = kRowPlain;
  uint16_t depth = 0;
  std::vector<ListCell> cells;  // in the order they were made
  const ListCell* Find(int32_t column) const;
  ListCell* Find(int32_t column);
  ListCell& Make(int32_t column);  // column 0..63
};

// The rows in display order. Callers hold row numbers, never references into
// the list, across anything that may change it.
class RowList {
 public:
  RowList() = default;
  RowList(const RowList&) = delete;
  RowList& operator=(const RowList&) = delete;
  ~RowList() { Clear(); }

  int32_t Count() const { return static_cast<int32_t>(rows_.size()); }
  bool Valid(int32_t row) const { return row >= 0 && row < Count(); }
  ListRow& At(int32_t row) { return rows_[size_t(row)]; }
  const ListRow& At(int32_t row) const { return rows_[size_t(row)]; }
  // Inserts a row with column 0's text at row (0..Count()).
  void Insert(int32_t row, RuntimeString* text, uint16_t kind, uint16_t depth);
  void Remove(int32_t row);
  // Removes count rows from row on.
  void RemoveRange(int32_t row, int32_t count);
  void Clear();
  // The rows after row whose depth is greater than its own.
  int32_t ChildCount(int32_t row) const;
  // A borrowed text ("" as nil when there is no cell).
  RuntimeString* Text(int32_t row, int32_t column) const;
  void SetText(int32_t row, int32_t column, RuntimeString* text);
  void SetPicture(int32_t row, RuntimeObject* picture);
  // Reorders the rows by order[i] = the old number of new row i.
  void Permute(const std::vector<int32_t>& order);

 private:
  std::vector<ListRow> rows_;
};

// The column widths of n columns (at most 64 are computed) in the width W
// from the widths text ("50,25%", "" for equal shares).
void ComputeColumnWidths(int32_t n, const char* text, int32_t length, int32_t width, int16_t* widths);

// The selection: ranges of rows, kept sorted and apart.
class Selection {
 public:
  struct Range {
    int32_t first, count;
  };
  void Clear() { ranges_.clear(); }
  bool Empty() const { return ranges_.empty(); }
  bool Contains(int32_t row) const;
  // Adds or removes rows first..last (either order).
  void Add(int32_t first, int32_t last);
  void Remove(int32_t row);
  void SelectOnly(int32_t row) {
    Clear();
    Add(row, row);
  }
  int32_t Count() const;
  int32_t First() const { return ranges_.empty() ? -1 : ranges_.front().first; }
  int32_t Last() const { return ranges_.empty() ? -1 : ranges_.back().first + ranges_.back().count - 1; }
  // Follows the rows when count rows are inserted at row, or removed from it.
  void RowsInserted(int32_t row, int32_t count);
  void RowsRemoved(int32_t row, int32_t count);
  const std::vector<Range>& Ranges() const { return ranges_; }
  bool operator==(const Selection& o) const {
    if (ranges_.size() != o.ranges_.size()) return false;
    for (size_t i = 0; i < ranges_.size(); ++i) {
      if (ranges_[i].first != o.ranges_[i].first || ranges_[i].count != o.ranges_[i].count) return false;
    }
    return true;
  }

 private:
  std::vector<Range> ranges_;
};

// The order of a sort by the column: every depth-0 row with the deeper rows
// after it is one group, groups ordered by the column's text of their first
// row (stable), moved whole. order[i] is the old number of new row i.
std::vector<int32_t> SortOrder(const RowList& rows, int32_t column);

}  // namespace ui
}  // namespace vx
