// The edit field's window-free rules: the control's styles from the field's
// properties, selections moved by SelStart and SelLength, masking, line and
// position answers and the rectangle a styled block prints into.
#include <gtest/gtest.h>

#include <climits>

#include "ui/controls/edit/edit_rules.h"

using namespace vx::ui;

TEST(EditRules, StylesComeFromMultiLineBorderAndStyled) {
  const struct {
    bool multiLine, border, styled;
    uint32_t style, exStyle, eventMask;
  } cases[] = {
      {false, false, false, 0x80, 0, 0},          // ES_AUTOHSCROLL
      {false, true, false, 0x80, 0x200, 0},       // WS_EX_CLIENTEDGE
      {true, false, false, 0x200144, 0, 0},       // WS_VSCROLL | ES_NOHIDESEL | ES_AUTOVSCROLL | ES_MULTILINE
      {true, true, true, 0x200144, 0x200, 0x80001},  // ENM_CHANGE | ENM_SELCHANGE
      {false, false, true, 0x80, 0, 0x80001},
  };
  for (const auto& c : cases) {
    EditStyles s = EditStylesFor(c.multiLine, c.border, c.styled);
    EXPECT_EQ(s.style, c.style) << c.multiLine << c.border << c.styled;
    EXPECT_EQ(s.exStyle, c.exStyle) << c.multiLine << c.border << c.styled;
    EXPECT_EQ(s.eventMask, c.eventMask) << c.multiLine << c.border << c.styled;
  }
}

TEST(EditRules, SelStartKeepsTheLengthAndANegativeStartCutsFromTheEnd) {
  const struct {
    EditRange current;
    int32_t v;
    EditRange expected;
  } cases[] = {
      {{2, 5}, 0, {0, 3}},
      {{2, 5}, 7, {7, 10}},
      {{4, 4}, 1, {1, 1}},
      {{2, 9}, -3, {0, 6}},              // from 0 to the old end minus 3
      {{2, 5}, -5, {0, 0}},              // never before 0
      {{2, 5}, INT32_MIN, {0, 0}},
      {{0, 10}, INT32_MAX, {INT32_MAX, INT32_MAX}},  // no overflow past the largest position
  };
  for (const auto& c : cases) {
    EditRange r = SelectionForStart(c.current, c.v);
    EXPECT_EQ(r.start, c.expected.start) << c.v;
    EXPECT_EQ(r.end, c.expected.end) << c.v;
  }
}

TEST(EditRules, SelLengthRunsFromTheStart) {
  const struct {
    EditRange current;
    int32_t n;
    EditRange expected;
  } cases[] = {
      {{3, 3}, 4, {3, 7}},
      {{3, 8}, 0, {3, 3}},
      {{3, 8}, -2, {1, 3}},   // the control orders the two ends
      {{3, 8}, -9, {0, 3}},
      {{5, 5}, INT32_MAX, {5, INT32_MAX}},
  };
  for (const auto& c : cases) {
    EditRange r = SelectionForLength(c.current, c.n);
    EXPECT_EQ(r.start, c.expected.start) << c.n;
    EXPECT_EQ(r.end, c.expected.end) << c.n;
  }
}

TEST(EditRules, MaskingKeepsControlCharacters) {
  EXPECT_EQ(MaskedText("abc", '*'), "***");
  EXPECT_EQ(MaskedText("a\tb\r\n", '*'), "*\t*\r\n");
  EXPECT_EQ(MaskedText("\xE9 ", '*'), "**");  // bytes above 127 are characters too
  EXPECT_EQ(MaskedText("", '*'), "");
}

TEST(EditRules, LinesAndPositions) {
  // CharPosAtLineNum(line) with 3 lines whose line 1 starts at index 6, 14 characters.
  const struct {
    int32_t line, expected;
  } positions[] = {{-1, 0}, {0, 1}, {1, 7}, {2, 7}, {3, 15}, {40, 15}};
  for (const auto& c : positions) EXPECT_EQ(CharPosAtLine(c.line, 3, 6, 14), c.expected) << c.line;
  // LineNumAtCharPos: positions inside the text ask the control.
  EXPECT_FALSE(LineAtCharPosNeedsControl(0, 14));
  EXPECT_TRUE(LineAtCharPosNeedsControl(1, 14));
  EXPECT_TRUE(LineAtCharPosNeedsControl(13, 14));
  EXPECT_FALSE(LineAtCharPosNeedsControl(14, 14));
  EXPECT_EQ(LineAtCharPosWithoutControl(0, 3), 0);
  EXPECT_EQ(LineAtCharPosWithoutControl(-5, 3), 0);
  EXPECT_EQ(LineAtCharPosWithoutControl(14, 3), 3);
}

TEST(EditRules, APrintedBlockIsCutToThePage) {
  // A 300 dpi page of 2550 x 3300 dots: 8 x 11 inches in whole inches.
  TwipsRect r = BlockRectangle(72, 36, 100, 50, 2550, 3300, 300, 300);
  EXPECT_EQ(r.pageRight, 8 * 1440);
  EXPECT_EQ(r.pageBottom, 11 * 1440);
  EXPECT_EQ(r.left, 1440);
  EXPECT_EQ(r.top, 720);
  EXPECT_EQ(r.right, 1440 + 2000);
  EXPECT_EQ(r.bottom, 720 + 1000);
  TwipsRect wide = BlockRectangle(72, 36, 1000, -1, 2550, 3300, 300, 300);
  EXPECT_EQ(wide.right, 8 * 1440);  // never past the page
  EXPECT_EQ(wide.bottom, 11 * 1440);
  TwipsRect whole = BlockRectangle(0, 0, -1, -1, 2550, 3300, 300, 300);
  EXPECT_EQ(whole.right, 8 * 1440);
  TwipsRect none = BlockRectangle(0, 0, 10, 10, 2550, 3300, 0, 0);  // a context without a resolution
  EXPECT_EQ(none.pageRight, 0);
  EXPECT_EQ(none.right, 0);
}
