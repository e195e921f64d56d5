// The two-level structure shared by push buttons, check boxes and radio buttons.
#include "ui/controls/buttons/button_panes.h"

#include "ui/panes/pane_state.h"

namespace vx {
namespace ui {

// The button's font follows from its control's properties (ButtonPane::SetFont).
InnerButtonPane::InnerButtonPane(ButtonPane* outer, DWORD style, const char* caption)
    : NativeControlPane(outer->Window(), -1, outer->Bounds(), style, "BUTTON", caption, outer, true), outer_(outer) {}

// True means the code was handled here; other codes return false.
bool InnerButtonPane::CommandNotification(int code) {
  if (code == BN_CLICKED) {
    outer_->Clicked();
    return true;
  }
  if (code == BN_SETFOCUS) {
    outer_->FocusNotified();
    return true;
  }
  return false;
}

ButtonPane::ButtonPane(WindowPane* window, int32_t tabPanelIndex, const Rect16& bounds, DWORD buttonStyle,
                       const char* caption, ControlRelay* relay)
    : CustomPane(window, tabPanelIndex, bounds, 0, nullptr, WS_EX_TRANSPARENT), relay_(relay) {
  inner_ = new InnerButtonPane(this, buttonStyle, caption);
}

void ButtonPane::SetCaption(const char* caption) {
  if (Button()) SetWindowTextA(Button(), caption ? caption : "");
}

void ButtonPane::SetFont(RuntimeString* face, int32_t size, bool bold, bool italic, bool underline) {
  font_.Apply(Button(), face, size, bold, italic, underline);
}

void ButtonPane::SetBounds(const Rect16& r, bool redraw) {
  CustomPane::SetBounds(r, redraw);
  // Both panes get the same rectangle, so the control keeps filling the outer pane.
  if (inner_) inner_->SetBounds(r, redraw);
}

void ButtonPane::SetEnabled(bool enabled, bool redraw) {
  CustomPane::SetEnabled(enabled, redraw);
  // The standard button draws itself again when its state changes, and the
  // outer pane has invalidated its part of the window already.
  if (inner_) inner_->SetEnabled(enabled, false);
}

void ButtonPane::FocusGained() {
  // Passes the keyboard focus on to the control, unless it has it already.
  if (Button() && GetFocus() != Button()) SetFocus(Button());
}

// The opposite direction to FocusGained: the control got the focus, for example by a click, and
// the window's focus pane follows.
void ButtonPane::FocusNotified() {
  if (Window() && FocusPane() != this) SetFocusPane(this);
}

}  // namespace ui
}  // namespace vx
