// Shapes drawn through Graphics into an off-screen bitmap, checked by pixel:
// end points included, frames against fills, normalisation, colours handed to
// the device in its byte order, polygons, pixels and the pen.
#include <gtest/gtest.h>

#include "tests/graphics/canvas_fixture.h"
#include "tests/graphics/int_array_fixture.h"

namespace {

using vxtest::IntArrayFixture;
using vxtest::OffscreenCanvas;

// Shapes are drawn through the Graphics routines into small white canvases, and the pixels are
// then read back straight from the bitmap's memory. A test that sets no colour relies on the black
// a new Graphics draws with, so counting black pixels measures the shape. Colours and pen sizes
// stay with the Graphics, so they are set before the shape they should affect. Tests that compare
// two ways of drawing give each its own canvas. The polygon tests pass arrays built by
// IntArrayFixture, where element 0 is skipped and x, y pairs start at index 1.
constexpr uint32_t kWhite = 0xFFFFFF, kBlack = 0x000000;

TEST(GraphicsDraw, LineIncludesBothEndPoints) {
  OffscreenCanvas c(32, 32);
  RuntimeGraphicsDrawLine(c.g(), 0, 0, 10, 0);
  // x runs from 0 to 10 inclusive, which is 11 pixels. GDI's own LineTo leaves out the end point,
  // so a plain call would give 10.
  EXPECT_EQ(c.Count(kBlack), 11);
  EXPECT_EQ(c.At(10, 0), kBlack);
  EXPECT_EQ(c.At(11, 0), kWhite);
}

TEST(GraphicsDraw, VerticalLineIsTheSameEitherWay) {
  OffscreenCanvas down(32, 32), up(32, 32);
  RuntimeGraphicsDrawLine(down.g(), 0, 0, 0, 10);
  RuntimeGraphicsDrawLine(up.g(), 0, 10, 0, 0);
  EXPECT_EQ(down.Count(kBlack), 11);
  EXPECT_EQ(up.Count(kBlack), 11);
  for (int y = 0; y <= 10; ++y) {
    EXPECT_EQ(down.At(0, y), kBlack) << y;
    EXPECT_EQ(up.At(0, y), kBlack) << y;
  }
}

TEST(GraphicsDraw, DiagonalLineBackwardsDrawsTheSamePixels) {
  OffscreenCanvas forward(16, 16), backward(16, 16);
  RuntimeGraphicsDrawLine(forward.g(), 0, 0, 5, 5);
  RuntimeGraphicsDrawLine(backward.g(), 5, 5, 0, 0);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) ASSERT_EQ(forward.At(x, y), backward.At(x, y)) << x << "," << y;
  }
  // One pixel per step from (0, 0) to (5, 5). Without this count two blank canvases would also
  // pass the comparison above.
  EXPECT_EQ(forward.Count(kBlack), 6);
  EXPECT_EQ(forward.At(5, 5), kBlack);
}

TEST(GraphicsDraw, RectFramesElevenSquareAndFillFillsTen) {
  OffscreenCanvas frame(32, 32), fill(32, 32);
  RuntimeGraphicsDrawRect(frame.g(), 0, 0, 10, 10);
  RuntimeGraphicsFillRect(fill.g(), 0, 0, 10, 10);
  RECT f = frame.Extent(kWhite);
  EXPECT_EQ(f.right - f.left + 1, 11);
  EXPECT_EQ(f.bottom - f.top + 1, 11);
  // Four sides of 11 pixels share their four corners: 44 - 4 = 40.
  EXPECT_EQ(frame.Count(kBlack), 40);  // the 11 x 11 border
  EXPECT_EQ(frame.At(5, 5), kWhite);
  // The fill stops before x + width and y + height, so it covers 0 to 9 each way, one pixel less
  // than the frame.
  EXPECT_EQ(fill.Count(kBlack), 100);
  RECT r = fill.Extent(kWhite);
  EXPECT_EQ(r.right, 9);
  EXPECT_EQ(r.bottom, 9);
}

TEST(GraphicsDraw, ReversedFrameIsNormalised) {
  OffscreenCanvas frame(32, 32);
  // Starting at 10 with a size of -10 spans 0 to 10, so the frame must match the one drawn
  // forwards from (0, 0), 40 pixels included.
  RuntimeGraphicsDrawRect(frame.g(), 10, 10, -10, -10);
  RECT f = frame.Extent(kWhite);
  EXPECT_EQ(f.left, 0);
  EXPECT_EQ(f.top, 0);
  EXPECT_EQ(f.right, 10);
  EXPECT_EQ(f.bottom, 10);
  EXPECT_EQ(frame.Count(kBlack), 40);
}

TEST(GraphicsDraw, ForeColorReachesTheDeviceWithRedAndBlueInPlace) {
  OffscreenCanvas c(16, 16);
  graphicsForeColorSetter(c.g(), 0, 0xFF0000);
  RuntimeGraphicsFillRect(c.g(), 0, 0, 4, 4);
  EXPECT_EQ(c.At(1, 1), 0xFF0000u);
  // Three different channels show any swap: with red and blue exchanged this would read back as
  // 0x563412.
  graphicsForeColorSetter(c.g(), 0, 0x123456);
  EXPECT_EQ(graphicsForeColorGetter(c.g(), 0), 0x123456u);
  RuntimeGraphicsFillRect(c.g(), 8, 8, 4, 4);
  EXPECT_EQ(c.At(9, 9), 0x123456u);
}

TEST(GraphicsDraw, ClearRectPaintsWhiteWhateverTheColour) {
  OffscreenCanvas c(16, 16);
  // Fills the bitmap's memory directly, without going through the Graphics or its colour.
  c.Clear(0x00FF00);
  graphicsForeColorSetter(c.g(), 0, 0xFF0000);
  RuntimeGraphicsClearRect(c.g(), 2, 2, 5, 5);
  EXPECT_EQ(c.Count(kWhite), 25);
  EXPECT_EQ(c.At(2, 2), kWhite);
  // The cleared square covers 2 to 6, so (7, 7) is the first pixel past its corner.
  EXPECT_EQ(c.At(7, 7), 0x00FF00u);
}

TEST(GraphicsDraw, OvalOutlineAndFill) {
  OffscreenCanvas outline(40, 40), filled(40, 40);
  graphicsForeColorSetter(filled.g(), 0, 0x0000FF);
  RuntimeGraphicsDrawOval(outline.g(), 5, 5, 20, 20);
  RuntimeGraphicsFillOval(filled.g(), 5, 5, 20, 20);
  EXPECT_EQ(outline.At(15, 15), kWhite);  // hollow
  // A loose lower bound, as the exact number of outline pixels depends on how GDI rasterises the
  // curve.
  EXPECT_GT(outline.Count(kBlack), 40);
  EXPECT_EQ(filled.At(15, 15), 0x0000FFu);
  EXPECT_EQ(filled.At(5, 5), kWhite);  // the corner lies outside
  EXPECT_EQ(filled.Count(kBlack), 0);  // no outline
  RECT e = filled.Extent(kWhite);
  EXPECT_GE(e.left, 5);
  // The box is 5 + 20 wide with its right edge left out, so 24 is the last column the fill may
  // touch.
  EXPECT_LE(e.right, 24);
}

TEST(GraphicsDraw, ReversedOvalIsNormalised) {
  OffscreenCanvas c(40, 40);
  // From 25 back by 20 gives the box 5 to 25, whose middle is (15, 15).
  RuntimeGraphicsFillOval(c.g(), 25, 25, -20, -20);
  EXPECT_EQ(c.At(15, 15), kBlack);
}

TEST(GraphicsDraw, RoundRectOutlineAndFill) {
  OffscreenCanvas outline(40, 40), filled(40, 40);
  RuntimeGraphicsDrawRoundRect(outline.g(), 2, 2, 30, 20, 10, 10);
  RuntimeGraphicsFillRoundRect(filled.g(), 2, 2, 30, 20, 10, 10);
  EXPECT_EQ(outline.At(17, 12), kWhite);
  EXPECT_EQ(outline.At(17, 2), kBlack);  // top edge
  // The corner ellipse is 10 by 10, so the curve passes inside the box's own corner pixel and
  // leaves it white.
  EXPECT_EQ(outline.At(2, 2), kWhite);   // rounded corner
  EXPECT_EQ(filled.At(17, 12), kBlack);
  EXPECT_EQ(filled.At(2, 2), kWhite);
}

TEST(GraphicsDraw, PenWidthWidensLinesAndPenHeightChangesNothing) {
  OffscreenCanvas thin(32, 32), wide(32, 32), tall(32, 32);
  graphicsPenWidthSetter(wide.g(), 0, 3);
  graphicsPenHeightSetter(tall.g(), 0, 5);
  EXPECT_EQ(graphicsPenWidthGetter(wide.g(), 0), 3);
  EXPECT_EQ(graphicsPenHeightGetter(tall.g(), 0), 5);
  RuntimeGraphicsDrawLine(thin.g(), 5, 10, 20, 10);
  RuntimeGraphicsDrawLine(wide.g(), 5, 10, 20, 10);
  RuntimeGraphicsDrawLine(tall.g(), 5, 10, 20, 10);
  // The thin line is 16 pixels long, so the wide one must cover more than 32. The exact count is
  // left open because the shape of the line's ends adds to it.
  EXPECT_GT(wide.Count(kBlack), 2 * thin.Count(kBlack));
  // The pen height is stored and read back but has no effect on the line drawn.
  EXPECT_EQ(tall.Count(kBlack), thin.Count(kBlack));
}

TEST(GraphicsDraw, PixelsReadAndWriteColours) {
  OffscreenCanvas c(8, 8);
  graphicsPixelSetter(c.g(), 3, 4, 0xA1B2C3);
  EXPECT_EQ(c.At(3, 4), 0xA1B2C3u);
  EXPECT_EQ(graphicsPixelGetter(c.g(), 3, 4), 0xA1B2C3u);
  EXPECT_EQ(graphicsPixelGetter(c.g(), 0, 0), kWhite);
}

// Every pen and brush a drawing makes is given back: more shapes than the
// process may hold GDI objects at once (65,536 here) still draw in their
// colour to the last one.
TEST(GraphicsDraw, EveryShapeGivesBackItsPenAndBrush) {
  OffscreenCanvas c(16, 16);
  graphicsForeColorSetter(c.g(), 0, 0x00FF00);
  for (int i = 0; i < 70000; ++i) {
    RuntimeGraphicsDrawLine(c.g(), 0, 0, 1, 0);
    if (i % 4 == 0) {
      RuntimeGraphicsDrawRect(c.g(), 0, 2, 3, 3);
      RuntimeGraphicsFillOval(c.g(), 0, 6, 3, 3);
    }
  }
  // A new colour and a spot no earlier shape touched: if pens or brushes could no longer be made,
  // these pixels would not turn red.
  graphicsForeColorSetter(c.g(), 0, 0xFF0000);
  RuntimeGraphicsDrawLine(c.g(), 8, 8, 12, 8);
  RuntimeGraphicsFillRect(c.g(), 8, 10, 3, 3);
  EXPECT_EQ(c.At(10, 8), 0xFF0000u);
  EXPECT_EQ(c.At(9, 11), 0xFF0000u);
}

TEST(GraphicsDraw, IconsDrawNothing) {
  OffscreenCanvas c(40, 40);
  graphicsDrawStopIcon(c.g(), 0, 0);
  graphicsDrawNoteIcon(c.g(), 0, 0);
  graphicsDrawCautionIcon(c.g(), 0, 0);
  EXPECT_EQ(c.Count(kWhite), 1600);
}

TEST(GraphicsPolygon, DrawClosesPastTheFirstSegment) {
  // Last index 4: one segment and the closing one back over it.
  OffscreenCanvas c(32, 32);
  // Points (2, 2) and (12, 2). The closing segment retraces the first, so the count stays at 11.
  IntArrayFixture a(4, {0, 2, 2, 12, 2});
  graphicsDrawPolygon(c.g(), a.array());
  EXPECT_EQ(c.Count(kBlack), 11);
  EXPECT_EQ(c.At(2, 2), kBlack);
  EXPECT_EQ(c.At(12, 2), kBlack);
}

TEST(GraphicsPolygon, TriangleOutlineIsClosed) {
  OffscreenCanvas c(32, 32);
  // Points (2, 2), (20, 2) and (2, 20). The edge down x = 2 is not in the array as a segment; only
  // closing the shape draws it.
  IntArrayFixture a(6, {0, 2, 2, 20, 2, 2, 20});
  graphicsDrawPolygon(c.g(), a.array());
  for (int y = 2; y <= 20; ++y) EXPECT_EQ(c.At(2, y), kBlack) << y;  // the closing edge
  EXPECT_EQ(c.At(20, 2), kBlack);
  EXPECT_EQ(c.At(6, 6), kWhite);
}

TEST(GraphicsPolygon, OnePointDrawsNoSegment) {
  OffscreenCanvas c(16, 16);
  IntArrayFixture a(2, {0, 5, 5});
  // The 9 is an x with no y after it, so it must not become a second point.
  IntArrayFixture withLoneX(3, {0, 5, 5, 9});  // past index 2 it closes, onto itself
  graphicsDrawPolygon(c.g(), a.array());
  graphicsDrawPolygon(c.g(), withLoneX.array());
  EXPECT_EQ(c.Count(kBlack), 0);
}

TEST(GraphicsPolygon, FillCoversTheInteriorInTheForeColor) {
  OffscreenCanvas c(32, 32);
  graphicsForeColorSetter(c.g(), 0, 0x00FF00);
  // A square from (4, 4) to (24, 24), its corners listed in order around the edge.
  IntArrayFixture a(8, {0, 4, 4, 24, 4, 24, 24, 4, 24});
  graphicsFillPolygon(c.g(), a.array());
  EXPECT_EQ(c.At(14, 14), 0x00FF00u);
  EXPECT_EQ(c.At(4, 4), 0x00FF00u);  // outlined in the same colour
  EXPECT_EQ(c.At(26, 26), kWhite);
  EXPECT_EQ(c.Count(kBlack), 0);
}

// The array is outside data: an unwritten tail reads as (0, 0) and the routine
// never reads past the stored elements, however large the declared bound.
TEST(GraphicsPolygon, UnwrittenPointsReadAsZero) {
  OffscreenCanvas c(32, 32);
  // Only three elements are stored, giving the point (20, 0). The next pair reads as (0, 0), so
  // one line along the top row appears, 21 pixels long, and the remaining zero points add nothing
  // to it.
  IntArrayFixture a(2000000, {0, 20, 0});
  graphicsDrawPolygon(c.g(), a.array());
  for (int x = 0; x <= 20; ++x) EXPECT_EQ(c.At(x, 0), kBlack) << x;
  EXPECT_EQ(c.Count(kBlack), 21);
}

TEST(GraphicsPolygon, NilOrWrongArraysDrawNothing) {
  OffscreenCanvas c(16, 16);
  // As a one-dimensional array these values would make the triangle (1, 1), (9, 9), (1, 9). Only
  // the dimension count of 2 makes it unusable.
  IntArrayFixture twoD(6, {0, 1, 1, 9, 9, 1, 9}, 2);
  graphicsDrawPolygon(c.g(), nullptr);
  graphicsFillPolygon(c.g(), nullptr);
  graphicsDrawPolygon(c.g(), twoD.array());
  graphicsFillPolygon(c.g(), twoD.array());
  EXPECT_EQ(c.Count(kWhite), 256);
}

TEST(GraphicsObject, SizeComesFromTheTarget) {
  // Width and height differ so that exchanging them would show.
  OffscreenCanvas c(33, 17);
  EXPECT_EQ(graphicsWidthGetter(c.g(), 0), 33);
  EXPECT_EQ(graphicsHeightGetter(c.g(), 0), 17);
}

TEST(GraphicsObject, NilGraphicsDoesNothingAndReadsZero) {
  // Drawing on a nil Graphics must simply return; reaching the checks below is the test for these
  // two calls.
  RuntimeGraphicsDrawLine(nullptr, 0, 0, 5, 5);
  RuntimeGraphicsFillRect(nullptr, 0, 0, 5, 5);
  EXPECT_EQ(graphicsWidthGetter(nullptr, 0), 0);
  EXPECT_EQ(graphicsPixelGetter(nullptr, 0, 0), 0u);
  EXPECT_EQ(RuntimeGraphicsTextHeight(nullptr), 0);
}

}  // namespace
