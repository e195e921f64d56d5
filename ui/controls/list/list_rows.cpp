// The rows of a list, the column width rule, the selection ranges and the
// sort by groups.
#include "ui/controls/list/list_rows.h"

#include <algorithm>

#include "base/strings/string.h"
#include "runtime/objects/objects.h"

namespace vx {
namespace ui {

namespace {
void ReleaseCells(ListRow& r) {
  for (ListCell& c : r.cells) {
    str::release(c.text);
    if (c.picture) ReleaseObject(c.picture);
  }
  r.cells.clear();
}
}  // namespace

const ListCell* ListRow::Find(int32_t column) const {
  for (const ListCell& c : cells) {
    if (c.column == column) return &c;
  }
  return nullptr;
}
ListCell* ListRow::Find(int32_t column) {
  for (ListCell& c : cells) {
    if (c.column == column) return &c;
  }
  return nullptr;
}
ListCell& ListRow::Make(int32_t column) {
  if (ListCell* c = Find(column)) return *c;
  cells.emplace_back();
  cells.back().column = static_cast<uint8_t>(column);
  return cells.back();
}

void RowList::Insert(int32_t row, RuntimeString* text, uint16_t kind, uint16_t depth) {
  ListRow r;
  r.kind = kind;
  r.depth = depth;
  if (text) {  // a row without a text (a bound list's) makes no cell
    str::retain(text);
    r.Make(0).text = text;
  }
  rows_.insert(rows_.begin() + row, std::move(r));
}

void RowList::Remove(int32_t row) { RemoveRange(row, 1); }

void RowList::RemoveRange(int32_t row, int32_t count) {
  for (int32_t i = row; i < row + count; ++i) ReleaseCells(rows_[size_t(i)]);
  rows_.erase(rows_.begin() + row, rows_.begin() + row + count);
}

void RowList::Clear() {
  for (ListRow& r : rows_) ReleaseCells(r);
  rows_.clear();
}

int32_t RowList::ChildCount(int32_t row) const {
  int32_t n = 0;
  uint16_t depth = rows_[size_t(row)].depth;
  for (size_t i = size_t(row) + 1; i < rows_.size() && rows_[i].depth > depth; ++i) ++n;
  return n;
}

RuntimeString* RowList::Text(int32_t row, int32_t column) const {
  const ListCell* c = rows_[size_t(row)].Find(column);
  return c ? c->text : nullptr;
}

void RowList::SetText(int32_t row, int32_t column, RuntimeString* text) {
  str::assign(&rows_[size_t(row)].Make(column).text, text);
}

void RowList::SetPicture(int32_t row, RuntimeObject* picture) {
  ListCell& c = rows_[size_t(row)].Make(0);
  if (picture) RetainObject(picture);
  if (c.picture) ReleaseObject(c.picture);
  c.picture = picture;
}

void RowList::Permute(const std::vector<int32_t>& order) {
  std::vector<ListRow> next;
  next.reserve(rows_.size());
  for (int32_t old : order) next.push_back(std::move(rows_[size_t(old)]));
  rows_.swap(next);
}

void ComputeColumnWidths(int32_t n, const char* text, int32_t length, int32_t width, int16_t* widths) {
  if (n > kListColumns) n = kListColumns;
  int32_t remaining = width;
  int32_t at = 0;
  int32_t previous = 0;
  for (int32_t i = 0; i < n; ++i) {
    int32_t w;
    if (length <= 0) {
      w = remaining / (n - i);
    } else if (at >= length) {
      w = previous;  // a column after the last field
    } else {
      int32_t end = at;
      while (end < length && text[end] != ',') ++end;
      if (end == at) {
        w = previous;  // an empty field
      } else {
        bool negative = text[at] == '-';
        int64_t v = 0;
        for (int32_t k = at; k < end; ++k) {
          if (text[k] >= '0' && text[k] <= '9') v = std::min<int64_t>(v * 10 + (text[k] - '0'), INT32_MAX);
        }
        if (negative) v = 0;
        if (text[end - 1] == '%') v = int64_t(width) * v / 100;
        w = static_cast<int32_t>(std::min<int64_t>(v, INT32_MAX));
      }
      at = end + 1;
    }
    widths[i] = static_cast<int16_t>(w);
    previous = widths[i];
    remaining -= widths[i];
  }
}

bool Selection::Contains(int32_t row) const {
  for (const Range& r : ranges_) {
    if (row >= r.first && row < r.first + r.count) return true;
  }
  return false;
}

void Selection::Add(int32_t first, int32_t last) {
  if (first > last) std::swap(first, last);
  std::vector<Range> next;
  bool placed = false;
  for (const Range& r : ranges_) {
    int32_t rlast = r.first + r.count - 1;
    if (rlast + 1 < first) {
      next.push_back(r);
    } else if (r.first > last + 1) {
      if (!placed) next.push_back({first, last - first + 1});
      placed = true;
      next.push_back(r);
    } else {  // overlapping or adjacent: merged into the new range
      first = std::min(first, r.first);
      last = std::max(last, rlast);
    }
  }
  if (!placed) next.push_back({first, last - first + 1});
  ranges_.swap(next);
}

void Selection::Remove(int32_t row) {
  for (size_t i = 0; i < ranges_.size(); ++i) {
    Range r = ranges_[i];
    if (row < r.first || row >= r.first + r.count) continue;
    ranges_.erase(ranges_.begin() + long(i));
    if (row + 1 < r.first + r.count) ranges_.insert(ranges_.begin() + long(i), {row + 1, r.first + r.count - row - 1});
    if (row > r.first) ranges_.insert(ranges_.begin() + long(i), {r.first, row - r.first});
    return;
  }
}

int32_t Selection::Count() const {
  int32_t n = 0;
  for (const Range& r : ranges_) n += r.count;
  return n;
}

void Selection::RowsInserted(int32_t row, int32_t count) {
  std::vector<Range> next;
  for (const Range& r : ranges_) {
    if (r.first >= row) {
      next.push_back({r.first + count, r.count});
    } else if (r.first + r.count <= row) {
      next.push_back(r);
    } else {  // split around the new rows
      next.push_back({r.first, row - r.first});
      next.push_back({row + count, r.first + r.count - row});
    }
  }
  ranges_.swap(next);
}

void Selection::RowsRemoved(int32_t row, int32_t count) {
  std::vector<Range> old;
  old.swap(ranges_);
  for (const Range& r : old) {
    int32_t first = r.first, last = r.first + r.count - 1;
    // Rows inside the removed block go; rows after it move up.
    int32_t keptBefore = std::min(last, row - 1) - first + 1;
    if (keptBefore > 0) Add(first, first + keptBefore - 1);
    int32_t afterFirst = std::max(first, row + count);
    if (afterFirst <= last) Add(afterFirst - count, last - count);
  }
}

std::vector<int32_t> SortOrder(const RowList& rows, int32_t column) {
  struct Group {
    int32_t first, count;
  };
  std::vector<Group> groups;
  for (int32_t i = 0; i < rows.Count(); ++i) {
    if (groups.empty() || rows.At(i).depth == 0) groups.push_back({i, 0});
    ++groups.back().count;
  }
  std::stable_sort(groups.begin(), groups.end(), [&](const Group& a, const Group& b) {
    return RuntimeStringCompare(rows.Text(a.first, column), rows.Text(b.first, column)) < 0;
  });
  std::vector<int32_t> order;
  order.reserve(size_t(rows.Count()));
  for (const Group& g : groups) {
    for (int32_t i = 0; i < g.count; ++i) order.push_back(g.first + i);
  }
  return order;
}

}  // namespace ui
}  // namespace vx
