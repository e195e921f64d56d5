// Line, Rectangle, Oval and RoundRectangle: drawn with a Graphics on the pane.
#include "ui/controls/display/display_panes.h"

#include <cstdlib>

#include "graphics/port/graphics_object.h"
#include "runtime/objects/objects.h"

extern "C" {
// Paints the four shape controls through the runtime's own Graphics calls. ShapePane::Draw wraps
// the device context in a temporary Graphics and passes it to the subclass's DrawShape, which sets
// colour and pen and then draws. The shapes work in coordinates local to the pane, with 0, 0 at
// its top left; a line keeps its end points in the same coordinates as the pane's bounds and
// converts them as it draws.
void RuntimeGraphicsDrawLine(RuntimeObject* g, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
void RuntimeGraphicsFillRect(RuntimeObject* g, int32_t x, int32_t y, int32_t width, int32_t height);
void RuntimeGraphicsDrawOval(RuntimeObject* g, int32_t x, int32_t y, int32_t width, int32_t height);
void RuntimeGraphicsFillOval(RuntimeObject* g, int32_t x, int32_t y, int32_t width, int32_t height);
void RuntimeGraphicsDrawRoundRect(RuntimeObject* g, int32_t x, int32_t y, int32_t width, int32_t height,
                                  int32_t ovalWidth, int32_t ovalHeight);
void RuntimeGraphicsFillRoundRect(RuntimeObject* g, int32_t x, int32_t y, int32_t width, int32_t height,
                                  int32_t ovalWidth, int32_t ovalHeight);
}

namespace vx {
namespace ui {

ShapePane::ShapePane(WindowPane* window, int32_t tabPanelIndex, const Rect16& bounds)
    : CustomPane(window, tabPanelIndex, bounds) {}

// The Graphics lives for this one call, so DrawShape must not hold on to it. If none can be made,
// nothing is painted. ReleaseDrawing comes before the object is released, as in CanvasPane::Draw.
void ShapePane::Draw(HDC dc) {
  RuntimeObject* g = NewGraphicsForDC(dc, Width(), Height(), Bounds().left, Bounds().top);
  if (!g) return;
  DrawShape(g);
  ReleaseDrawing();
  ReleaseObject(g);
}

// The ends may come in either order. From 10, 20 to 4, 20 the result is left 4, top 20, right 11,
// bottom 21; without the added 1 this horizontal line would have a pane of no height. Coordinates
// must fit 16 bits with that 1 included, so 32766 is the highest.
Rect16 LinePane::BoundsOf(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  Rect16 r;
  r.left = static_cast<int16_t>(x1 < x2 ? x1 : x2);
  r.top = static_cast<int16_t>(y1 < y2 ? y1 : y2);
  r.right = static_cast<int16_t>((x1 < x2 ? x2 : x1) + 1);
  r.bottom = static_cast<int16_t>((y1 < y2 ? y2 : y1) + 1);
  return r;
}

LinePane::LinePane(WindowPane* window, int32_t tabPanelIndex, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
    : ShapePane(window, tabPanelIndex, BoundsOf(x1, y1, x2, y2)), x1_(x1), y1_(y1), x2_(x2), y2_(y2) {}

void LinePane::SetEnds(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  x1_ = x1, y1_ = y1, x2_ = x2, y2_ = y2;
  // Invalidated on both sides of the move: first the old rectangle, so the old line is erased,
  // then the new one. The ends and the bounds must change together, since DrawShape subtracts one
  // from the other.
  Invalidate();
  SetBounds(BoundsOf(x1, y1, x2, y2), true);
  Invalidate();
}

void LinePane::DrawShape(RuntimeObject* g) {
  graphicsForeColorSetter(g, 0, borderColor);
  graphicsPenWidthSetter(g, 0, borderWidth);
  graphicsPenHeightSetter(g, 0, borderWidth);
  int32_t l = Bounds().left, t = Bounds().top;
  RuntimeGraphicsDrawLine(g, x1_ - l, y1_ - t, x2_ - l, y2_ - t);
}

void RectanglePane::DrawShape(RuntimeObject* g) {
  int32_t w = Width(), h = Height();
  int32_t bw = std::abs(borderWidth);
  graphicsForeColorSetter(g, 0, fillColor);
  RuntimeGraphicsFillRect(g, bw, bw, w - 2 * bw, h - 2 * bw);
  graphicsPenWidthSetter(g, 0, 1);
  graphicsPenHeightSetter(g, 0, 1);
  for (int32_t i = 0; i < bw; ++i) {
    graphicsForeColorSetter(g, 0, topLeftColor);
    RuntimeGraphicsDrawLine(g, i, h - i - 1, i, i);
    RuntimeGraphicsDrawLine(g, i, i, w - i, i);
    graphicsForeColorSetter(g, 0, bottomRightColor);
    RuntimeGraphicsDrawLine(g, i + 1, h - i - 1, w - i - 1, h - i - 1);
    RuntimeGraphicsDrawLine(g, w - i - 1, h - i - 1, w - i - 1, i - 1);
  }
}

void OvalPane::DrawShape(RuntimeObject* g) {
  graphicsForeColorSetter(g, 0, fillColor);
  RuntimeGraphicsFillOval(g, 0, 0, Width(), Height());
  if (borderWidth <= 0) return;
  graphicsForeColorSetter(g, 0, borderColor);
  graphicsPenWidthSetter(g, 0, borderWidth);
  graphicsPenHeightSetter(g, 0, borderWidth);
  RuntimeGraphicsDrawOval(g, 0, 0, Width(), Height());
}

void RoundRectanglePane::DrawShape(RuntimeObject* g) {
  graphicsForeColorSetter(g, 0, fillColor);
  RuntimeGraphicsFillRoundRect(g, 0, 0, Width(), Height(), ovalWidth, ovalHeight);
  if (borderWidth <= 0) return;
  graphicsForeColorSetter(g, 0, borderColor);
  graphicsPenWidthSetter(g, 0, borderWidth);
  graphicsPenHeightSetter(g, 0, borderWidth);
  RuntimeGraphicsDrawRoundRect(g, 0, 0, Width(), Height(), ovalWidth, ovalHeight);
}

}  // namespace ui
}  // namespace vx
