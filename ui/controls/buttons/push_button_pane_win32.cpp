// Push buttons: one action for a click, Push and the Return and Escape keys.
#include "ui/controls/buttons/button_panes.h"

#include "ui/panes/pane_state.h"

namespace vx {
namespace ui {

// Reports enabled pushes to the relay and keeps the default border on the right button of a
// window. The static searches walk the window's pane list and return the first showing match. A
// focus change on a push button runs UpdateDefaultLooks, which picks the focused push button, else
// the window's Default, and restyles the push buttons to match.
PushButtonPane::PushButtonPane(WindowPane* window, int32_t tabPanelIndex, const Rect16& bounds, const char* caption,
                               ControlRelay* relay)
    : ButtonPane(window, tabPanelIndex, bounds, BS_PUSHBUTTON, caption, relay) {}

void PushButtonPane::Push() {
  if (Enabled() && relay_) relay_->Clicked();
}

void PushButtonPane::ShowAsDefault(bool on) {
  HWND b = Button();
  if (!b) return;
  // The low four bits of the style hold the button type. BM_SETSTYLE with TRUE redraws, so a
  // button that already looks right is left alone.
  DWORD now = static_cast<DWORD>(GetWindowLongA(b, GWL_STYLE)) & 0xF;
  DWORD want = on ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
  if (now != want) SendMessageA(b, BM_SETSTYLE, want, TRUE);
}

void PushButtonPane::FocusGained() {
  ButtonPane::FocusGained();
  UpdateDefaultLooks(Window());
}

void PushButtonPane::FocusLost() { UpdateDefaultLooks(Window()); }

PushButtonPane* PushButtonPane::DefaultOf(WindowPane* window) {
  for (Pane* p = window ? window->FirstPane() : nullptr; p; p = p->Next()) {
    PushButtonPane* b = dynamic_cast<PushButtonPane*>(p);
    if (b && b->IsDefault() && b->Showing()) return b;
  }
  return nullptr;
}

PushButtonPane* PushButtonPane::CancelOf(WindowPane* window) {
  for (Pane* p = window ? window->FirstPane() : nullptr; p; p = p->Next()) {
    PushButtonPane* b = dynamic_cast<PushButtonPane*>(p);
    if (b && b->IsCancel() && b->Showing()) return b;
  }
  return nullptr;
}

void PushButtonPane::UpdateDefaultLooks(WindowPane* window) {
  if (!window) return;
  Pane* focus = vx::ui::FocusPane();
  // Focus in another window, or on a pane that is no push button, leaves the choice to DefaultOf.
  PushButtonPane* looks = focus && focus->Window() == window ? dynamic_cast<PushButtonPane*>(focus) : nullptr;
  if (!looks) looks = DefaultOf(window);
  for (Pane* p = window->FirstPane(); p; p = p->Next()) {
    if (PushButtonPane* b = dynamic_cast<PushButtonPane*>(p)) b->ShowAsDefault(b == looks);
  }
}

}  // namespace ui
}  // namespace vx
