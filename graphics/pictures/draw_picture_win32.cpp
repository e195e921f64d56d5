// Graphics.DrawPicture: a part of a picture copied, scaled as needed, into the
// destination rectangle of a Graphics.
#include "graphics/pictures/copy_rects.h"
#include "graphics/pictures/picture_object.h"
#include "graphics/port/graphics_object.h"

namespace {
// The value compiled code passes for an argument left out.
constexpr int32_t kNotGiven = -10000;
}  // namespace

extern "C" {

void RuntimeGraphicsDrawPicture(RuntimeObject* g, RuntimeObject* picture, int32_t x, int32_t y, int32_t width,
                                int32_t height, int32_t sourceX, int32_t sourceY, int32_t sourceWidth,
                                int32_t sourceHeight) {
  vx::PictureObject* p = vx::AsPicture(picture);
  vx::GraphicsPort* port = vx::PortOf(g);
  if (p == nullptr || p->image == nullptr || !p->image->HasBitmap()) return;
  if (width == kNotGiven) width = p->image->ImageWidth();
  if (height == kNotGiven) height = p->image->ImageHeight();
  if (sourceX == kNotGiven) sourceX = 0;
  if (sourceY == kNotGiven) sourceY = 0;
  if (sourceWidth == kNotGiven) sourceWidth = width;
  if (sourceHeight == kNotGiven) sourceHeight = height;
  HDC dc = vx::BeginDrawing(port);
  if (dc == nullptr) return;
  port->drawnInto = 1;
  // The destination is a drawing rectangle like every shape's: translated,
  // then held in 16 bits.
  vx::PortOffset o = vx::OffsetOf(port);
  vx::Rect16 dst = vx::RectFromExtent(o.X(x), o.Y(y), width, height);
  vx::CopyRects r{sourceX, sourceY, sourceWidth, sourceHeight,
                  dst.left, dst.top, int32_t(dst.right) - dst.left, int32_t(dst.bottom) - dst.top};
  if (!vx::ClipCopyToPicture(p->image->ImageWidth(), p->image->ImageHeight(), &r)) return;
  p->image->Draw(dc, r, p->transparent != 0);
}

}
