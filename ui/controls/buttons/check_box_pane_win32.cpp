// Check boxes: the click sets the other state; every change tells the relay.
#include "ui/controls/buttons/button_panes.h"

namespace vx {
namespace ui {

CheckBoxPane::CheckBoxPane(WindowPane* window, int32_t tabPanelIndex, const Rect16& bounds, const char* caption,
                           bool value, ControlRelay* relay)
    : ButtonPane(window, tabPanelIndex, bounds, BS_CHECKBOX | BS_NOTIFY, caption, relay) {
  if (Button()) SendMessageA(Button(), BM_SETCHECK, value ? BST_CHECKED : BST_UNCHECKED, 0);
}

void CheckBoxPane::Clicked() { SetValue(!Value()); }

bool CheckBoxPane::Value() const { return Button() && SendMessageA(Button(), BM_GETCHECK, 0, 0) != 0; }

void CheckBoxPane::SetValue(bool on) {
  if (Button()) SendMessageA(Button(), BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
  if (relay_) relay_->Clicked();
}

}  // namespace ui
}  // namespace vx
