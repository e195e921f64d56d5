// The text entries of Graphics: drawing a string on its baseline or wrapped in
// a box, and measuring width, height and ascent in the port's font.
#include "base/strings/string.h"
#include "graphics/port/graphics_object.h"

using namespace vx;

extern "C" {

void RuntimeGraphicsDrawString(RuntimeObject* g, RuntimeString* text, int32_t x, int32_t y, int32_t wrapWidth) {
  if (text == nullptr) return;
  GraphicsPort* port = PortOf(g);
  HDC dc = BeginText(port);
  if (dc == nullptr) return;
  port->drawnInto = 1;
  PortOffset o = OffsetOf(port);
  COLORREF oldColor = SetTextColor(dc, ColorToDevice(NarrowColor(port->foreColor)));
  if (wrapWidth == 0) {
    UINT oldAlign = SetTextAlign(dc, TA_BASELINE | TA_LEFT | TA_NOUPDATECP);
    TextOutA(dc, o.X(x), o.Y(y), str::text(text), str::length(text));
    SetTextAlign(dc, oldAlign);
  } else {
    // A box whose first line's baseline falls on y, unbounded below.
    int32_t top = o.Y(y) - PortMetrics(port)->tmAscent;
    RECT box{o.X(x), top, o.X(x) + wrapWidth, 0x3FFFFFFF};
    UINT oldAlign = SetTextAlign(dc, TA_TOP | TA_LEFT | TA_NOUPDATECP);
    DrawTextA(dc, str::text(text), str::length(text), &box, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX | DT_NOCLIP);
    SetTextAlign(dc, oldAlign);
  }
  SetTextColor(dc, oldColor);
}

int32_t RuntimeGraphicsStringWidth(RuntimeObject* g, RuntimeString* text) {
  if (text == nullptr) return 0;
  HDC dc = BeginText(PortOf(g));
  if (dc == nullptr) return 0;
  SIZE size{0, 0};
  if (!GetTextExtentPoint32A(dc, str::text(text), str::length(text), &size)) return 0;
  return size.cx;
}

int32_t RuntimeGraphicsTextHeight(RuntimeObject* g) {
  GraphicsPort* port = PortOf(g);
  if (BeginText(port) == nullptr) return 0;
  return PortMetrics(port)->tmHeight;
}

int32_t RuntimeGraphicsTextAscent(RuntimeObject* g) {
  GraphicsPort* port = PortOf(g);
  if (BeginText(port) == nullptr) return 0;
  return PortMetrics(port)->tmAscent;
}

}
