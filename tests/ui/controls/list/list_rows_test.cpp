// The list rules that need no window: the column width rule, the selection
// ranges as rows come and go, and the sort that moves folders with their
// children.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/strings/string.h"
#include "ui/controls/list/list_rows.h"

using namespace vx;
using namespace vx::ui;

namespace {
std::vector<int> Widths(int n, const std::string& text, int width) {
  int16_t w[kListColumns] = {};
  ComputeColumnWidths(n, text.data(), int32_t(text.size()), width, w);
  return std::vector<int>(w, w + (n < kListColumns ? n : kListColumns));
}
std::string Ranges(const Selection& s) {
  std::string out;
  for (const Selection::Range& r : s.Ranges()) out += std::to_string(r.first) + "+" + std::to_string(r.count) + " ";
  return out;
}
void Add(RowList& rows, const char* text, uint16_t depth = 0) {
  RuntimeString* s = str::makeC(text);
  rows.Insert(rows.Count(), s, depth ? kRowPlain : kRowCollapsed, depth);
  str::release(s);
}
std::string Texts(const RowList& rows) {
  std::string out;
  for (int32_t i = 0; i < rows.Count(); ++i) {
    RuntimeString* s = rows.Text(i, 0);
    out += std::string(str::text(s), size_t(str::length(s))) + " ";
  }
  return out;
}
}  // namespace

TEST(ColumnWidths, TheRuleByCases) {
  struct Case {
    int n;
    const char* text;
    int width;
    std::vector<int> widths;
  } cases[] = {
      {3, "50,25%", 200, {50, 50, 50}},       // a percentage of W, then repeated
      {3, "", 200, {66, 67, 67}},             // equal shares of what remains
      {2, "", 7, {3, 4}},
      {1, "", 200, {200}},
      {3, "30,,40", 200, {30, 30, 40}},       // an empty field repeats the one before
      {2, "-20,10", 200, {0, 10}},            // negative values are 0
      {2, "1a2b,x", 200, {12, 0}},            // every digit of a field counts
      {2, "100%,50%", 300, {300, 150}},
      {3, "40", 200, {40, 40, 40}},           // columns past the last field repeat it
      {2, "99999999999,5", 200, {int(int16_t(INT32_MAX & 0xFFFF)), 5}},  // kept as 16 bits
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " n=" + std::to_string(c.n));
    EXPECT_EQ(Widths(c.n, c.text, c.width), c.widths);
  }
  // At most 64 columns are computed.
  EXPECT_EQ(Widths(100, "", 6400).size(), 64u);
  EXPECT_EQ(Widths(100, "", 6400)[63], 100);
}

TEST(SelectionRanges, AddingMergesAndRemovingSplits) {
  Selection s;
  EXPECT_EQ(s.First(), -1);
  s.Add(5, 3);  // either order
  s.Add(10, 10);
  EXPECT_EQ(Ranges(s), "3+3 10+1 ");
  s.Add(6, 9);  // bridges the two
  EXPECT_EQ(Ranges(s), "3+8 ");
  EXPECT_EQ(s.Count(), 8);
  s.Remove(6);
  EXPECT_EQ(Ranges(s), "3+3 7+4 ");
  EXPECT_TRUE(s.Contains(3));
  EXPECT_FALSE(s.Contains(6));
  EXPECT_EQ(s.First(), 3);
  EXPECT_EQ(s.Last(), 10);
  s.Remove(3);
  s.Remove(10);
  EXPECT_EQ(Ranges(s), "4+2 7+3 ");
  s.SelectOnly(0);
  EXPECT_EQ(Ranges(s), "0+1 ");
}

TEST(SelectionRanges, FollowTheirRowsAsRowsAreInsertedAndRemoved) {
  struct Case {
    std::vector<std::pair<int, int>> selected;  // first, last
    bool insert;
    int row, count;
    std::string after;
  } cases[] = {
      {{{2, 4}}, true, 0, 2, "4+3 "},
      {{{2, 4}}, true, 3, 1, "2+1 4+2 "},   // inserted inside: split around the new row
      {{{2, 4}}, true, 5, 1, "2+3 "},
      {{{2, 4}}, false, 0, 1, "1+3 "},
      {{{2, 4}}, false, 3, 1, "2+2 "},
      {{{2, 4}, {8, 9}}, false, 3, 5, "2+3 "},  // the rows left on both sides meet and merge
      {{{2, 4}}, false, 1, 10, ""},
      {{{2, 2}, {4, 4}}, false, 3, 1, "2+2 "},  // the gap closes and the ranges merge
  };
  for (const Case& c : cases) {
    Selection s;
    for (auto r : c.selected) s.Add(r.first, r.second);
    if (c.insert) s.RowsInserted(c.row, c.count);
    else s.RowsRemoved(c.row, c.count);
    EXPECT_EQ(Ranges(s), c.after) << (c.insert ? "insert " : "remove ") << c.row << "+" << c.count;
  }
}

TEST(ListSort, GroupsMoveWholeAndEqualKeysKeepTheirOrder) {
  RowList rows;
  Add(rows, "pear");
  Add(rows, "p1", 1);
  Add(rows, "p2", 2);
  Add(rows, "apple");
  Add(rows, "a1", 1);
  Add(rows, "fig");
  Add(rows, "apple");
  std::vector<int32_t> order = SortOrder(rows, 0);
  EXPECT_EQ(order, (std::vector<int32_t>{3, 4, 6, 5, 0, 1, 2}));
  rows.Permute(order);
  EXPECT_EQ(Texts(rows), "apple a1 apple fig pear p1 p2 ");
  EXPECT_EQ(rows.At(1).depth, 1);
  EXPECT_EQ(rows.ChildCount(4), 2);
  // A column without cells sorts as empty text, and keeps the order.
  EXPECT_EQ(SortOrder(rows, 5), (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6}));
}

TEST(ListRows, CellsAreMadeOnFirstUseAndRowsReleaseThem) {
  RowList rows;
  Add(rows, "a");
  EXPECT_EQ(rows.Text(0, 3), nullptr);
  EXPECT_EQ(rows.At(0).cells.size(), 1u);
  RuntimeString* b = str::makeC("b");
  rows.SetText(0, 3, b);
  rows.SetText(0, 3, b);
  str::release(b);
  EXPECT_EQ(rows.At(0).cells.size(), 2u);
  EXPECT_EQ(std::string(str::text(rows.Text(0, 3))), "b");
  Add(rows, "c");
  rows.RemoveRange(0, 1);
  EXPECT_EQ(Texts(rows), "c ");
  rows.Clear();
  EXPECT_EQ(rows.Count(), 0);
}
