// Rectangle building and normalisation, and the end-point rule of lines.
#include "graphics/shapes/shape_geometry.h"

namespace vx {

Rect16 RectFromExtent(int32_t left, int32_t top, int32_t width, int32_t height) {
  // Unsigned arithmetic: the sums wrap instead of overflowing.
  uint32_t l = uint32_t(left), t = uint32_t(top);
  return Rect16{int16_t(uint16_t(t)), int16_t(uint16_t(l)), int16_t(uint16_t(t + uint32_t(height))),
                int16_t(uint16_t(l + uint32_t(width)))};
}

Rect16 NormalisedRect(Rect16 r) {
  if (r.left > r.right) {
    int16_t s = r.left;
    r.left = r.right;
    r.right = s;
  }
  if (r.top > r.bottom) {
    int16_t s = r.top;
    r.top = r.bottom;
    r.bottom = s;
  }
  return r;
}

namespace {
// One pixel further, wrapping at the ends of the 32-bit range.
int32_t Step(int32_t v, int32_t by) { return int32_t(uint32_t(v) + uint32_t(by)); }
}  // namespace

LineRun LineIncludingEnds(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  if (x1 > x2) {
    int32_t sx = x1, sy = y1;
    x1 = x2;
    y1 = y2;
    x2 = sx;
    y2 = sy;
  }
  LineRun run{{x1, y1}, {x2, y2}};
  if (x1 == x2) {
    // Vertical: only y moves (a single point is drawn as one going down).
    run.to.y = Step(y2, y2 < y1 ? -1 : 1);
  } else {
    run.to.x = Step(x2, 1);
    if (y2 != y1) run.to.y = Step(y2, y2 > y1 ? 1 : -1);
  }
  return run;
}

}  // namespace vx
