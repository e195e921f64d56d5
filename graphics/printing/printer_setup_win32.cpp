// The PrinterSetup class: its record, the page setup dialog, and the page
// geometry read through an information context.
#include "runtime/objects/class_records.h"

#include <cstring>

#include "graphics/printing/print_dialog.h"
#include "graphics/printing/printer_setup.h"
#include "runtime/objects/objects.h"

namespace vx {

namespace {
ClassRecord* gSetupClass = nullptr;

void FreeHandle(HGLOBAL h) {
  if (h && GlobalFlags(h) != GMEM_INVALID_HANDLE) GlobalFree(h);
}

void SetupDestructor(RuntimeObject* object, ClassRecord*) {
  PrinterSetupObject* s = reinterpret_cast<PrinterSetupObject*>(object);
  FreeHandle(s->devMode);
  FreeHandle(s->devNames);
  s->devMode = s->devNames = nullptr;
}

// In points, from the capabilities: (value * 72) / resolution.
int32_t Points(int32_t value, int32_t perInch) { return perInch > 0 ? value * 72 / perInch : 0; }
}  // namespace

void InstallPrinting() {
  if (gSetupClass) return;
  gSetupClass = AttachBuiltInClass("PrinterSetup", sizeof(PrinterSetupObject), &SetupDestructor);
}

PrinterSetupObject* AsPrinterSetup(RuntimeObject* object) {
  if (object == nullptr || gSetupClass == nullptr || !ObjectIsa(object, gSetupClass)) return nullptr;
  return reinterpret_cast<PrinterSetupObject*>(object);
}

void TakePrinterHandles(PrinterSetupObject* s, HGLOBAL devMode, HGLOBAL devNames) {
  if (s->devMode != devMode) FreeHandle(s->devMode);
  if (s->devNames != devNames) FreeHandle(s->devNames);
  s->devMode = devMode;
  s->devNames = devNames;
}

}  // namespace vx

using vx::AsPrinterSetup;

extern "C" {

// The returned context is not used: it is deleted at once.
uint32_t printerSetupPageSetup(RuntimeObject* setup) {
  vx::PrinterSetupObject* s = AsPrinterSetup(setup);
  PRINTDLGA pd;
  std::memset(&pd, 0, sizeof pd);
  pd.lStructSize = sizeof pd;
  pd.hwndOwner = vx::PrintDialogOwner();
  pd.Flags = PD_RETURNDC | PD_NOSELECTION;
  pd.nMinPage = 1;
  pd.nMaxPage = 65535;
  pd.nCopies = 1;
  if (s) {
    pd.hDevMode = s->devMode;
    pd.hDevNames = s->devNames;
  }
  if (!vx::RunPrintDialog(&pd)) return 0;
  if (pd.hDC) DeleteDC(pd.hDC);
  if (s) {
    vx::TakePrinterHandles(s, pd.hDevMode, pd.hDevNames);
  } else {
    if (pd.hDevMode) GlobalFree(pd.hDevMode);
    if (pd.hDevNames) GlobalFree(pd.hDevNames);
  }
  return 1;
}

// 0 vertical and 1 horizontal resolution; 2 to 5 the printable area's left,
// top, width and height; 6, 7 the page's left and top (0); 8, 9 the page's
// width and height; all in points. 0 when no printer can be reached.
int32_t printerSetupInfoGetter(RuntimeObject* setup, int32_t parameter) {
  vx::PrinterSetupObject* s = AsPrinterSetup(setup);
  if (s == nullptr) return 0;
  if (s->devMode == nullptr) {
    HGLOBAL mode = nullptr, names = nullptr;
    if (!vx::DefaultPrinterHandles(&mode, &names)) return 0;
    vx::TakePrinterHandles(s, mode, names);
  }
  HDC ic = vx::PrinterContext(s->devMode, s->devNames, true);
  if (ic == nullptr) return 0;
  int32_t dpiX = GetDeviceCaps(ic, LOGPIXELSX), dpiY = GetDeviceCaps(ic, LOGPIXELSY);
  int32_t w = GetDeviceCaps(ic, PHYSICALWIDTH), h = GetDeviceCaps(ic, PHYSICALHEIGHT);
  int32_t ox = GetDeviceCaps(ic, PHYSICALOFFSETX), oy = GetDeviceCaps(ic, PHYSICALOFFSETY);
  DeleteDC(ic);
  switch (parameter) {
    case 0: return dpiY;
    case 1: return dpiX;
    case 2: return vx::Points(ox, dpiX);
    case 3: return vx::Points(oy, dpiY);
    case 4: return vx::Points(w - ox, dpiX);
    case 5: return vx::Points(h - oy, dpiY);
    case 8: return vx::Points(w, dpiX);
    case 9: return vx::Points(h, dpiY);
    default: return 0;
  }
}

// Always "", and writing it changes nothing: settings live in the handles.
RuntimeString* printerSetupStringGetter(RuntimeObject*, int32_t) { return nullptr; }
void printerSetupStringSetter(RuntimeObject*, int32_t, RuntimeString*) {}

}
