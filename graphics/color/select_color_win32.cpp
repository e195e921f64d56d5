// selectColor over the common colour dialog, converting to and from the
// device's byte order.
#include "graphics/color/select_color.h"

#include <commdlg.h>

#include "graphics/color/color.h"
#include "graphics/port/graphics_port.h"

namespace vx {

namespace {
COLORREF gCustomColors[16];  // all black at start
HWND (*gOwner)() = nullptr;
}  // namespace

void SetColorDialogOwner(HWND (*owner)()) { gOwner = owner; }

}  // namespace vx

extern "C" uint32_t selectColor(uint32_t* color) {
  if (color == nullptr) return 0;
  // The dialog runs its own message loop: no port may hold a context across it.
  vx::ReleaseDrawing();
  CHOOSECOLORA cc{};
  cc.lStructSize = sizeof cc;
  cc.hwndOwner = vx::gOwner ? vx::gOwner() : GetActiveWindow();
  cc.rgbResult = vx::ColorToDevice(*color);
  cc.lpCustColors = vx::gCustomColors;
  cc.Flags = CC_RGBINIT;
  if (!ChooseColorA(&cc)) return 0;
  *color = vx::ColorFromDevice(cc.rgbResult);
  return 1;
}
