// The common print dialog behind every printer routine, and the seams through
// which tests answer it without showing it: a hook, or the VX_PRINTDIALOG
// setting ("cancel", or "default": the default printer, as if the user had
// pressed OK).
#pragma once
#include <windows.h>

#include <commdlg.h>

namespace vx {

// Runs the dialog on pd (its flags, handles and pages set by the caller):
// true when the user chose, with pd's handles, context and pages filled in.
using PrintDialogHook = bool (*)(PRINTDLGA* pd);
void SetPrintDialogHook(PrintDialogHook hook);
bool RunPrintDialog(PRINTDLGA* pd);
// The window that owns the print dialogs (the window layer names it); until
// it does, the thread's active window.
void SetPrintDialogOwner(HWND (*owner)());
HWND PrintDialogOwner();

// The default printer's device-mode and device-names handles, asked of the
// dialog without showing it; false when there is no printer.
bool DefaultPrinterHandles(HGLOBAL* devMode, HGLOBAL* devNames);
// A device context (or, with information, an information context) for the
// printer the handles name; nil when it cannot be made.
HDC PrinterContext(HGLOBAL devMode, HGLOBAL devNames, bool information);

}  // namespace vx
