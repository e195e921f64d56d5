// The StaticText, Line, Rectangle, Oval, RoundRectangle, Canvas and
// ProgressBar classes: their panes, events, properties and routines.
#include <cstdlib>

#include "base/strings/string.h"
#include "graphics/pictures/picture_object.h"
#include "graphics/port/graphics_object.h"
#include "runtime/objects/objects.h"
#include "ui/controls/classes/control_classes.h"
#include "ui/controls/display/display_panes.h"
#include "ui/dispatch/fire.h"
#include "ui/windows/window_routines.h"

namespace vx {
namespace ui {

namespace {
// Registers the display controls and keeps each object's fields in step with the pane that draws
// it. Registration supplies a function that builds the pane from the fields; until it has run,
// setters only update the object, and afterwards they pass the change on to the pane as well.
// Static text and shapes resend their whole look after a change, through ApplyStatic and
// ApplyShape. Canvas painting and mouse input run the other way, from the pane through a relay to
// the events in this table, which are picked by index, so the order of its rows must not change.
EventTableEntry gCanvasEvents[] = {
    {0, "Paint", "g As Graphics", nullptr, 0, nullptr},
    {0, "MouseDown", "X As Integer, Y As Integer", "Boolean", 501, nullptr},
    {0, "MouseDrag", "X As Integer, Y As Integer", nullptr, 506, nullptr},
    {0, "MouseUp", "X As Integer, Y As Integer", nullptr, 502, nullptr},
};

// Taking the array by reference lets the compiler deduce N, so the count follows the table when
// rows are added, and a plain pointer does not compile.
template <typename T, size_t N>
constexpr int32_t Count(const T (&)[N]) {
  return static_cast<int32_t>(N);
}

// Static text: the pane keeps copies of the fields.
StaticTextPane* StaticPaneOf(RuntimeObject* o) { return static_cast<StaticTextPane*>(C(o)->pane); }

// Sends all the looks at once, so a setter needs only to store its one field and call this.
// Without a pane it does nothing, and the fields wait for CreateStaticPane to send them.
void ApplyStatic(RuntimeObject* o, bool redraw = true) {
  StaticTextObject* s = As<StaticTextObject>(o);
  StaticTextPane* p = StaticPaneOf(o);
  if (!p) return;
  p->SetLooks(str::text(s->text), str::length(s->text), s->textAlign, s->textColor, s->multiLine != 0, s->textFont,
              s->textSize, s->bold, s->italic, s->underline, redraw);
}

void CreateStaticPane(RuntimeObject* o) {
  ControlObject* c = C(o);
  StaticTextPane* p = new StaticTextPane(c->windowPane, c->tabPanelIndex, c->bounds);
  p->AttachControl(o);
  // ApplyStatic finds the pane through this field, so it must be set before the call below, which
  // would otherwise return without sending anything.
  c->pane = p;
  // The new pane window is drawn whole by its first paint.
  ApplyStatic(o, false);
}

// Releases the two strings that the setters assign into the object.
void StaticDestructor(RuntimeObject* o, ClassRecord*) {
  StaticTextObject* s = As<StaticTextObject>(o);
  str::release(s->text);
  str::release(s->textFont);
}

// Shapes: colours and widths live in the control and in its pane.
void ApplyShape(RuntimeObject* o);

// A line is described by its end points, not by a rectangle, so here the bounds are a result taken
// from the pane, where the other shapes pass theirs in.
void CreateLinePane(RuntimeObject* o) {
  LineObject* l = As<LineObject>(o);
  LinePane* p = new LinePane(l->control.windowPane, l->control.tabPanelIndex, l->x1, l->y1, l->x2, l->y2);
  l->control.bounds = p->Bounds();
  p->AttachControl(o);
  l->control.pane = p;
  ApplyShape(o);
}
// P must be the pane class that belongs to the object's class, since ApplyShape later casts the
// pane on the strength of the object's class alone.
template <typename P>
void CreateShapePane(RuntimeObject* o) {
  ControlObject* c = C(o);
  P* p = new P(c->windowPane, c->tabPanelIndex, c->bounds);
  p->AttachControl(o);
  c->pane = p;
  ApplyShape(o);
}

// These four records are filled in by RegisterDisplayClasses and are what ApplyShape tests an
// object against, so registration must come before any shape gets a pane.
ClassRecord* gLine = nullptr;
ClassRecord* gRectangle = nullptr;
ClassRecord* gOval = nullptr;
ClassRecord* gRoundRectangle = nullptr;

// Copies the shape's fields into its pane and asks for a repaint. The class has to be tested first
// because the same offset means different things: 92 is TopLeftColor in a Rectangle but
// BorderColor in an Oval.
void ApplyShape(RuntimeObject* o) {
  ShapePane* p = static_cast<ShapePane*>(C(o)->pane);
  if (!p) return;
  if (ObjectIsa(o, gLine)) {
    LineObject* l = As<LineObject>(o);
    p->borderWidth = l->borderWidth;
    // The line's own colour travels in the pane's border colour; the fill colour is left alone.
    p->borderColor = l->lineColor;
  } else if (ObjectIsa(o, gRoundRectangle)) {
    RoundRectangleObject* r = As<RoundRectangleObject>(o);
    // This cast holds because RoundRectangle is registered with
    // CreateShapePane<RoundRectanglePane>.
    RoundRectanglePane* rp = static_cast<RoundRectanglePane*>(p);
    rp->fillColor = r->fillColor;
    rp->borderColor = r->borderColor;
    rp->borderWidth = r->borderWidth;
    rp->ovalWidth = r->ovalWidth;
    rp->ovalHeight = r->ovalHeight;
  } else if (ObjectIsa(o, gOval)) {
    OvalObject* v = As<OvalObject>(o);
    p->fillColor = v->fillColor;
    p->borderColor = v->borderColor;
    p->borderWidth = v->borderWidth;
  } else if (ObjectIsa(o, gRectangle)) {
    RectangleObject* r = As<RectangleObject>(o);
    RectanglePane* rp = static_cast<RectanglePane*>(p);
    rp->fillColor = r->fillColor;
    rp->topLeftColor = r->topLeftColor;
    rp->bottomRightColor = r->bottomRightColor;
    rp->borderWidth = r->borderWidth;
  }
  // The assignments above only change the pane's data, so the repaint has to be requested
  // separately.
  p->Invalidate();
}

// Shape fields: the parameter is the field's offset in the object.
int32_t ShapeShortGetter(RuntimeObject* o, int32_t offset) { return paneShortGetter(o, offset); }
// Writes exactly 16 bits, because short fields can be neighbours: in a RoundRectangle, BorderWidth
// is at 96 and OvalWidth at 98, and a 32-bit write to the first would destroy the second. Larger
// numbers wrap, so 70000 is stored as 4464.
void ShapeShortSetter(RuntimeObject* o, int32_t offset, int32_t v) {
  *reinterpret_cast<int16_t*>(reinterpret_cast<char*>(o) + offset) = static_cast<int16_t>(v);
  ApplyShape(o);
}
uint32_t ShapeColorGetter(RuntimeObject* o, int32_t offset) {
  return *reinterpret_cast<uint32_t*>(reinterpret_cast<char*>(o) + offset);
}
// Drops the top byte, so 0xFF123456 is stored as 0x123456.
void ShapeColorSetter(RuntimeObject* o, int32_t offset, uint32_t v) {
  *reinterpret_cast<uint32_t*>(reinterpret_cast<char*>(o) + offset) = v & 0xFFFFFF;
  ApplyShape(o);
}

// Canvases.
void CanvasPaint(RuntimeObject* o, RuntimeObject* g) {
  // The extra reference keeps the object alive while the handler runs, even if the handler gives
  // up the last other one.
  RetainObject(o);
  FireObject(o, gCanvasEvents[0].descriptor, g);
  ReleaseObject(o);
}

bool CanvasMouseDown(RuntimeObject* o, int32_t x, int32_t y) {
  RetainObject(o);
  // Liveness is tested after the event, since the handler may have closed the control. A handler
  // that returns True but leaves the control dead therefore yields false. The object must stay
  // retained until this test is done.
  bool take = FireBoolXY(o, gCanvasEvents[1].descriptor, x, y) && ControlLive(o);
  ReleaseObject(o);
  return take;
}
void CanvasMouseDrag(RuntimeObject* o, int32_t x, int32_t y) { FireXY(o, gCanvasEvents[2].descriptor, x, y); }
void CanvasMouseUp(RuntimeObject* o, int32_t x, int32_t y) { FireXY(o, gCanvasEvents[3].descriptor, x, y); }

// The Backdrop at the canvas's top-left corner, before its Paint event.
void DrawCanvasBackdrop(CanvasPane* pane, HDC dc) {
  // The picture is placed at the corner of the pane's bounds, not at 0, 0. A pane without a
  // control or a canvas without a backdrop draws nothing here.
  CanvasObject* c = As<CanvasObject>(pane->Control());
  if (c && c->backdrop) DrawPictureAt(dc, c->backdrop, pane->Bounds().left, pane->Bounds().top);
}

void CreateCanvasPane(RuntimeObject* o) {
  CanvasObject* c = As<CanvasObject>(o);
  // The relay belongs to the canvas object, not to the pane, so one that already exists is used
  // again.
  if (!c->relay) c->relay = new ObjectRelay(o);
  ObjectRelay* relay = static_cast<ObjectRelay*>(c->relay);
  relay->paint = CanvasPaint;
  relay->mouseDown = CanvasMouseDown;
  relay->mouseDrag = CanvasMouseDrag;
  relay->mouseUp = CanvasMouseUp;
  // Whether Paint has a handler is asked once, here, and handed to the pane as a fixed answer.
  bool hasPaint = HasHandler(o, gCanvasEvents[0].descriptor);
  CanvasPane* p = new CanvasPane(c->control.windowPane, c->control.tabPanelIndex, c->control.bounds, hasPaint, relay);
  p->AttachControl(o);
  p->drawBackdrop = DrawCanvasBackdrop;
  c->control.pane = p;
}

// Gives up the canvas's reference to its backdrop and deletes the relay made by CreateCanvasPane,
// clearing both fields.
void CanvasDestructor(RuntimeObject* o, ClassRecord*) {
  CanvasObject* c = As<CanvasObject>(o);
  ReleaseObject(c->backdrop);
  c->backdrop = nullptr;
  delete c->relay;
  c->relay = nullptr;
}

// Progress bars: a fill from 0 to 100 unless the description says otherwise.
void ProgressConstructor(RuntimeObject* o, ClassRecord*) { As<ProgressBarObject>(o)->maximum = 100; }

void CreateProgressPane(RuntimeObject* o) {
  ProgressBarObject* b = As<ProgressBarObject>(o);
  ProgressBarPane* p = new ProgressBarPane(b->control.windowPane, b->control.tabPanelIndex, b->control.bounds,
                                           b->value, b->maximum);
  p->AttachControl(o);
  b->control.pane = p;
}

// True when the canvas is in the chain of canvases that enclose the control.
bool EnclosedBy(RuntimeObject* control, RuntimeObject* canvas) {
  // The walk starts at the control's own enclosing canvas, so a canvas does not count as enclosing
  // itself. With a button in canvas B and B in canvas A, the answer is true for both A and B.
  for (RuntimeObject* c = C(control)->enclosingCanvas; c; c = C(c)->enclosingCanvas)
    if (c == canvas) return true;
  return false;
}

// Moves by (dx, dy) every control below `first` in the pane lists that the
// canvas encloses.
void MoveEnclosed(Pane* first, RuntimeObject* canvas, int dx, int dy) {
  for (Pane* p = first; p; p = p->Next()) {
    RuntimeObject* o = p->Control();
    if (o && o != canvas && EnclosedBy(o, canvas)) {
      Rect16& b = C(o)->bounds;
      // Rect16 lists top, left, bottom, right, so dy comes before dx. Moving {10, 20, 30, 60} by
      // dx 5 and dy -3 gives {7, 25, 27, 65}. Because b is a reference, the object's bounds change
      // before the pane is given the same rectangle.
      b = {int16_t(b.top + dy), int16_t(b.left + dx), int16_t(b.bottom + dy), int16_t(b.right + dx)};
      p->SetBounds(b, true);
    }
    // The inner panes are searched whether or not this one moved, since an enclosed control may
    // lie beneath a pane that has no control or is not enclosed itself.
    MoveEnclosed(p->FirstInner(), canvas, dx, dy);
  }
}

}  // namespace

}  // namespace ui
}  // namespace vx

using namespace vx;
using namespace vx::ui;

extern "C" {
// Serves both Text and Caption, which are two names for the one field at offset 100.
void staticCaptionSetter(RuntimeObject* o, int32_t, RuntimeString* v) {
  str::assign(&As<StaticTextObject>(o)->text, v);
  ApplyStatic(o);
}
void staticTextAlignSetter(RuntimeObject* o, int32_t, int32_t v) {
  As<StaticTextObject>(o)->textAlign = static_cast<int16_t>(v);
  ApplyStatic(o);
}
void staticTextFontSetter(RuntimeObject* o, int32_t, RuntimeString* v) {
  str::assign(&As<StaticTextObject>(o)->textFont, v);
  ApplyStatic(o);
}
void staticTextColorSetter(RuntimeObject* o, int32_t, uint32_t v) {
  As<StaticTextObject>(o)->textColor = v & 0xFFFFFF;
  ApplyStatic(o);
}
void staticTextSizeSetter(RuntimeObject* o, int32_t, int32_t v) {
  As<StaticTextObject>(o)->textSize = static_cast<int16_t>(v);
  ApplyStatic(o);
}
// Bold, Italic, Underline and MultiLine: the parameter is the field's offset.
void staticAttributeSetter(RuntimeObject* o, int32_t offset, uint32_t v) {
  // Refuses offsets outside the block of attributes before anything is written. The property table
  // passes 92, 93, 94 and 112. Below, only the low byte of v decides, so 256 stores false and 2
  // stores true.
  if (offset < 92 || offset > 112) return;
  *(reinterpret_cast<uint8_t*>(o) + offset) = (v & 0xFF) != 0;
  ApplyStatic(o);
}

// X1, X2, Y1, Y2: the parameter is the field's offset; the pane moves.
void linePosSetter(RuntimeObject* o, int32_t offset, int32_t v) {
  // The four ends are 32-bit fields at 88, 92, 96 and 100, in the order X1, X2, Y1, Y2.
  if (offset < 88 || offset > 100) return;
  LineObject* l = As<LineObject>(o);
  *reinterpret_cast<int32_t*>(reinterpret_cast<char*>(o) + offset) = v;
  if (LinePane* p = static_cast<LinePane*>(l->control.pane)) {
    p->SetEnds(l->x1, l->y1, l->x2, l->y2);
    l->control.bounds = p->Bounds();
  } else {
    // Without a pane the bounds are worked out from the ends directly, so they stay in step with
    // the line before its pane is made.
    l->control.bounds = LinePane::BoundsOf(l->x1, l->y1, l->x2, l->y2);
  }
}

RuntimeObject* canvasGraphicsGetter(RuntimeObject* o, int32_t) {
  CanvasPane* p = static_cast<CanvasPane*>(C(o)->pane);
  return p ? p->Graphics() : nullptr;  // null while the canvas has no pane
}
// Scrolls part of the canvas (relative to it; a width or height of -10000 is
// the canvas's own) by (dx, dy); the system invalidates what is uncovered.
void canvasScroll(RuntimeObject* o, int32_t dx, int32_t dy, int32_t left, int32_t top, int32_t width,
                  int32_t height, uint32_t scrollControls) {
  // There is nothing to do for a zero move, and nothing to scroll until the pane has a window
  // handle.
  Pane* p = C(o)->pane;
  if ((dx == 0 && dy == 0) || !p || !p->Handle()) return;
  // For a canvas 200 wide and 100 high, left 0, top 0 and -10000 for both sizes give the rectangle
  // {0, 0, 200, 100}.
  if (width == -10000) width = p->Width();
  if (height == -10000) height = p->Height();
  RECT r = {left, top, left + width, top + height};
  // The same rectangle is both the area scrolled and the clip, so pixels outside it are neither
  // moved nor drawn over. SW_SCROLLCHILDREN is not passed, so child windows stay where they are.
  ScrollWindowEx(p->Handle(), dx, dy, &r, &r, nullptr, nullptr, SW_INVALIDATE);
  // Enclosed controls are moved separately. The search starts from the window's first pane because
  // enclosure is recorded in the controls' enclosingCanvas links, not in the nesting of panes.
  if (scrollControls & 0xFF) MoveEnclosed(p->Window()->FirstPane(), o, dx, dy);
}
void canvasBackdropSetter(RuntimeObject* o, int32_t, RuntimeObject* v) {
  CanvasObject* c = As<CanvasObject>(o);
  // The new picture is retained before the old one is released, so assigning the picture already
  // in place cannot free it.
  if (v) RetainObject(v);
  ReleaseObject(c->backdrop);
  c->backdrop = v;
  if (c->control.pane) c->control.pane->Invalidate();
}

int32_t progressValueGetter(RuntimeObject* o, int32_t) { return As<ProgressBarObject>(o)->value; }
// The number is stored as given, with no limiting here, and CreateProgressPane passes it on if the
// pane comes later.
void progressValueSetter(RuntimeObject* o, int32_t, int32_t v) {
  As<ProgressBarObject>(o)->value = v;
  if (ProgressBarPane* p = static_cast<ProgressBarPane*>(C(o)->pane)) p->SetValue(v);
}
int32_t progressMaximumGetter(RuntimeObject* o, int32_t) { return As<ProgressBarObject>(o)->maximum; }
void progressMaximumSetter(RuntimeObject* o, int32_t, int32_t v) {
  As<ProgressBarObject>(o)->maximum = v;
  if (ProgressBarPane* p = static_cast<ProgressBarPane*>(C(o)->pane)) {
    p->SetMaximum(v);
    // The value follows the maximum so that the pane takes it with the new range already in place.
    p->SetValue(As<ProgressBarObject>(o)->value);
  }
}
}

namespace vx {
namespace ui {

namespace {
// The last column is the parameter handed to the accessors. The general getters read the field at
// that offset, so these numbers must match the layout of StaticTextObject.
const PropertyEntry gStaticProperties[] = {
    {0, "Text", &kStringType, G(stringGetter), S(staticCaptionSetter), 100},
    {0, "Caption", &kStringType, G(stringGetter), S(staticCaptionSetter), 100},
    {0, "TextAlign", &kIntegerType, G(paneShortGetter), S(staticTextAlignSetter), 104},
    {0, "TextFont", &kStringType, G(stringGetter), S(staticTextFontSetter), 88},
    {0, "TextColor", &kColorType, G(paneIntGetter), S(staticTextColorSetter), 108},
    {0, "TextSize", &kIntegerType, G(paneShortGetter), S(staticTextSizeSetter), 96},
    {0, "Bold", &kBooleanType, G(paneBoolGetter), S(staticAttributeSetter), 92},
    {0, "Italic", &kBooleanType, G(paneBoolGetter), S(staticAttributeSetter), 93},
    {0, "Underline", &kBooleanType, G(paneBoolGetter), S(staticAttributeSetter), 94},
    {0, "MultiLine", &kBooleanType, G(paneBoolGetter), S(staticAttributeSetter), 112},
};
// Both X ends come before both Y ends in the object, so X2 is at 92 and Y1 at 96.
const PropertyEntry gLineProperties[] = {
    {0, "X1", &kIntegerType, G(paneIntGetter), S(linePosSetter), 88},
    {0, "X2", &kIntegerType, G(paneIntGetter), S(linePosSetter), 92},
    {0, "Y1", &kIntegerType, G(paneIntGetter), S(linePosSetter), 96},
    {0, "Y2", &kIntegerType, G(paneIntGetter), S(linePosSetter), 100},
    {0, "BorderWidth", &kIntegerType, G(ShapeShortGetter), S(ShapeShortSetter), 104},
    {0, "LineColor", &kColorType, G(ShapeColorGetter), S(ShapeColorSetter), 108},
};
const PropertyEntry gRectangleProperties[] = {
    {0, "FillColor", &kColorType, G(ShapeColorGetter), S(ShapeColorSetter), 88},
    {0, "TopLeftColor", &kColorType, G(ShapeColorGetter), S(ShapeColorSetter), 92},
    {0, "BottomRightColor", &kColorType, G(ShapeColorGetter), S(ShapeColorSetter), 96},
    {0, "BorderWidth", &kIntegerType, G(ShapeShortGetter), S(ShapeShortSetter), 100},
};
const PropertyEntry gOvalProperties[] = {
    {0, "FillColor", &kColorType, G(ShapeColorGetter), S(ShapeColorSetter), 88},
    {0, "BorderColor", &kColorType, G(ShapeColorGetter), S(ShapeColorSetter), 92},
    {0, "BorderWidth", &kIntegerType, G(ShapeShortGetter), S(ShapeShortSetter), 96},
};
const PropertyEntry gRoundRectangleProperties[] = {
    {0, "FillColor", &kColorType, G(ShapeColorGetter), S(ShapeColorSetter), 88},
    {0, "BorderColor", &kColorType, G(ShapeColorGetter), S(ShapeColorSetter), 92},
    {0, "BorderWidth", &kIntegerType, G(ShapeShortGetter), S(ShapeShortSetter), 96},
    {0, "OvalWidth", &kIntegerType, G(ShapeShortGetter), S(ShapeShortSetter), 98},
    {0, "OvalHeight", &kIntegerType, G(ShapeShortGetter), S(ShapeShortSetter), 100},
};
// Not const, because registration fills in a type. Graphics has no setter and so can only be read.
PropertyEntry gCanvasProperties[] = {
    {0, "Backdrop", nullptr, G(objGetter), S(canvasBackdropSetter), 88},
    {0x1, "Graphics", nullptr, G(canvasGraphicsGetter), nullptr, 0},
};
// The parameter is 0 because these accessors reach their fields by name and ignore it.
const PropertyEntry gProgressProperties[] = {
    {0, "Value", &kIntegerType, G(progressValueGetter), S(progressValueSetter), 0},
    {0, "Maximum", &kIntegerType, G(progressMaximumGetter), S(progressMaximumSetter), 0},
};
}  // namespace

void RegisterDisplayClasses() {
  RegisterControlClass("StaticText", nullptr, sizeof(StaticTextObject), nullptr, 0, gStaticProperties,
                       Count(gStaticProperties), CreateStaticPane, StaticDestructor);
  gLine = RegisterControlClass("Line", nullptr, sizeof(LineObject), nullptr, 0, gLineProperties,
                               Count(gLineProperties), CreateLinePane, nullptr);
  gRectangle = RegisterControlClass("Rectangle", nullptr, sizeof(RectangleObject), nullptr, 0, gRectangleProperties,
                                    Count(gRectangleProperties), CreateShapePane<RectanglePane>, nullptr);
  gOval = RegisterControlClass("Oval", nullptr, sizeof(OvalObject), nullptr, 0, gOvalProperties,
                               Count(gOvalProperties), CreateShapePane<OvalPane>, nullptr);
  gRoundRectangle = RegisterControlClass("RoundRectangle", nullptr, sizeof(RoundRectangleObject), nullptr, 0,
                                         gRoundRectangleProperties, Count(gRoundRectangleProperties),
                                         CreateShapePane<RoundRectanglePane>, nullptr);
  // The Graphics class record is known only at run time, so it is put into the table before the
  // table is registered. Index 1 must remain the Graphics row.
  gCanvasProperties[1].type = GraphicsClass();
  RegisterControlClass("Canvas", nullptr, sizeof(CanvasObject), gCanvasEvents, Count(gCanvasEvents),
                       gCanvasProperties, Count(gCanvasProperties), CreateCanvasPane, CanvasDestructor);
  ClassRecord* progress = RegisterControlClass("ProgressBar", nullptr, sizeof(ProgressBarObject), nullptr, 0, gProgressProperties,
                       Count(gProgressProperties), CreateProgressPane, nullptr);
  // The constructor is attached after registration and must be in place before the first
  // ProgressBar is made, or its maximum would not start at 100.
  progress->constructor = ProgressConstructor;
}

}  // namespace ui
}  // namespace vx
