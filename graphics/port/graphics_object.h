// The language's Graphics object: a runtime object of the class "Graphics"
// that owns one GraphicsPort. The window, canvas and picture layers make them
// through NewGraphics; everything else reaches them through the entry points.
#pragma once
#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "graphics/port/graphics_port.h"
#include "runtime/objects/object_layout.h"

namespace vx {

struct GraphicsObject {
  RuntimeObject header;
  GraphicsPort* port;  // owned
  int32_t copies;      // printer pages only
  int32_t firstPage;
  int32_t lastPage;
};
static_assert(sizeof(GraphicsObject) == 40, "Graphics object size");
static_assert(offsetof(GraphicsObject, port) == 24, "Graphics object: port");
static_assert(offsetof(GraphicsObject, copies) == 28, "Graphics object: copies");
static_assert(offsetof(GraphicsObject, firstPage) == 32, "Graphics object: first page");
static_assert(offsetof(GraphicsObject, lastPage) == 36, "Graphics object: last page");

// The class record, registered by InstallGraphics.
ClassRecord* GraphicsClass();

// A new Graphics (one reference) drawing into the target; with ownsTarget the
// port deletes the target when it is destroyed.
RuntimeObject* NewGraphics(DrawingTarget* target, bool ownsTarget);
// The seam for whoever holds a device context: a Graphics drawing into dc,
// width by height, until the object is released (dc must outlive it). A canvas
// drawn in its window's context gives its left and top there: drawing is then
// relative to the canvas.
RuntimeObject* NewGraphicsForDC(HDC dc, int32_t width, int32_t height, int32_t left = 0, int32_t top = 0);

// The port of a Graphics object; nil for nil or an object of another class.
GraphicsPort* PortOf(RuntimeObject* graphics);

void InstallGraphics();

}  // namespace vx

extern "C" {
int32_t graphicsWidthGetter(RuntimeObject* g, int32_t parameter);
int32_t graphicsHeightGetter(RuntimeObject* g, int32_t parameter);
uint32_t graphicsForeColorGetter(RuntimeObject* g, int32_t parameter);
void graphicsForeColorSetter(RuntimeObject* g, int32_t parameter, uint32_t color);
RuntimeString* graphicsTextFontGetter(RuntimeObject* g, int32_t parameter);
void graphicsTextFontSetter(RuntimeObject* g, int32_t parameter, RuntimeString* name);
int32_t graphicsTextSizeGetter(RuntimeObject* g, int32_t parameter);
void graphicsTextSizeSetter(RuntimeObject* g, int32_t parameter, int32_t size);
uint32_t graphicsBoldGetter(RuntimeObject* g, int32_t parameter);
void graphicsBoldSetter(RuntimeObject* g, int32_t parameter, uint32_t on);
uint32_t graphicsItalicGetter(RuntimeObject* g, int32_t parameter);
void graphicsItalicSetter(RuntimeObject* g, int32_t parameter, uint32_t on);
uint32_t graphicsUnderlineGetter(RuntimeObject* g, int32_t parameter);
void graphicsUnderlineSetter(RuntimeObject* g, int32_t parameter, uint32_t on);
int32_t graphicsPenWidthGetter(RuntimeObject* g, int32_t parameter);
void graphicsPenWidthSetter(RuntimeObject* g, int32_t parameter, int32_t width);
int32_t graphicsPenHeightGetter(RuntimeObject* g, int32_t parameter);
void graphicsPenHeightSetter(RuntimeObject* g, int32_t parameter, int32_t height);
int32_t graphicsCopiesGetter(RuntimeObject* g, int32_t parameter);
int32_t graphicsFirstPageGetter(RuntimeObject* g, int32_t parameter);
int32_t graphicsLastPageGetter(RuntimeObject* g, int32_t parameter);
void RuntimeGraphicsNextPage(RuntimeObject* g);

void RuntimeGraphicsDrawLine(RuntimeObject* g, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
void RuntimeGraphicsDrawRect(RuntimeObject* g, int32_t x, int32_t y, int32_t width, int32_t height);
void RuntimeGraphicsFillRect(RuntimeObject* g, int32_t x, int32_t y, int32_t width, int32_t height);
void RuntimeGraphicsClearRect(RuntimeObject* g, int32_t x, int32_t y, int32_t width, int32_t height);
void RuntimeGraphicsDrawOval(RuntimeObject* g, int32_t x, int32_t y, int32_t width, int32_t height);
void RuntimeGraphicsFillOval(RuntimeObject* g, int32_t x, int32_t y, int32_t width, int32_t height);
void RuntimeGraphicsDrawRoundRect(RuntimeObject* g, int32_t x, int32_t y, int32_t width, int32_t height,
                                  int32_t ovalWidth, int32_t ovalHeight);
void RuntimeGraphicsFillRoundRect(RuntimeObject* g, int32_t x, int32_t y, int32_t width, int32_t height,
                                  int32_t ovalWidth, int32_t ovalHeight);
void graphicsDrawPolygon(RuntimeObject* g, void* points);
void graphicsFillPolygon(RuntimeObject* g, void* points);
uint32_t graphicsPixelGetter(RuntimeObject* g, int32_t x, int32_t y);
void graphicsPixelSetter(RuntimeObject* g, int32_t x, int32_t y, uint32_t color);
void graphicsDrawStopIcon(RuntimeObject* g, int32_t x, int32_t y);
void graphicsDrawNoteIcon(RuntimeObject* g, int32_t x, int32_t y);
void graphicsDrawCautionIcon(RuntimeObject* g, int32_t x, int32_t y);

void RuntimeGraphicsDrawString(RuntimeObject* g, RuntimeString* text, int32_t x, int32_t y, int32_t wrapWidth);
int32_t RuntimeGraphicsStringWidth(RuntimeObject* g, RuntimeString* text);
int32_t RuntimeGraphicsTextHeight(RuntimeObject* g);
int32_t RuntimeGraphicsTextAscent(RuntimeObject* g);
}
