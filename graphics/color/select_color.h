// The colour dialog: the standard Windows dialog with the process's 16 custom
// colours, which persist for the life of the process.
#pragma once
#include <windows.h>

#include <cstdint>

namespace vx {

// Where the dialog's owner comes from: the window layer names the window that
// owns dialogs. Until it does, the active window owns it.
void SetColorDialogOwner(HWND (*owner)());

}  // namespace vx

// True when the user chose a colour, which is then stored through color; on
// cancel (or a nil reference) the variable is left alone and false returned.
extern "C" uint32_t selectColor(uint32_t* color);
