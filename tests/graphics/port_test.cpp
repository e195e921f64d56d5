// The port's contract with drawing targets: one current port, device contexts
// lent once and given back, focusing, clipping restored, the target's offset
// and the drawing origin, and a port whose target has gone.
#include <gtest/gtest.h>

#include "base/strings/string.h"
#include "graphics/port/graphics_port.h"
#include "tests/graphics/canvas_fixture.h"
#include "tests/graphics/int_array_fixture.h"

namespace {

using vxtest::OffscreenCanvas;

constexpr uint32_t kWhite = 0xFFFFFF, kBlack = 0x000000;

// A target over a canvas's context that counts what is asked of it.
class CountingTarget : public vx::DrawingTarget {
 public:
  // The context is borrowed from a canvas, which must outlive the target. Left and top set where
  // the 20 by 20 area lies in that context.
  CountingTarget(HDC dc, int32_t left, int32_t top) : dc_(dc), left_(left), top_(top) {}
  vx::Rect16 Bounds() override { return vx::RectFromExtent(left_, top_, 20, 20); }
  int32_t Width() override { return 20; }
  int32_t Height() override { return 20; }
  // The token is an arbitrary value that the port must hand back unchanged with the same context,
  // which ReturnDC checks.
  HDC LendDC(uintptr_t* token) override {
    ++lent;
    *token = 77;
    return dc_;
  }
  void ReturnDC(HDC dc, uintptr_t token) override {
    ++returned;
    EXPECT_EQ(dc, dc_);
    EXPECT_EQ(token, 77u);
  }
  void EndPage() override {
    ++pages;
    EXPECT_EQ(lent, returned + 1);  // the port is current when the page ends
  }
  void Focused() override { ++focused; }
  void Unfocused() override { ++unfocused; }
  // Public so that tests can compare them directly. While the port holds the context, lent is one
  // more than returned.
  int lent = 0, returned = 0, focused = 0, unfocused = 0, pages = 0;

 private:
  HDC dc_;
  int32_t left_, top_;
};

TEST(GraphicsPort, LendsOnceAndGivesBackWhenAnotherPortDraws) {
  OffscreenCanvas c(64, 64);
  // Both targets share one context, so the test follows the lending by the counters and not by
  // pixels.
  CountingTarget t1(c.dc(), 0, 0), t2(c.dc(), 0, 0);
  RuntimeObject* g1 = vx::NewGraphics(&t1, false);
  RuntimeObject* g2 = vx::NewGraphics(&t2, false);
  RuntimeGraphicsDrawLine(g1, 0, 0, 3, 0);
  // A second call on the same port reuses the context already lent, so lent stays at 1.
  RuntimeGraphicsFillRect(g1, 0, 0, 3, 3);
  EXPECT_EQ(t1.lent, 1);
  EXPECT_EQ(t1.returned, 0);
  EXPECT_EQ(vx::CurrentPort(), vx::PortOf(g1));
  EXPECT_EQ(vx::FocusedDrawingTarget(), &t1);
  RuntimeGraphicsFillRect(g2, 0, 0, 3, 3);
  EXPECT_EQ(t1.returned, 1);
  EXPECT_EQ(t1.unfocused, 1);
  EXPECT_EQ(t2.lent, 1);
  // Gives the context back without another port having to draw, and leaves no port current.
  vx::ReleaseDrawing();
  EXPECT_EQ(t2.returned, 1);
  EXPECT_EQ(t2.unfocused, 1);
  EXPECT_EQ(vx::CurrentPort(), nullptr);
  EXPECT_EQ(vx::FocusedDrawingTarget(), nullptr);
  vx::ReleaseObject(g1);
  vx::ReleaseObject(g2);
  // The ports were destroyed after their contexts had gone back, so equal counts show that nothing
  // was returned twice.
  EXPECT_EQ(t1.lent, t1.returned);
  EXPECT_EQ(t2.lent, t2.returned);
}

TEST(GraphicsPort, NextPageMakesThePortCurrentAndAsksTheTarget) {
  OffscreenCanvas c(16, 16);
  CountingTarget printer(c.dc(), 0, 0);
  RuntimeObject* g = vx::NewGraphics(&printer, false);
  // Without this the test could not tell whether NextPage itself takes the context over from
  // another port.
  RuntimeGraphicsFillRect(c.g(), 0, 0, 1, 1);  // another port holds the context
  RuntimeGraphicsNextPage(g);
  EXPECT_EQ(printer.pages, 1);
  EXPECT_EQ(vx::CurrentPort(), vx::PortOf(g));
  RuntimeGraphicsNextPage(c.g());  // a target without pages: nothing happens
  EXPECT_EQ(c.Count(0x000000), 1);
  vx::ReleaseObject(g);
}

TEST(GraphicsPort, DestroyingTheCurrentPortGivesTheContextBack) {
  OffscreenCanvas c(16, 16);
  CountingTarget t(c.dc(), 0, 0);
  RuntimeObject* g = vx::NewGraphics(&t, false);
  // Measuring text also borrows the context, so the port is current when its last reference goes.
  RuntimeGraphicsTextHeight(g);
  vx::ReleaseObject(g);
  EXPECT_EQ(t.returned, 1);
  EXPECT_EQ(vx::CurrentPort(), nullptr);
  EXPECT_EQ(vx::FocusedDrawingTarget(), nullptr);
}

TEST(GraphicsPort, CoordinatesAddTheTargetOffsetAndSubtractTheOrigin) {
  OffscreenCanvas c(64, 64);
  CountingTarget t(c.dc(), 10, 20);
  RuntimeObject* g = vx::NewGraphics(&t, false);
  RuntimeGraphicsFillRect(g, 0, 0, 2, 2);
  EXPECT_EQ(c.At(10, 20), kBlack);
  EXPECT_EQ(c.Count(kBlack), 4);
  // This origin cancels the target's offset: 5 + 10 - 10 and 5 + 20 - 20 put the pixel at (5, 5)
  // of the context. Reading it back goes through the same mapping.
  vx::SetPortOrigin(vx::PortOf(g), 10, 20);
  graphicsPixelSetter(g, 5, 5, 0x0000FF);
  EXPECT_EQ(c.At(5, 5), 0x0000FFu);
  EXPECT_EQ(graphicsPixelGetter(g, 5, 5), 0x0000FFu);
  vx::ReleaseObject(g);
}

// A shifted origin moves text and filled polygons like every other shape.
TEST(GraphicsPort, TextAndFilledPolygonsFollowTheOrigin) {
  OffscreenCanvas plain(60, 40), shifted(60, 40);
  vx::SetPortOrigin(vx::PortOf(shifted.g()), 5, 7);
  RuntimeString* text = vx::str::makeC("Hi");
  // The points are x, y pairs starting at element 1; element 0 is 0 in both arrays. The second
  // array adds 5 to each x and 7 to each y, which the shifted origin takes off again.
  vxtest::IntArrayFixture triangle(6, {0, 40, 5, 55, 5, 40, 20});
  vxtest::IntArrayFixture moved(6, {0, 45, 12, 60, 12, 45, 27});
  RuntimeGraphicsDrawString(plain.g(), text, 2, 20, 0);
  RuntimeGraphicsDrawString(shifted.g(), text, 7, 27, 0);
  graphicsFillPolygon(plain.g(), triangle.array());
  graphicsFillPolygon(shifted.g(), moved.array());
  vx::str::release(text);
  // Two blank canvases would also match, so first make sure that something was drawn.
  ASSERT_GT(plain.CountNot(kWhite), 10);
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 60; ++x) ASSERT_EQ(plain.At(x, y), shifted.At(x, y)) << x << "," << y;
  }
}

TEST(GraphicsPort, GraphicsForACanvasInItsWindowsContextIsRelativeToTheCanvas) {
  OffscreenCanvas window(64, 64);
  // The size comes first, then the canvas's place in the window: 20 by 10 at (30, 40).
  RuntimeObject* canvas = vx::NewGraphicsForDC(window.dc(), 20, 10, 30, 40);
  EXPECT_EQ(graphicsWidthGetter(canvas, 0), 20);
  EXPECT_EQ(graphicsHeightGetter(canvas, 0), 10);
  RuntimeGraphicsDrawLine(canvas, 0, 0, 4, 0);
  // The line includes both ends, so 0 to 4 is 5 pixels, at x 30 to 34 in the window.
  EXPECT_EQ(window.Count(kBlack), 5);
  EXPECT_EQ(window.At(30, 40), kBlack);
  EXPECT_EQ(window.At(34, 40), kBlack);
  vx::ReleaseObject(canvas);
}

TEST(GraphicsPort, ClipRectLimitsDrawingAndTheContextGetsItsClipBack) {
  OffscreenCanvas c(32, 32);
  vx::Rect16 clip = vx::RectFromExtent(4, 4, 8, 8);
  vx::SetPortClipRect(vx::PortOf(c.g()), &clip);
  RuntimeGraphicsFillRect(c.g(), 0, 0, 32, 32);
  // The clip covers 4 to 11 both ways, 8 by 8 pixels, so (12, 12) is just outside it.
  EXPECT_EQ(c.Count(kBlack), 64);
  EXPECT_EQ(c.At(4, 4), kBlack);
  EXPECT_EQ(c.At(12, 12), kWhite);
  vx::ReleaseDrawing();
  // GetClipRgn needs an existing region to write to, and returns 0 when the context has no clip
  // region.
  HRGN probe = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetClipRgn(c.dc(), probe), 0);  // it had none before
  DeleteObject(probe);
  // Null takes the port's clip away, so the next fill reaches all 32 by 32 pixels.
  vx::SetPortClipRect(vx::PortOf(c.g()), nullptr);
  RuntimeGraphicsFillRect(c.g(), 0, 0, 32, 32);
  EXPECT_EQ(c.Count(kBlack), 1024);
}

TEST(GraphicsPort, ClipIsIntersectedWithTheContextsOwn) {
  OffscreenCanvas c(32, 32);
  HRGN own = CreateRectRgn(0, 0, 8, 32);
  SelectClipRgn(c.dc(), own);
  // SelectClipRgn works with a copy of the region, so the handle can be deleted at once.
  DeleteObject(own);
  vx::Rect16 clip = vx::RectFromExtent(4, 0, 20, 4);
  vx::SetPortClipRect(vx::PortOf(c.g()), &clip);
  RuntimeGraphicsFillRect(c.g(), 0, 0, 32, 32);
  EXPECT_EQ(c.Count(kBlack), 16);  // x 4 ... 7, y 0 ... 3
  vx::ReleaseDrawing();
  RECT box;
  EXPECT_EQ(GetClipBox(c.dc(), &box), SIMPLEREGION);
  // The context has its own region back, 8 wide and 32 high, and not the 4 by 4 intersection used
  // for drawing.
  EXPECT_EQ(box.right, 8);
  EXPECT_EQ(box.bottom, 32);
  SelectClipRgn(c.dc(), nullptr);
}

TEST(GraphicsPort, PortWithoutTargetDrawsNothingAndReadsZero) {
  OffscreenCanvas c(16, 16);
  vx::DetachPortTarget(vx::PortOf(c.g()));
  // The Graphics object outlives its target. Drawing calls, even one with null text, must leave
  // the canvas white, and measurements give 0.
  RuntimeGraphicsFillRect(c.g(), 0, 0, 16, 16);
  RuntimeGraphicsDrawString(c.g(), nullptr, 0, 0, 0);
  EXPECT_EQ(c.Count(kWhite), 256);
  EXPECT_EQ(graphicsWidthGetter(c.g(), 0), 0);
  EXPECT_EQ(RuntimeGraphicsTextAscent(c.g()), 0);
  EXPECT_EQ(graphicsPixelGetter(c.g(), 0, 0), 0u);
}

TEST(GraphicsPort, FontChangesReachTheNextText) {
  OffscreenCanvas c(16, 16);
  graphicsTextSizeSetter(c.g(), 0, 10);
  int32_t small = RuntimeGraphicsTextHeight(c.g());
  // The height was measured just before, so a font is already in use and the new size has to
  // replace it.
  graphicsTextSizeSetter(c.g(), 0, 30);
  EXPECT_GT(RuntimeGraphicsTextHeight(c.g()), small);
  // A drawing call on another port between keeps the selected font.
  OffscreenCanvas other(8, 8);
  RuntimeGraphicsFillRect(other.g(), 0, 0, 1, 1);
  EXPECT_GT(RuntimeGraphicsTextHeight(c.g()), small);
}

}  // namespace
