// The rules of the simple controls that need no window: radio groups, tab
// panel pages, rows and lines of control texts, scroll steps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/controls/rules/radio_group.h"
#include "ui/controls/rules/scroll_steps.h"
#include "ui/controls/rules/tab_pages.h"
#include "ui/controls/rules/text_rows.h"

using namespace vx::ui;

namespace {
// The order is top, left, bottom, right, not x before y. Values are narrowed to 16 bits, so keep
// them within that range.
Rect16 R(int top, int left, int bottom, int right) {
  return Rect16{int16_t(top), int16_t(left), int16_t(bottom), int16_t(right)};
}
// The splitters take a plain function pointer, so the lambda can't capture and gets the output
// list through the void* argument. Each piece is copied by its length and needs no terminator.
std::vector<std::string> Parts(void (*split)(const char*, int32_t, void (*)(const char*, int32_t, void*), void*),
                               const std::string& text) {
  std::vector<std::string> out;
  split(text.data(), int32_t(text.size()),
        [](const char* s, int32_t n, void* c) { static_cast<std::vector<std::string>*>(c)->emplace_back(s, n); },
        &out);
  return out;
}
// Turns the one flag per box that FindRadioGroup fills in into a list of indices in ascending
// order. The box at self is not part of its own group.
std::vector<int> Group(const std::vector<PaneBox>& boxes, int self) {
  std::vector<uint8_t> in(boxes.size());
  FindRadioGroup(boxes.data(), int32_t(boxes.size()), self, in.data());
  std::vector<int> out;
  for (size_t i = 0; i < in.size(); ++i) {
    if (in[i]) out.push_back(int(i));
  }
  return out;
}
}  // namespace

TEST(RadioGroup, TheSmallestEnclosingPaneOfThePageHoldsTheGroup) {
  std::vector<PaneBox> boxes = {
      {R(0, 0, 200, 300), 0},    // 0: big group box
      {R(10, 10, 100, 150), 0},  // 1: small group box inside it
      {R(20, 20, 40, 100), 0},   // 2: radio in the small box
      {R(50, 20, 70, 100), 0},   // 3: radio in the small box
      {R(120, 20, 140, 100), 0}, // 4: radio in the big box only
      {R(30, 20, 45, 100), 1},   // 5: same place, another page
  };
  // Boxes 0 and 1 both enclose box 2, and the smaller one, 1, decides. Box 5 lies inside it too
  // but is on another page, which leaves 3.
  EXPECT_EQ(Group(boxes, 2), (std::vector<int>{3}));
  // Only box 0 encloses box 4, so everything else inside it on the page counts, including the
  // small group box itself: the rule looks at places and pages, not at kinds of control.
  EXPECT_EQ(Group(boxes, 4), (std::vector<int>{1, 2, 3}));
}

TEST(RadioGroup, WithoutAnEnclosingPaneTheGroupIsThePage) {
  std::vector<PaneBox> boxes = {
      {R(20, 20, 40, 100), 0}, {R(50, 20, 70, 100), 0}, {R(80, 20, 100, 100), 2}, {R(0, 200, 50, 300), 0}};
  EXPECT_EQ(Group(boxes, 0), (std::vector<int>{1, 3}));
  // Box 2 is alone on its page, so its group is empty.
  EXPECT_EQ(Group(boxes, 2), (std::vector<int>{}));
}

TEST(TabPages, MembershipIncludesTheEdgesAndIndexZeroIsHidden) {
  Rect16 panel = R(10, 10, 110, 210);
  EXPECT_TRUE(OnTabPanel(R(10, 10, 110, 210), panel));
  EXPECT_TRUE(OnTabPanel(R(40, 40, 60, 60), panel));
  // A bottom of 111 is one past the panel's 110, which is enough to put the control off the panel.
  EXPECT_FALSE(OnTabPanel(R(40, 40, 111, 60), panel));
  EXPECT_FALSE(ShownOnPage(0, 1));
  EXPECT_TRUE(ShownOnPage(2, 2));
  EXPECT_FALSE(ShownOnPage(1, 2));
}

// An empty text has no rows and a final carriage return adds none, but two in a row leave an empty
// row between them. A line feed stays part of its row.
TEST(TextRows, RowsSplitAtCarriageReturnsOnly) {
  struct Case {
    std::string text;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {"", {}},
      {"One", {"One"}},
      {"One\rTwo", {"One", "Two"}},
      {"One\rTwo\r", {"One", "Two"}},
      {"A\r\rB", {"A", "", "B"}},
      {"A\nB", {"A\nB"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Parts(SplitRows, c.text), c.rows) << c.text;
}

// Unlike rows, an empty text still gives one empty line. CR LF is a single break, while LF CR is
// two and leaves an empty line between them.
TEST(TextRows, LinesBreakAtCrLfAndCrLf) {
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"", {""}},
      {"plain", {"plain"}},
      {"a\rb\nc\r\nd", {"a", "b", "c", "d"}},
      {"a\n\rb", {"a", "", "b"}},
      {"a\r", {"a"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Parts(SplitLines, c.text), c.lines) << c.text;
}

// The codes are those of the Windows scroll messages. From position 50, line steps of 1 give 49
// and 51 and page steps of 10 give 40 and 60; code 4 takes the tracked position, and 6 and 7 go to
// the ends. Code 5, dragging, moves nothing until liveScroll is set.
TEST(ScrollSteps, CodesMoveByStepsAndClampToTheRange) {
  ScrollState s{0, 100, 50, 1, 10, false};
  struct Case {
    int code;
    int32_t track;
    bool moves;
    int32_t to;
  };
  const Case cases[] = {
      {0, 0, true, 49}, {1, 0, true, 51}, {2, 0, true, 40}, {3, 0, true, 60}, {4, 77, true, 77},
      {5, 77, false, 0}, {6, 0, true, 0},  {7, 0, true, 100}, {8, 0, false, 0},
  };
  for (const Case& c : cases) {
    int32_t p = -1;
    EXPECT_EQ(ScrollTarget(s, c.code, c.track, &p), c.moves) << c.code;
    if (c.moves) EXPECT_EQ(p, c.to) << c.code;
  }
  s.liveScroll = true;
  int32_t p = 0;
  EXPECT_TRUE(ScrollTarget(s, 5, 33, &p));
  EXPECT_EQ(p, 33);
  // A page down from 95 would reach 105 and stops at 100; below, a page up from 5 would reach -5
  // and stops at 0.
  s.position = 95;
  EXPECT_TRUE(ScrollTarget(s, 3, 0, &p));
  EXPECT_EQ(p, 100);
  s.position = 5;
  EXPECT_TRUE(ScrollTarget(s, 2, 0, &p));
  EXPECT_EQ(p, 0);
}
