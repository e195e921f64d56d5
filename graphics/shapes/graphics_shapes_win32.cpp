// The shape entries of Graphics: lines, rectangles, ovals, round rectangles,
// polygons, pixels and the icons. Each pen and brush is made for its one
// primitive and deleted right after it.
#include "graphics/port/graphics_object.h"
#include "graphics/shapes/polygon_points.h"
#include "graphics/shapes/shape_geometry.h"

namespace vx {

namespace {
// Draws shapes with GDI through the port that Begin makes current, and does nothing when no device
// context can be had. Callers give target coordinates, and the port's offset must be added exactly
// once: MoveTo and SegmentTo add it for lines and outlines, DeviceRect adds it for ovals, round
// rectangles and fills, and polygon fills and pixels add it point by point. Colour comes from the
// port's fore colour, except for clearing, which is white, and for setting a pixel, which takes
// its own colour.
COLORREF ForeRef(GraphicsPort* port) { return ColorToDevice(NarrowColor(port->foreColor)); }

// The port made current, with its offset; nil when there is nothing to draw into.
HDC Begin(RuntimeObject* g, GraphicsPort** port, PortOffset* offset) {
  *port = PortOf(g);
  // BeginDrawing accepts a nil port, so a wrong object ends here as a nil context. The offset is
  // then left unset, and callers must return before using it.
  HDC dc = BeginDrawing(*port);
  if (dc) {
    *offset = OffsetOf(*port);
    (*port)->drawnInto = 1;
  }
  return dc;
}

// One segment from the pen position, with its own pen; device coordinates.
void Segment(HDC dc, GraphicsPort* port, int32_t x, int32_t y) {
  // Made afresh for each segment, so a change of pen width or colour shows on the very next one.
  HPEN pen = CreatePen(PS_SOLID, port->penWidth, ForeRef(port));
  HGDIOBJ old = SelectObject(dc, pen);
  LineTo(dc, x, y);
  // The old pen goes back first, because GDI does not delete a pen properly while it is selected.
  SelectObject(dc, old);
  DeleteObject(pen);
}

// The pen position is kept in target coordinates.
void SegmentTo(HDC dc, GraphicsPort* port, const PortOffset& o, int32_t x, int32_t y) {
  // LineTo starts from the context's own current position, not from penX and penY, so a MoveTo
  // must come before the first segment. The two fields only record where the pen ended.
  Segment(dc, port, o.X(x), o.Y(y));
  port->penX = x;
  port->penY = y;
}

void MoveTo(HDC dc, GraphicsPort* port, const PortOffset& o, int32_t x, int32_t y) {
  MoveToEx(dc, o.X(x), o.Y(y), nullptr);
  port->penX = x;
  port->penY = y;
}

Rect16 DeviceRect(const PortOffset& o, int32_t x, int32_t y, int32_t width, int32_t height) {
  // Only the corner is shifted; width and height are extents and stay as given. With an offset of
  // 20, x 10 and width 30 become a corner at 30, still 30 wide.
  return RectFromExtent(o.X(x), o.Y(y), width, height);
}

enum class Outline { kPen, kNone };
enum class Interior { kHollow, kSolid };

// Selects the pen and brush of an oval or round rectangle, runs the shape and
// puts the old ones back.
template <typename Shape>
void WithPenAndBrush(HDC dc, GraphicsPort* port, Outline outline, Interior interior, Shape shape) {
  // An outline uses the port's pen width; without one, the stock null pen keeps GDI from drawing
  // an edge with whatever pen was selected before.
  HPEN pen = outline == Outline::kPen ? CreatePen(PS_SOLID, port->penWidth, ForeRef(port))
                                      : static_cast<HPEN>(GetStockObject(NULL_PEN));
  // The hollow stock brush leaves the inside untouched, so a drawn oval does not cover what lies
  // beneath it.
  HBRUSH brush = interior == Interior::kSolid ? CreateSolidBrush(ForeRef(port))
                                              : static_cast<HBRUSH>(GetStockObject(HOLLOW_BRUSH));
  HGDIOBJ oldPen = SelectObject(dc, pen);
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  shape();
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  // Only the objects made above are deleted; stock objects belong to the system. Both tests must
  // match the choices made at the top.
  if (outline == Outline::kPen) DeleteObject(pen);
  if (interior == Interior::kSolid) DeleteObject(brush);
}

void Oval(RuntimeObject* g, int32_t x, int32_t y, int32_t w, int32_t h, Outline outline, Interior interior) {
  GraphicsPort* port;
  PortOffset o;
  HDC dc = Begin(g, &port, &o);
  if (dc == nullptr) return;
  // The rectangle is already in device coordinates, so it goes straight to Ellipse without another
  // offset.
  Rect16 r = NormalisedRect(DeviceRect(o, x, y, w, h));
  WithPenAndBrush(dc, port, outline, interior, [&] { Ellipse(dc, r.left, r.top, r.right, r.bottom); });
}

void RoundRectangle(RuntimeObject* g, int32_t x, int32_t y, int32_t w, int32_t h, int32_t ow, int32_t oh,
                    Outline outline, Interior interior) {
  GraphicsPort* port;
  PortOffset o;
  HDC dc = Begin(g, &port, &o);
  if (dc == nullptr) return;
  Rect16 r = NormalisedRect(DeviceRect(o, x, y, w, h));
  // The corner sizes ow and oh are extents, so they take no offset.
  WithPenAndBrush(dc, port, outline, interior,
                  [&] { RoundRect(dc, r.left, r.top, r.right, r.bottom, ow, oh); });
}

void FillWith(HDC dc, Rect16 r, HBRUSH brush) {
  // FillRect leaves out the right and bottom edges: a rectangle from 10 to 40 paints columns 10 to
  // 39. The brush stays with the caller.
  RECT rect{r.left, r.top, r.right, r.bottom};
  FillRect(dc, &rect, brush);
}
}  // namespace

}  // namespace vx

using namespace vx;

extern "C" {

void RuntimeGraphicsDrawLine(RuntimeObject* g, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  GraphicsPort* port;
  PortOffset o;
  HDC dc = Begin(g, &port, &o);
  if (dc == nullptr) return;
  // LineTo stops short of its end point, so the run's ends are drawn rather than the raw ones. The
  // pen position is left at run.to, which can differ from x2, y2.
  LineRun run = LineIncludingEnds(x1, y1, x2, y2);
  MoveTo(dc, port, o, run.from.x, run.from.y);
  SegmentTo(dc, port, o, run.to.x, run.to.y);
}

void RuntimeGraphicsDrawRect(RuntimeObject* g, int32_t x, int32_t y, int32_t width, int32_t height) {
  GraphicsPort* port;
  PortOffset o;
  HDC dc = Begin(g, &port, &o);
  if (dc == nullptr) return;
  // Four segments; each leaves out its last point, which the next one draws.
  Rect16 r = NormalisedRect(RectFromExtent(x, y, width, height));
  // The corners are still in target coordinates, because MoveTo and SegmentTo add the offset.
  // Using DeviceRect here would add it twice: at an offset of 20, a left of 10 would land on 50
  // instead of 30.
  MoveTo(dc, port, o, r.left, r.top);
  SegmentTo(dc, port, o, r.right, r.top);
  SegmentTo(dc, port, o, r.right, r.bottom);
  SegmentTo(dc, port, o, r.left, r.bottom);
  SegmentTo(dc, port, o, r.left, r.top);
}

void RuntimeGraphicsFillRect(RuntimeObject* g, int32_t x, int32_t y, int32_t width, int32_t height) {
  GraphicsPort* port;
  PortOffset o;
  HDC dc = Begin(g, &port, &o);
  if (dc == nullptr) return;
  HBRUSH brush = CreateSolidBrush(ForeRef(port));
  FillWith(dc, DeviceRect(o, x, y, width, height), brush);
  DeleteObject(brush);
}

void RuntimeGraphicsClearRect(RuntimeObject* g, int32_t x, int32_t y, int32_t width, int32_t height) {
  GraphicsPort* port;
  PortOffset o;
  HDC dc = Begin(g, &port, &o);
  if (dc == nullptr) return;
  // Uses a stock brush, so there is nothing to delete, and the fore colour plays no part.
  FillWith(dc, DeviceRect(o, x, y, width, height), static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
}

void RuntimeGraphicsDrawOval(RuntimeObject* g, int32_t x, int32_t y, int32_t width, int32_t height) {
  Oval(g, x, y, width, height, Outline::kPen, Interior::kHollow);
}
void RuntimeGraphicsFillOval(RuntimeObject* g, int32_t x, int32_t y, int32_t width, int32_t height) {
  Oval(g, x, y, width, height, Outline::kNone, Interior::kSolid);
}

void RuntimeGraphicsDrawRoundRect(RuntimeObject* g, int32_t x, int32_t y, int32_t width, int32_t height,
                                  int32_t ovalWidth, int32_t ovalHeight) {
  RoundRectangle(g, x, y, width, height, ovalWidth, ovalHeight, Outline::kPen, Interior::kHollow);
}
void RuntimeGraphicsFillRoundRect(RuntimeObject* g, int32_t x, int32_t y, int32_t width, int32_t height,
                                  int32_t ovalWidth, int32_t ovalHeight) {
  RoundRectangle(g, x, y, width, height, ovalWidth, ovalHeight, Outline::kNone, Interior::kSolid);
}

void graphicsDrawPolygon(RuntimeObject* g, void* array) {
  GraphicsPort* port;
  PortOffset o;
  HDC dc = Begin(g, &port, &o);
  if (dc == nullptr) return;
  PolygonPoints p;
  if (!PolygonPointsOf(array, &p) || p.count == 0) return;
  MoveTo(dc, port, o, p.points[0].x, p.points[0].y);
  // Each vertex is left out by the segment that ends on it and drawn by the one that starts there.
  for (int32_t k = 1; k < p.count; ++k) SegmentTo(dc, port, o, p.points[k].x, p.points[k].y);
  if (p.lastIndex > 2) SegmentTo(dc, port, o, p.points[0].x, p.points[0].y);
  FreePolygonPoints(&p);
}

void graphicsFillPolygon(RuntimeObject* g, void* array) {
  GraphicsPort* port;
  PortOffset o;
  HDC dc = Begin(g, &port, &o);
  if (dc == nullptr) return;
  PolygonPoints p;
  if (!PolygonPointsOf(array, &p) || p.count == 0) return;
  // The points are converted in place, without a second array. Both pointers name the same memory,
  // so from the loop on, p.points holds device coordinates and must not be offset again.
  POINT* device = static_cast<POINT*>(static_cast<void*>(p.points));  // same layout: two 32-bit words
  static_assert(sizeof(POINT) == sizeof(Point32), "point layout");
  // Each POINT is built in full from the old x and y before it is stored, so overwriting the same
  // element is harmless.
  for (int32_t k = 0; k < p.count; ++k) device[k] = POINT{o.X(p.points[k].x), o.Y(p.points[k].y)};
  // The edge is one wide whatever the port's pen width, and has the fill's colour, so it blends
  // into the interior.
  HPEN pen = CreatePen(PS_SOLID, 1, ForeRef(port));
  HBRUSH brush = CreateSolidBrush(ForeRef(port));
  HGDIOBJ oldPen = SelectObject(dc, pen);
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  // Polygon joins the last point to the first by itself, so no closing point is added. It does not
  // use or move the pen position.
  Polygon(dc, device, p.count);
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(brush);
  DeleteObject(pen);
  FreePolygonPoints(&p);
}

uint32_t graphicsPixelGetter(RuntimeObject* g, int32_t x, int32_t y) {
  GraphicsPort* port = PortOf(g);
  // Calls BeginDrawing directly instead of Begin, so that reading a pixel does not mark the port
  // as drawn into.
  HDC dc = BeginDrawing(port);
  if (dc == nullptr) return 0;
  PortOffset o = OffsetOf(port);
  COLORREF ref = GetPixel(dc, o.X(x), o.Y(y));
  // GetPixel reports this for a point outside the clip region; the result 0 is the same as for no
  // device context.
  if (ref == CLR_INVALID) return 0;
  // Takes the same widening and narrowing steps as a fore colour that is set and read back, so the
  // two can be compared.
  return NarrowColor(WideColor(ColorFromDevice(ref)));
}

void graphicsPixelSetter(RuntimeObject* g, int32_t x, int32_t y, uint32_t color) {
  GraphicsPort* port;
  PortOffset o;
  HDC dc = Begin(g, &port, &o);
  if (dc == nullptr) return;
  // The colour is used for this one pixel and the port's fore colour stays as it was. A point
  // outside the clip region is not painted.
  SetPixel(dc, o.X(x), o.Y(y), ColorToDevice(color));
}

// The standard alert icons are not drawn into a Graphics.
void graphicsDrawStopIcon(RuntimeObject*, int32_t, int32_t) {}
void graphicsDrawNoteIcon(RuntimeObject*, int32_t, int32_t) {}
void graphicsDrawCautionIcon(RuntimeObject*, int32_t, int32_t) {}

}
