// Print jobs: starting one on a printer's context, the point mapping, pages,
// the end of the job, and the routines that open a printer Graphics.
#include "graphics/printing/printer_job.h"

#include <cstring>

#include "base/memory/assertion.h"
#include "graphics/port/graphics_object.h"
#include "graphics/printing/print_dialog.h"
#include "graphics/printing/printer_setup.h"
#include "runtime/objects/objects.h"

namespace vx {

// Turns a printer's device context into a running job that can be drawn on in points. Opening a
// printer first settles the handles, from the dialog, the setup or the default printer, then
// passes a context to Start, which opens the document and its first page before a Graphics is
// built over the target. Each EndPage closes one page and opens the next, and the destructor
// closes the last page and the document. A nil context marks a failed job, and the drawing calls
// check for it.
PrinterTarget* PrinterTarget::Start(HDC dc) {
  if (dc == nullptr) return nullptr;
  PrinterTarget* t = new PrinterTarget(dc);
  t->deviceWidth_ = GetDeviceCaps(dc, PHYSICALWIDTH);
  t->deviceHeight_ = GetDeviceCaps(dc, PHYSICALHEIGHT);
  int32_t dpiX = GetDeviceCaps(dc, LOGPIXELSX), dpiY = GetDeviceCaps(dc, LOGPIXELSY);
  if (dpiX > 0 && dpiY > 0) {
    // 5100 device pixels at 600 per inch give 5100 * 72 / 600 = 612 points. Without a resolution
    // the size stays 0 and the job is refused below.
    t->width_ = t->deviceWidth_ * 72 / dpiX;
    t->height_ = t->deviceHeight_ * 72 / dpiY;
  }
  DOCINFOA doc;
  std::memset(&doc, 0, sizeof doc);
  doc.cbSize = sizeof doc;
  doc.lpszDocName = "Document";
  if (t->width_ <= 0 || t->height_ <= 0 || StartDocA(dc, &doc) <= 0) {
    delete t;  // deletes dc
    return nullptr;
  }
  if (StartPage(dc) <= 0) {
    // The document is open but inJob_ is still false, so the destructor would delete the context
    // without ending the job.
    AbortDoc(dc);
    delete t;
    return nullptr;
  }
  t->inJob_ = true;
  t->MapPoints();
  return t;
}

PrinterTarget::~PrinterTarget() {
  if (FocusedDrawingTarget() == this) FocusDrawingTarget(nullptr);
  if (dc_ == nullptr) return;
  // When EndPage fails, EndDoc is not tried and the job is aborted.
  if (inJob_ && (::EndPage(dc_) <= 0 || EndDoc(dc_) <= 0)) {
    AbortDoc(dc_);
    ShowMessage("The document could not be printed.");
  }
  DeleteDC(dc_);
}

// One unit a point, from the device origin of the printable area.
void PrinterTarget::MapPoints() {
  // The mode comes first, since the extents are ignored in fixed mapping modes. With 612 units
  // over 5100 pixels, 72 units cover 600 pixels, one inch.
  SetMapMode(dc_, MM_ANISOTROPIC);
  SetWindowExtEx(dc_, width_, height_, nullptr);
  SetViewportExtEx(dc_, deviceWidth_, deviceHeight_, nullptr);
}

HDC PrinterTarget::LendDC(uintptr_t* releaseToken) {
  *releaseToken = 0;
  return dc_;
}

// The job ends at the first failure, so no later page goes to a job the
// printer has given up.
void PrinterTarget::Fail() {
  AbortDoc(dc_);
  DeleteDC(dc_);
  // From now on LendDC lends nil, BeginDrawing fails, and the destructor has nothing left to end
  // or delete.
  dc_ = nullptr;
  inJob_ = false;
  ShowMessage("The document could not be printed.");
}

void PrinterTarget::EndPage() {
  if (dc_ == nullptr) return;
  FocusDrawingTarget(this);
  if (::EndPage(dc_) <= 0 || StartPage(dc_) <= 0) {
    Fail();
    return;
  }
  // Some Windows versions reset the context's attributes in StartPage, so the mapping is set again
  // for each page.
  MapPoints();
}

RuntimeObject* NewPrinterGraphics(HDC dc, int32_t copies, int32_t firstPage, int32_t lastPage) {
  PrinterTarget* t = PrinterTarget::Start(dc);
  if (t == nullptr) return nullptr;
  RuntimeObject* g = NewGraphics(t, true);
  GraphicsObject* o = reinterpret_cast<GraphicsObject*>(g);
  o->copies = copies;
  o->firstPage = firstPage;
  o->lastPage = lastPage;
  return g;
}

PrinterTarget* PrinterTargetOf(RuntimeObject* graphics) {
  GraphicsPort* port = PortOf(graphics);
  return port && port->ownsTarget ? dynamic_cast<PrinterTarget*>(port->target) : nullptr;
}

}  // namespace vx

extern "C" {

RuntimeObject* RuntimeOpenPrinterDialog(RuntimeObject* setup) {
  vx::PrinterSetupObject* s = vx::AsPrinterSetup(setup);
  PRINTDLGA pd;
  std::memset(&pd, 0, sizeof pd);
  pd.lStructSize = sizeof pd;
  pd.hwndOwner = vx::PrintDialogOwner();
  pd.Flags = PD_RETURNDC | PD_NOSELECTION;
  pd.nCopies = 1;
  pd.hInstance = GetModuleHandleA(nullptr);
  if (s) {
    pd.hDevMode = s->devMode;
    pd.hDevNames = s->devNames;
  }
  if (!vx::RunPrintDialog(&pd)) return nullptr;
  if (s) {
    vx::TakePrinterHandles(s, pd.hDevMode, pd.hDevNames);
  } else {
    // With no setup to keep them, the handles are freed here; the dialog has already made the
    // context.
    if (pd.hDevMode) GlobalFree(pd.hDevMode);
    if (pd.hDevNames) GlobalFree(pd.hDevNames);
  }
  bool range = (pd.Flags & PD_PAGENUMS) != 0;
  return vx::NewPrinterGraphics(pd.hDC, pd.nCopies, range ? pd.nFromPage : pd.nMinPage,
                                range ? pd.nToPage : pd.nMaxPage);
}

RuntimeObject* RuntimeOpenPrinter(RuntimeObject* setup) {
  vx::PrinterSetupObject* s = vx::AsPrinterSetup(setup);
  HGLOBAL mode = s ? s->devMode : nullptr, names = s ? s->devNames : nullptr;
  // Set when the default printer's handles have no setup to take them, so they must be freed once
  // the context exists.
  bool own = false;
  if (mode == nullptr) {
    if (!vx::DefaultPrinterHandles(&mode, &names)) return nullptr;
    if (s) vx::TakePrinterHandles(s, mode, names);
    else own = true;
  }
  HDC dc = vx::PrinterContext(mode, names, false);
  if (own) {
    GlobalFree(mode);
    GlobalFree(names);
  }
  // A nil context needs no check here: Start returns nil for it.
  return vx::NewPrinterGraphics(dc, 0, 0, 0);
}

}
