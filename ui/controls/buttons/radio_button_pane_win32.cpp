// Radio buttons and their groups: the panes inside the smallest enclosing pane
// of the same tab panel index.
#include <vector>

#include "ui/controls/buttons/button_panes.h"
#include "ui/controls/rules/radio_group.h"

namespace vx {
namespace ui {

// Keeps one radio button checked per group by clearing the others whenever one is set. SetValue
// checks this button, collects the window's panes with their boxes, lets FindRadioGroup mark the
// group, and calls UncheckForGroup on the marked radio buttons. The constructor sets the mark
// directly, so creation neither clears a group nor tells the relay.
RadioButtonPane::RadioButtonPane(WindowPane* window, int32_t tabPanelIndex, const Rect16& bounds,
                                 const char* caption, bool value, ControlRelay* relay)
    : ButtonPane(window, tabPanelIndex, bounds, BS_RADIOBUTTON | BS_NOTIFY, caption, relay) {
  if (Button()) SendMessageA(Button(), BM_SETCHECK, value ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool RadioButtonPane::Value() const { return Button() && SendMessageA(Button(), BM_GETCHECK, 0, 0) != 0; }

void RadioButtonPane::SetValue(bool on) {
  if (!Button()) return;
  if (!on) {
    SendMessageA(Button(), BM_SETCHECK, BST_UNCHECKED, 0);
    if (relay_) relay_->Unclicked();
    return;
  }
  SendMessageA(Button(), BM_SETCHECK, BST_CHECKED, 0);
  std::vector<Pane*> panes;
  std::vector<PaneBox> boxes;
  int32_t self = -1;
  for (Pane* p = Window() ? Window()->FirstPane() : nullptr; p; p = p->Next()) {
    if (p == this) self = static_cast<int32_t>(panes.size());
    panes.push_back(p);
    boxes.push_back(PaneBox{p->Bounds(), p->TabPanelIndex()});
  }
  if (self >= 0) {
    std::vector<uint8_t> inGroup(panes.size());
    FindRadioGroup(boxes.data(), static_cast<int32_t>(boxes.size()), self, inGroup.data());
    for (size_t i = 0; i < panes.size(); ++i) {
      // Only radio buttons react; every other pane ignores the request. A
      // handler that closed the window ends the sequence.
      if (RadioButtonPane* r = inGroup[i] ? dynamic_cast<RadioButtonPane*>(panes[i]) : nullptr) r->UncheckForGroup();
      if (Window()->Closing()) return;
    }
  }
  if (relay_) relay_->Clicked();
}

void RadioButtonPane::UncheckForGroup() {
  // Buttons that were already off send no Unclicked.
  if (!Value()) return;
  SendMessageA(Button(), BM_SETCHECK, BST_UNCHECKED, 0);
  if (relay_) relay_->Unclicked();
}

}  // namespace ui
}  // namespace vx
