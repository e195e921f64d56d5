// The drawing state behind every Graphics: pen, colour, font, origin and clip,
// and the device context lent by its drawing target while the port is the
// current one. At most one port is current; the runtime releases it whenever it
// leaves drawing, so no port keeps a device context across events.
#pragma once
#include <windows.h>

#include <cstdint>

#include "graphics/color/color.h"
#include "graphics/port/drawing_target.h"

struct RuntimeString;

namespace vx {

constexpr uint32_t kStyleBold = 1, kStyleItalic = 2, kStyleUnderline = 4;

struct GraphicsPort {
  uint8_t metricsValid;
  TEXTMETRICA metrics;  // of the selected font; height and ascent are used
  HDC dc;               // lent by the target while current, else nil
  uintptr_t releaseToken;
  HFONT selectedFont;   // from the font cache, or nil
  uint8_t ownsTarget;   // the port destroys its target with itself
  DrawingTarget* target;  // nil once the target is gone: drawing does nothing
  RuntimeString* fontName;
  int32_t fontSize;
  uint32_t style;  // kStyleBold | kStyleItalic | kStyleUnderline
  int32_t penWidth, penHeight;
  int32_t penX, penY;
  Color48 foreColor;
  uint8_t drawnInto;
  uint8_t fontValid;
  int32_t originX, originY;
  HRGN clipRectRegion, extraClipRegion;
};

GraphicsPort* NewGraphicsPort(DrawingTarget* target, bool ownsTarget);
void DestroyGraphicsPort(GraphicsPort* port);

// Makes the port current (releasing the one before) and returns its device
// context; nil when it has no target or the target lends none.
HDC BeginDrawing(GraphicsPort* port);
// Also selects the port's font, for text and measuring.
HDC BeginText(GraphicsPort* port);
const TEXTMETRICA* PortMetrics(GraphicsPort* port);  // after BeginText

// Releases the current port and unfocuses the focused target: the runtime
// calls it whenever it leaves drawing.
void ReleaseDrawing();
GraphicsPort* CurrentPort();

// The target is going away: the port forgets it (releasing the device context
// first if the port is current). Later drawing does nothing.
void DetachPortTarget(GraphicsPort* port);

// Font state; every change makes the font be looked up again.
void SetPortFont(GraphicsPort* port, RuntimeString* name, int32_t size, uint32_t style);

// Clipping to a rectangle in target coordinates (nil: none), and to an extra
// region the port takes over (nil: none). Take effect when the port next
// becomes current.
void SetPortClipRect(GraphicsPort* port, const Rect16* r);
void SetPortExtraClip(GraphicsPort* port, HRGN region);
// Shifted while a window draws itself into another Graphics.
void SetPortOrigin(GraphicsPort* port, int32_t x, int32_t y);

// Target coordinates to device coordinates: plus the target's left and top,
// minus the drawing origin (wrapping, never overflowing). Every operation
// follows a shifted origin, text and filled polygons as well as shapes, so a
// window drawn into another Graphics keeps its text in place.
struct PortOffset {
  int32_t dx, dy;
  int32_t X(int32_t x) const { return int32_t(uint32_t(x) + uint32_t(dx)); }
  int32_t Y(int32_t y) const { return int32_t(uint32_t(y) + uint32_t(dy)); }
};
PortOffset OffsetOf(GraphicsPort* port);  // the port must have a target

}  // namespace vx
