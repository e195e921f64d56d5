// The print dialog: scripted or hooked for tests, the default printer's
// handles, and contexts made from a printer's handles.
#include "graphics/printing/print_dialog.h"

#include <cstdio>
#include <cstring>

#include "base/platform/platform.h"

namespace vx {

namespace {
// Answers a print dialog request from the first source that has an answer: the installed hook,
// then the environment setting, then the system dialog. The caller's PRINTDLGA carries the request
// in and the choice back out. Default-printer lookups go straight to the system dialog in its
// silent mode, past hook and setting, and the handles they give can be turned into a device or
// information context.
PrintDialogHook gHook = nullptr;
HWND (*gOwner)() = nullptr;

// VX_PRINTDIALOG=cancel or =default answers the dialog without showing it
// and writes one line for the test to read.
bool Scripted(PRINTDLGA* pd, bool* answer) {
  char setting[32];
  if (!PlatformGetEnv("VX_PRINTDIALOG", setting, sizeof setting)) return false;
  bool chose = std::strcmp(setting, "default") == 0;
  // Any other value counts as unset, so the real dialog runs.
  if (!chose && std::strcmp(setting, "cancel") != 0) return false;
  char line[64];
  std::snprintf(line, sizeof line, "vx-printdialog: flags=0x%lx", static_cast<unsigned long>(pd->Flags));
  PlatformLogLine(line);
  if (!chose) {
    *answer = false;
    return true;
  }
  // A fresh structure, because PD_RETURNDEFAULT requires both handles to be nil on entry and the
  // caller's pd may carry a setup's handles.
  PRINTDLGA q;
  std::memset(&q, 0, sizeof q);
  q.lStructSize = sizeof q;
  q.hwndOwner = pd->hwndOwner;
  q.Flags = PD_RETURNDEFAULT | (pd->Flags & PD_RETURNDC);
  *answer = PrintDlgA(&q) != FALSE;
  if (*answer) {
    pd->hDevMode = q.hDevMode;
    pd->hDevNames = q.hDevNames;
    pd->hDC = q.hDC;
    pd->nCopies = 1;
    // With the range flag cleared, RuntimeOpenPrinterDialog takes the minimum and maximum pages
    // instead.
    pd->Flags &= ~DWORD(PD_PAGENUMS | PD_SELECTION);
  }
  return true;
}
}  // namespace

void SetPrintDialogHook(PrintDialogHook hook) { gHook = hook; }
void SetPrintDialogOwner(HWND (*owner)()) { gOwner = owner; }
HWND PrintDialogOwner() { return gOwner ? gOwner() : GetActiveWindow(); }

bool RunPrintDialog(PRINTDLGA* pd) {
  if (gHook) return gHook(pd);
  bool answer = false;
  if (Scripted(pd, &answer)) return answer;
  return PrintDlgA(pd) != FALSE;
}

bool DefaultPrinterHandles(HGLOBAL* devMode, HGLOBAL* devNames) {
  PRINTDLGA pd;
  std::memset(&pd, 0, sizeof pd);
  pd.lStructSize = sizeof pd;
  pd.hwndOwner = PrintDialogOwner();
  pd.Flags = PD_RETURNDEFAULT;
  if (!PrintDlgA(&pd)) return false;
  *devMode = pd.hDevMode;
  *devNames = pd.hDevNames;
  return true;
}

HDC PrinterContext(HGLOBAL devMode, HGLOBAL devNames, bool information) {
  if (devNames == nullptr) return nullptr;
  const DEVNAMES* names = static_cast<const DEVNAMES*>(GlobalLock(devNames));
  if (names == nullptr) return nullptr;
  // The offsets count characters from the start of the structure, one byte each in the ANSI form.
  const char* base = reinterpret_cast<const char*>(names);
  const DEVMODEA* mode = devMode ? static_cast<const DEVMODEA*>(GlobalLock(devMode)) : nullptr;
  HDC dc = (information ? CreateICA : CreateDCA)(base + names->wDriverOffset, base + names->wDeviceOffset,
                                                  base + names->wOutputOffset, mode);
  // The create call reads the locked blocks, so unlocking waits until it is done.
  if (mode) GlobalUnlock(devMode);
  GlobalUnlock(devNames);
  return dc;
}

}  // namespace vx
