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
  RuntimeString* s = p->pane->WindowText();
  if (!s) return;
  PortOffset off = OffsetOf(port);
  TextOutA(dc, off.X(x), off.Y(y), str::text(s), str::length(s));
  str::release(s);
}

// The text from `from` as plain word-wrapped lines, as many as fit the
// rectangle, in the context's font and units; the next position.
int32_t DrawLines(HDC dc, const char* text, int32_t n, int32_t from, const RECT& r) {
  TEXTMETRICA m;
  GetTextMetricsA(dc, &m);
  int32_t lineHeight = m.tmHeight > 0 ? m.tmHeight : 1;
  int32_t width = r.right - r.left;
  int32_t pos = from;
  SetTextAlign(dc, TA_TOP | TA_LEFT);
  SetBkMode(dc, TRANSPARENT);
  for (int32_t y = r.top; pos < n && y + lineHeight <= r.bottom; y += lineHeight) {
    int32_t end = pos;
    while (end < n && text[end] != '\r' && text[end] != '\n') ++end;
    INT fit = 0;
    SIZE size;
    GetTextExtentExPointA(dc, text + pos, end - pos, width, &fit, nullptr, &size);
    int32_t cut = pos + fit;
    if (cut < end) {
      int32_t space = cut;
      while (space > pos && text[space] != ' ') --space;
      cut = space > pos ? space + 1 : (fit > 0 ? cut : pos + 1);  // a word wider than the line is cut
    }
    TextOutA(dc, r.left, y, text + pos, cut - pos);
    pos = cut;
    if (pos == end) {
      if (pos < n && text[pos] == '\r') ++pos;
      if (pos < n && text[pos] == '\n') ++pos;
    }
  }
  return pos;
}

// Where the control renders nothing (some systems' rich edit controls do not
// format ranges), the block is the text as plain lines in the Graphics' font,
// in the Graphics' own units: width or height -1 runs to the page's edge.
int32_t DrawPlainBlock(EditPane* pane, GraphicsPort* port, HDC dc, int32_t from, int32_t x, int32_t y,
                       int32_t width, int32_t height) {
  RuntimeString* s = pane->WindowText();
  if (str::length(s) <= from) {
    str::release(s);
    return from;
  }
  int32_t pageWidth = port->target->Width(), pageHeight = port->target->Height();
  int32_t right = width == -1 || x + width > pageWidth ? pageWidth : x + width;
  int32_t bottom = height == -1 ? pageHeight : y + height;
  PortOffset off = OffsetOf(port);
  RECT r = {off.X(x), off.Y(y), off.X(right), off.Y(bottom)};
  int32_t next = DrawLines(dc, str::text(s), str::length(s), from, r);
  str::release(s);
  return next;
}

void DrawStyledBlock(StyledPrinterObject* p, GraphicsPort* port, int32_t x, int32_t y, int32_t height) {
  EditPane* pane = p->pane;
  HDC dc = BeginText(port);
  if (!dc) {
    p->eof = 1;
    return;
  }
  int32_t length = pane->TextLength();
  // The page's own mapping stays for whatever is drawn after the block.
  int saved = SaveDC(dc);
  SetMapMode(dc, MM_TEXT);
  TwipsRect r = BlockRectangle(x, y, p->width, height, GetDeviceCaps(dc, HORZRES), GetDeviceCaps(dc, VERTRES),
                               GetDeviceCaps(dc, LOGPIXELSX), GetDeviceCaps(dc, LOGPIXELSY));
  int32_t next = pane->FormatRange(dc, p->position, length, r);
  if (saved) RestoreDC(dc, saved);
  if (next <= p->position) next = DrawPlainBlock(pane, port, dc, p->position, x, y, p->width, height);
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
  if (!gPrinterClass || !IsEditField(field)) return nullptr;
  // A field without a pane gives a printer that is at its end at once.
  EditPane* pane = static_cast<EditPane*>(AsControl(field)->pane);
  RuntimeObject* o = CreateInstance(gPrinterClass);
  StyledPrinterObject* p = P(o);
  if (graphics) RetainObject(graphics);
  p->graphics = graphics;
  p->width = width;
  p->position = 0;
  p->started = 1;
  p->eof = 0;
  if (pane) {
    pane->AttachPrinter(p);
    pane->ClearFormatCache();
  }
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
  // Without a Graphics (or with one whose page is gone) nothing can ever be
  // printed: the text ends here rather than never.
  GraphicsPort* port = PortOf(p->graphics);
  if (!port || !port->target) {
    p->eof = 1;
    return;
  }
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
