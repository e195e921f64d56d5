// The Graphics class: its record, making objects over a drawing target, and
// the property entries (colour, font, pen, size, printer page values).
// Before windows.h, whose RegisterClass macro would rename the registry call.
#include "runtime/objects/class_records.h"

#include "base/memory/memory.h"
#include "base/strings/string.h"
#include "graphics/port/graphics_object.h"
#include "runtime/objects/objects.h"
#include "runtime/startup/startup.h"

// The runtime's class registry, not the Win32 window-class call of that name.
#undef RegisterClass

namespace vx {

namespace {
// Exposes a GraphicsPort to the language as a Graphics object. Making one creates the object and
// gives it a port over a drawing target; destroying it destroys the port. The property entries
// reach the port through PortOf, so nil or an object of another class reads as zero or nil and
// ignores writes. Font, size and style changes go through SetPortFont, while colour and pen sizes
// are written straight into the port.
ClassRecord* gGraphicsClass = nullptr;

// The port deletes its target too if it was made with ownsTarget; otherwise the target is left to
// its owner.
void GraphicsDestructor(RuntimeObject* object, ClassRecord*) {
  GraphicsObject* g = reinterpret_cast<GraphicsObject*>(object);
  DestroyGraphicsPort(g->port);
  g->port = nullptr;
}

// Only the low byte of the flag counts, so 0x100 means off. With bold (1) set, turning italic (2)
// on gives 3, and turning bold off then gives 2. An unchanged style is not passed on, which spares
// a new font lookup.
void SetStyleBit(RuntimeObject* g, uint32_t bit, uint32_t on) {
  GraphicsPort* port = PortOf(g);
  if (port == nullptr) return;
  uint32_t style = (on & 0xFF) ? (port->style | bit) : (port->style & ~bit);
  if (style != port->style) SetPortFont(port, port->fontName, port->fontSize, style);
}

// Answers 0 or 1, not the bit itself: underline is stored as 4 but reads as 1.
uint32_t StyleBit(RuntimeObject* g, uint32_t bit) {
  GraphicsPort* port = PortOf(g);
  return port && (port->style & bit) ? 1 : 0;
}
}  // namespace

// An already registered "Graphics" record is reused, so the registry does not get a second one.
// Size and destructor are set in both cases, before GraphicsClass hands the record out for making
// instances.
void InstallGraphics() {
  if (gGraphicsClass) return;
  RegisterBuiltInClasses();
  ClassRecord* cls = FindClassC("Graphics");
  if (cls == nullptr) {
    cls = NewClassRecord("Graphics");
    cls->builtIn = 1;
    RegisterClass(cls);
  }
  cls->instanceSize = sizeof(GraphicsObject);
  cls->destructor = &GraphicsDestructor;
  gGraphicsClass = cls;
  // Gives the runtime the routine to call when it leaves drawing, so the current port does not
  // keep its device context.
  SetReleaseDrawingState(&ReleaseDrawing);
}

ClassRecord* GraphicsClass() {
  InstallGraphics();
  return gGraphicsClass;
}

RuntimeObject* NewGraphics(DrawingTarget* target, bool ownsTarget) {
  RuntimeObject* object = CreateInstance(GraphicsClass());
  reinterpret_cast<GraphicsObject*>(object)->port = NewGraphicsPort(target, ownsTarget);
  return object;
}

// The target is created here and nobody else holds it, so the port has to own it (true). The
// context stays the caller's, since this target's ReturnDC does nothing.
RuntimeObject* NewGraphicsForDC(HDC dc, int32_t width, int32_t height, int32_t left, int32_t top) {
  return NewGraphics(new DeviceContextTarget(dc, width, height, left, top), true);
}

// A Graphics whose target has been detached still has its port, so callers that need the target
// test it separately.
GraphicsPort* PortOf(RuntimeObject* graphics) {
  if (graphics == nullptr || gGraphicsClass == nullptr || !ObjectIsa(graphics, gGraphicsClass)) return nullptr;
  return reinterpret_cast<GraphicsObject*>(graphics)->port;
}

}  // namespace vx

using vx::GraphicsPort;
using vx::PortOf;

extern "C" {

int32_t graphicsWidthGetter(RuntimeObject* g, int32_t) {
  GraphicsPort* port = PortOf(g);
  // Asked of the target each time, not stored; once the target is detached, width and height read
  // 0.
  return port && port->target ? port->target->Width() : 0;
}
int32_t graphicsHeightGetter(RuntimeObject* g, int32_t) {
  GraphicsPort* port = PortOf(g);
  return port && port->target ? port->target->Height() : 0;
}

uint32_t graphicsForeColorGetter(RuntimeObject* g, int32_t) {
  GraphicsPort* port = PortOf(g);
  return port ? vx::NarrowColor(port->foreColor) : 0;
}
void graphicsForeColorSetter(RuntimeObject* g, int32_t, uint32_t color) {
  if (GraphicsPort* port = PortOf(g)) port->foreColor = vx::WideColor(color);
}

RuntimeString* graphicsTextFontGetter(RuntimeObject* g, int32_t) {
  GraphicsPort* port = PortOf(g);
  if (port == nullptr) return nullptr;
  // The caller gets its own reference, so the name survives a later font change on the port.
  vx::str::retain(port->fontName);
  return port->fontName;
}
void graphicsTextFontSetter(RuntimeObject* g, int32_t, RuntimeString* name) {
  // Font, size and style are set together, so each setter passes the other two back as they are.
  if (GraphicsPort* port = PortOf(g)) vx::SetPortFont(port, name, port->fontSize, port->style);
}

int32_t graphicsTextSizeGetter(RuntimeObject* g, int32_t) {
  GraphicsPort* port = PortOf(g);
  return port ? port->fontSize : 0;
}
void graphicsTextSizeSetter(RuntimeObject* g, int32_t, int32_t size) {
  if (GraphicsPort* port = PortOf(g)) vx::SetPortFont(port, port->fontName, size, port->style);
}

uint32_t graphicsBoldGetter(RuntimeObject* g, int32_t) { return vx::StyleBit(g, vx::kStyleBold); }
void graphicsBoldSetter(RuntimeObject* g, int32_t, uint32_t on) { vx::SetStyleBit(g, vx::kStyleBold, on); }
uint32_t graphicsItalicGetter(RuntimeObject* g, int32_t) { return vx::StyleBit(g, vx::kStyleItalic); }
void graphicsItalicSetter(RuntimeObject* g, int32_t, uint32_t on) { vx::SetStyleBit(g, vx::kStyleItalic, on); }
uint32_t graphicsUnderlineGetter(RuntimeObject* g, int32_t) { return vx::StyleBit(g, vx::kStyleUnderline); }
void graphicsUnderlineSetter(RuntimeObject* g, int32_t, uint32_t on) { vx::SetStyleBit(g, vx::kStyleUnderline, on); }

int32_t graphicsPenWidthGetter(RuntimeObject* g, int32_t) {
  GraphicsPort* port = PortOf(g);
  return port ? port->penWidth : 0;
}
void graphicsPenWidthSetter(RuntimeObject* g, int32_t, int32_t width) {
  // Stored as given, zero and negative widths included.
  if (GraphicsPort* port = PortOf(g)) port->penWidth = width;
}
int32_t graphicsPenHeightGetter(RuntimeObject* g, int32_t) {
  GraphicsPort* port = PortOf(g);
  return port ? port->penHeight : 0;
}
void graphicsPenHeightSetter(RuntimeObject* g, int32_t, int32_t height) {
  if (GraphicsPort* port = PortOf(g)) port->penHeight = height;
}

int32_t graphicsCopiesGetter(RuntimeObject* g, int32_t) {
  // PortOf serves here as the class check that makes the cast valid; the value itself lies in the
  // object, not in the port.
  return PortOf(g) ? reinterpret_cast<vx::GraphicsObject*>(g)->copies : 0;
}
int32_t graphicsFirstPageGetter(RuntimeObject* g, int32_t) {
  return PortOf(g) ? reinterpret_cast<vx::GraphicsObject*>(g)->firstPage : 0;
}
int32_t graphicsLastPageGetter(RuntimeObject* g, int32_t) {
  return PortOf(g) ? reinterpret_cast<vx::GraphicsObject*>(g)->lastPage : 0;
}

// Printer targets end the page; the port is made current first, so no other
// port keeps the device context across the page break.
void RuntimeGraphicsNextPage(RuntimeObject* g) {
  GraphicsPort* port = PortOf(g);
  if (port == nullptr || port->target == nullptr) return;
  // The returned context is not needed: the call is made for its effect on the current port, and
  // the page ends even if no context was lent.
  vx::BeginDrawing(port);
  port->target->EndPage();
}

}
