// Graphics ports: creation and destruction, becoming the current port (the
// device context, its clip region and the selected font), and releasing it.
#include "graphics/port/graphics_port.h"

#include <cstring>

#include "base/memory/memory.h"
#include "base/strings/string.h"
#include "graphics/text/font_cache.h"

namespace vx {

namespace {
// The one current port, and the clip region its device context had before the
// port changed it.
GraphicsPort* gCurrent = nullptr;
HRGN gSavedClip = nullptr;
// False means the context came with no clip region, so it is restored by selecting none.
bool gHadClip = false;
bool gChangedClip = false;

DrawingTarget* gFocused = nullptr;

void ReleaseCurrent() {
  GraphicsPort* port = gCurrent;
  if (port == nullptr) return;
  gCurrent = nullptr;
  if (port->dc == nullptr) return;
  if (gChangedClip) SelectClipRgn(port->dc, gHadClip ? gSavedClip : nullptr);
  gChangedClip = false;
  // A font should not be deleted while it is selected into a context. The stock font takes its
  // place, so the cache can delete the port's font later.
  if (port->selectedFont) SelectObject(port->dc, GetStockObject(SYSTEM_FONT));
  HDC dc = port->dc;
  port->dc = nullptr;
  if (port->target) port->target->ReturnDC(dc, port->releaseToken);
}

void ApplyClip(GraphicsPort* port) {
  if (port->clipRectRegion == nullptr && port->extraClipRegion == nullptr) return;
  // Starts from a region covering the 16-bit coordinate range and narrows it by each clip that
  // exists. A saved clip spanning x 0 to 100 and a clip rectangle spanning 50 to 200 leave 50 to
  // 100.
  HRGN clip = CreateRectRgn(-32768, -32768, 32767, 32767);
  if (clip == nullptr) return;
  if (gHadClip) CombineRgn(clip, clip, gSavedClip, RGN_AND);
  if (port->clipRectRegion) CombineRgn(clip, clip, port->clipRectRegion, RGN_AND);
  if (port->extraClipRegion) CombineRgn(clip, clip, port->extraClipRegion, RGN_AND);
  SelectClipRgn(port->dc, clip);
  // SelectClipRgn works on a copy, so the region still belongs to this function.
  DeleteObject(clip);
  gChangedClip = true;
}
}  // namespace

void FocusDrawingTarget(DrawingTarget* t) {
  if (gFocused == t) return;
  DrawingTarget* old = gFocused;
  // While the old target's Unfocused runs, no target has the focus; the new one is recorded before
  // its Focused is called.
  gFocused = nullptr;
  if (old) old->Unfocused();
  gFocused = t;
  if (t) t->Focused();
}

DrawingTarget* FocusedDrawingTarget() { return gFocused; }

GraphicsPort* NewGraphicsPort(DrawingTarget* target, bool ownsTarget) {
  GraphicsPort* port = static_cast<GraphicsPort*>(NewRecord(sizeof(GraphicsPort)));
  std::memset(port, 0, sizeof *port);
  port->target = target;
  port->ownsTarget = ownsTarget;
  port->fontName = str::makeC("System");
  port->fontSize = 12;
  port->penWidth = 1;
  port->penHeight = 1;
  return port;
}

void DestroyGraphicsPort(GraphicsPort* port) {
  if (port == nullptr) return;
  if (gCurrent == port) ReleaseCurrent();
  // ReleaseCurrent has already set dc to nil if this port was current, so the context is not
  // returned twice.
  if (port->dc && port->target) port->target->ReturnDC(port->dc, port->releaseToken);
  port->dc = nullptr;
  ReleaseFont(port->selectedFont);
  if (port->clipRectRegion) DeleteObject(port->clipRectRegion);
  if (port->extraClipRegion) DeleteObject(port->extraClipRegion);
  str::release(port->fontName);
  // Must come before the delete, since it calls Unfocused on the target.
  if (port->target && gFocused == port->target) FocusDrawingTarget(nullptr);
  if (port->ownsTarget) delete port->target;
  DeleteRecord(port);
}

HDC BeginDrawing(GraphicsPort* port) {
  if (port == nullptr || port->target == nullptr) return nullptr;
  // The clip and font are not applied again to a port that is already current, which is why the
  // clip setters release it first.
  if (gCurrent == port && port->dc) return port->dc;
  ReleaseCurrent();
  FocusDrawingTarget(port->target);
  gCurrent = port;
  port->dc = port->target->LendDC(&port->releaseToken);
  if (port->dc == nullptr) {
    gCurrent = nullptr;
    return nullptr;
  }
  if (gSavedClip == nullptr) gSavedClip = CreateRectRgn(0, 0, 0, 0);
  // GetClipRgn copies into an existing region and returns 1 only when the context has a clip; 0
  // (none) and -1 (failure) both count as no clip.
  gHadClip = gSavedClip && GetClipRgn(port->dc, gSavedClip) == 1;
  gChangedClip = false;
  SetBkMode(port->dc, TRANSPARENT);
  if (port->selectedFont) SelectObject(port->dc, port->selectedFont);
  ApplyClip(port);
  return port->dc;
}

HDC BeginText(GraphicsPort* port) {
  HDC dc = BeginDrawing(port);
  if (dc == nullptr || port->fontValid) return dc;
  HFONT font = AcquireFont(port->fontName, port->fontSize, port->style & kStyleBold,
                           port->style & kStyleItalic, port->style & kStyleUnderline);
  if (font) SelectObject(dc, font);
  // The new font is acquired before the old one goes back. If both are the same cached font, its
  // count goes from 1 to 2 and back to 1, so it is not deleted in between.
  ReleaseFont(port->selectedFont);
  port->selectedFont = font;
  port->fontValid = 1;
  port->metricsValid = 0;
  return dc;
}

const TEXTMETRICA* PortMetrics(GraphicsPort* port) {
  if (!port->metricsValid) {
    if (port->dc == nullptr || !GetTextMetricsA(port->dc, &port->metrics)) {
      std::memset(&port->metrics, 0, sizeof port->metrics);
      // The zeros are not marked valid, so the next call asks the device again.
      return &port->metrics;
    }
    port->metricsValid = 1;
  }
  return &port->metrics;
}

void ReleaseDrawing() {
  ReleaseCurrent();
  FocusDrawingTarget(nullptr);
}

GraphicsPort* CurrentPort() { return gCurrent; }

void DetachPortTarget(GraphicsPort* port) {
  if (port == nullptr || port->target == nullptr) return;
  if (gCurrent == port) ReleaseCurrent();
  if (gFocused == port->target) FocusDrawingTarget(nullptr);
  if (port->ownsTarget) delete port->target;
  port->target = nullptr;
  port->ownsTarget = 0;
}

void SetPortFont(GraphicsPort* port, RuntimeString* name, int32_t size, uint32_t style) {
  str::assign(&port->fontName, name);
  port->fontSize = size;
  port->style = style & (kStyleBold | kStyleItalic | kStyleUnderline);
  // Nothing is selected here: the next BeginText sees the cleared flag and acquires the font.
  port->fontValid = 0;
}

void SetPortClipRect(GraphicsPort* port, const Rect16* r) {
  if (gCurrent == port) ReleaseCurrent();
  if (port->clipRectRegion) DeleteObject(port->clipRectRegion);
  port->clipRectRegion = nullptr;
  if (r && port->target) {
    PortOffset o = OffsetOf(port);
    port->clipRectRegion = CreateRectRgn(o.X(r->left), o.Y(r->top), o.X(r->right), o.Y(r->bottom));
  }
}

void SetPortExtraClip(GraphicsPort* port, HRGN region) {
  if (gCurrent == port) ReleaseCurrent();
  if (port->extraClipRegion) DeleteObject(port->extraClipRegion);
  // The port owns the region from here on and deletes it when it is replaced or the port is
  // destroyed.
  port->extraClipRegion = region;
}

void SetPortOrigin(GraphicsPort* port, int32_t x, int32_t y) {
  port->originX = x;
  port->originY = y;
}

PortOffset OffsetOf(GraphicsPort* port) {
  Rect16 b = port->target->Bounds();
  // Unsigned subtraction wraps instead of overflowing. Bounds starting at 10 with an origin of 30
  // give an offset of -20. The port must have a target.
  return PortOffset{int32_t(uint32_t(b.left) - uint32_t(port->originX)),
                    int32_t(uint32_t(b.top) - uint32_t(port->originY))};
}

}  // namespace vx
