// The geometry of the drawing operations that needs no device: rectangles in
// signed 16-bit fields, normalisation, and where a line must end so that both
// of its end points are drawn.
#pragma once
#include <cstdint>

namespace vx {

// Top, left, bottom, right: the order of every pane and port rectangle.
struct Rect16 {
  int16_t top, left, bottom, right;
};
static_assert(sizeof(Rect16) == 8, "rectangle size");

struct Point32 {
  int32_t x, y;
};

// (left, top, left + width, top + height), each field wrapping to 16 bits.
Rect16 RectFromExtent(int32_t left, int32_t top, int32_t width, int32_t height);
// Left and right, top and bottom exchanged where they are reversed.
Rect16 NormalisedRect(Rect16 r);

// A line from (x1, y1) to (x2, y2), run from left to right: the start, and the
// point to draw to (the device leaves the last point out, so the end is
// extended one pixel in the direction of travel).
struct LineRun {
  Point32 from, to;
};
LineRun LineIncludingEnds(int32_t x1, int32_t y1, int32_t x2, int32_t y2);

}  // namespace vx
