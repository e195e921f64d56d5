// Push buttons: one action for a click, Push and the Return and Escape keys.
#include "ui/controls/buttons/button_panes.h"

namespace vx {
namespace ui {

PushButtonPane::PushButtonPane(WindowPane* window, int32_t tabPanelIndex, const Rect16& bounds, const char* caption,
                               ControlRelay* relay)
    : ButtonPane(window, tabPanelIndex, bounds, BS_PUSHBUTTON, caption, relay) {}

void PushButtonPane::Push() {
  if (Enabled() && relay_) relay_->Clicked();
}

void PushButtonPane::ShowAsDefault(bool on) {
  HWND b = Button();
  if (!b) return;
  DWORD now = static_cast<DWORD>(GetWindowLongA(b, GWL_STYLE)) & 0xF;
  DWORD want = on ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
  if (now != want) SendMessageA(b, BM_SETSTYLE, want, TRUE);
}

}  // namespace ui
}  // namespace vx
