// Rectangles in 16-bit fields and the end-point rule of lines.
#include <gtest/gtest.h>

#include "graphics/shapes/shape_geometry.h"

namespace {

using vx::LineIncludingEnds;
using vx::Rect16;

// Checks pure coordinate arithmetic, with no drawing: an origin and extent become four 16-bit
// sides, reversed sides are put in order, and a line's ends are adjusted so that a device which
// omits the last point still draws it.
TEST(Geometry, RectFromExtentIsTopLeftBottomRight) {
  Rect16 r = vx::RectFromExtent(5, 7, 10, 20);
  EXPECT_EQ(r.top, 7);
  EXPECT_EQ(r.left, 5);
  EXPECT_EQ(r.bottom, 27);
  EXPECT_EQ(r.right, 15);
}

TEST(Geometry, RectCoordinatesWrapAtSixteenBits) {
  // 32767 + 1 does not fit in 16 bits and becomes -32768; 65539 loses 65536 and leaves 3.
  Rect16 r = vx::RectFromExtent(32767, 0, 1, 65536 + 3);
  EXPECT_EQ(r.left, 32767);
  EXPECT_EQ(r.right, -32768);
  EXPECT_EQ(r.bottom, 3);
}

TEST(Geometry, NormalisingExchangesReversedSides) {
  // Before the exchange, right is 10 - 4 = 6 and bottom is 10 - 6 = 4, both less than the 10 they
  // started from.
  Rect16 r = vx::NormalisedRect(vx::RectFromExtent(10, 10, -4, -6));
  EXPECT_EQ(r.left, 6);
  EXPECT_EQ(r.right, 10);
  EXPECT_EQ(r.top, 4);
  EXPECT_EQ(r.bottom, 10);
}

TEST(Geometry, LinesRunLeftToRightAndReachOnePastTheEnd) {
  struct Case {
    int32_t x1, y1, x2, y2;
    int32_t fx, fy, tx, ty;
  } cases[] = {
      {0, 0, 10, 0, 0, 0, 11, 0},    // horizontal
      {0, 0, 5, 5, 0, 0, 6, 6},      // going down
      {5, 5, 0, 0, 0, 0, 6, 6},      // the same line given backwards
      {0, 5, 5, 0, 0, 5, 6, -1},     // going up
      {0, 0, 0, 10, 0, 0, 0, 11},    // vertical, down
      {0, 10, 0, 0, 0, 10, 0, -1},   // vertical, up
      {3, 3, 3, 3, 3, 3, 3, 4},      // one point
  };
  // Lines given right to left have their ends exchanged first, then the far end moves one step on:
  // (5, 5) to (0, 0) runs from (0, 0) to (6, 6). Vertical lines keep their direction and step only
  // in y.
  for (const Case& c : cases) {
    vx::LineRun run = LineIncludingEnds(c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(run.from.x, c.fx);
    EXPECT_EQ(run.from.y, c.fy);
    EXPECT_EQ(run.to.x, c.tx);
    EXPECT_EQ(run.to.y, c.ty) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
  }
}

TEST(Geometry, LineAtTheEndOfTheRangeWraps) {
  vx::LineRun run = LineIncludingEnds(0, 0, INT32_MAX, 0);
  // One past INT32_MAX wraps to INT32_MIN instead of stopping at the limit.
  EXPECT_EQ(run.to.x, INT32_MIN);
}

}  // namespace
