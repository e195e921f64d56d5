// PrinterSetup: the chosen printer's device-mode and device-names handles,
// kept between jobs, and the page geometry read from the printer.
#pragma once
#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "runtime/entry/routine_prototypes.h"
#include "runtime/objects/object_layout.h"

namespace vx {

struct PrinterSetupObject {
  RuntimeObject header;
  HGLOBAL devMode;   // as the print dialog returns them, or nil
  HGLOBAL devNames;
};
static_assert(sizeof(PrinterSetupObject) == 32, "PrinterSetup instance size");
static_assert(offsetof(PrinterSetupObject, devMode) == 24, "PrinterSetup: device mode");
static_assert(offsetof(PrinterSetupObject, devNames) == 28, "PrinterSetup: device names");

PrinterSetupObject* AsPrinterSetup(RuntimeObject* object);
// The setup takes the handles, freeing the ones it held that differ.
void TakePrinterHandles(PrinterSetupObject* s, HGLOBAL devMode, HGLOBAL devNames);

void InstallPrinting();

}  // namespace vx

