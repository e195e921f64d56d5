// The StyledTextPrinter: a field's text printed in blocks into a Graphics,
// through the rich edit control's own formatting for a styled field.
// The class registry first: the Win32 headers rename RegisterClass.
#include "runtime/objects/class_records.h"

#include <windows.h>

#include "base/strings/string.h"
#include "graphics/port/graphics_object.h"
#include "runtime/objects/objects.h"
#include "runtime/objects/properties.h"
#include "ui/controls/classes/control_classes.h"
#include "ui/controls/edit/edit_field.h"
#include "ui/controls/edit/edit_object.h"
#include "ui/controls/edit/edit_pane.h"

#undef RegisterClass

namespace vx {
namespace ui {

namespace {
ClassRecord* gPrinterClass = nullptr;

StyledPrinterObject* P(RuntimeObject* o) { return reinterpret_cast<StyledPrinterObject*>(o); }

void PrinterDestructor(RuntimeObject* o, ClassRecord*) {
  StyledPrinterObject* p = P(o);
  if (p->pane) p->pane->DetachPrinter(p);
  ReleaseObject(p->graphics);
  p->graphics = nullptr;
}

int32_t PrinterWidthGetter(RuntimeObject* o, int32_t) { return P(o)->width; }

// The whole text of a plain field as one line at (x, y), in the Graphics' font.
void DrawPlain(StyledPrinterObject* p, GraphicsPort* port, int32_t x, int32_t y) {
  HDC dc = BeginText(port);
  if (!dc || !port->target) return;
  // What the control shows: a password field prints its mask, never the word.
  HWND h = p->pane->Handle();
  int32_t n = h ? GetWindowTextLengthA(h) : 0;
  if (n <= 0) return;
  RuntimeString* s = str::make(nullptr, n);
  if (!s) return;
  char* text = reinterpret_cast<char*>(str::writableByte(&s, 0));
  int32_t got = GetWindowTextA(h, text, n + 1);
  PortOffset off = OffsetOf(port);
  TextOutA(dc, off.X(x), off.Y(y), text, got);
  str::release(s);
}

void DrawStyledBlock(StyledPrinterObject* p, GraphicsPort* port, int32_t x, int32_t y, int32_t height) {
  EditPane* pane = p->pane;
  HDC dc = BeginDrawing(port);
  if (!dc) return;
  int32_t length = pane->TextLength();
  // The page's own mapping stays for whatever is drawn after the block.
  int saved = SaveDC(dc);
  SetMapMode(dc, MM_TEXT);
  TwipsRect r = BlockRectangle(x, y, p->width, height, GetDeviceCaps(dc, HORZRES), GetDeviceCaps(dc, VERTRES),
                               GetDeviceCaps(dc, LOGPIXELSX), GetDeviceCaps(dc, LOGPIXELSY));
  int32_t next = pane->FormatRange(dc, p->position, length, r);
  if (saved) RestoreDC(dc, saved);
  if (next >= length) {
    p->position = length;
    p->eof = 1;
  } else if (next <= p->position) {
    // Nothing fitted (a block too small for one line): another call would
    // print nothing again, so the text ends here.
    p->eof = 1;
    pane->ClearFormatCache();
  } else {
    p->position = next;
  }
}
}  // namespace

void RegisterStyledTextPrinterClass() {
  static const PropertyEntry properties[] = {
      {0x1, "EOF", &kBooleanType, G(styledPrinterEOF), nullptr, 0},
      {0, "Width", &kIntegerType, G(PrinterWidthGetter), S(styledPrinterWidthSetter), 0},
  };
  ClassRecord* cls = NewClassRecord("StyledTextPrinter");
  cls->instanceSize = sizeof(StyledPrinterObject);
  cls->builtIn = 1;
  cls->destructor = PrinterDestructor;
  AttachPropertyTable(cls, properties, 2);
  RegisterClass(cls);
  gPrinterClass = cls;
}

}  // namespace ui
}  // namespace vx

using namespace vx;
using namespace vx::ui;

extern "C" {
RuntimeObject* editStyleTextPrinter(RuntimeObject* field, RuntimeObject* graphics, int32_t width) {
  EditPane* pane = IsEditField(field) ? static_cast<EditPane*>(AsControl(field)->pane) : nullptr;
  if (!gPrinterClass || !pane) return nullptr;
  RuntimeObject* o = CreateInstance(gPrinterClass);
  StyledPrinterObject* p = P(o);
  if (graphics) RetainObject(graphics);
  p->graphics = graphics;
  p->width = width;
  p->position = 0;
  p->started = 1;
  p->eof = 0;
  pane->AttachPrinter(p);
  pane->ClearFormatCache();
  return o;
}

void styledPrinterDrawBlock(RuntimeObject* o, int32_t x, int32_t y, int32_t height) {
  if (!o) return;
  StyledPrinterObject* p = P(o);
  // The field's window has closed: nothing is left to print.
  if (!p->pane) {
    p->eof = 1;
    return;
  }
  if (p->pane->Styled() && p->eof) {
    p->pane->ClearFormatCache();
    return;
  }
  GraphicsPort* port = PortOf(p->graphics);
  if (!port) return;
  if (!p->pane->Styled()) {
    DrawPlain(p, port, x, y);
    p->eof = 1;
    return;
  }
  DrawStyledBlock(p, port, x, y, height);
}

uint32_t styledPrinterEOF(RuntimeObject* o, int32_t) { return o && P(o)->eof ? 1 : 0; }

void styledPrinterWidthSetter(RuntimeObject* o, int32_t, int32_t v) {
  if (o) P(o)->width = v;
}
}
