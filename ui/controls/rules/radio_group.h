// Which panes make up a radio button's group: the panes inside the smallest
// other pane of the same tab panel index that contains the button, or every
// pane of that index when none contains it.
#pragma once
#include <cstdint>

#include "ui/windows/window_object.h"

namespace vx {
namespace ui {

struct PaneBox {
  Rect16 bounds;
  int32_t tabPanelIndex;
};

// inGroup[i] is set for every pane i of the group of pane `self` (never for
// self itself) and cleared for the others.
void FindRadioGroup(const PaneBox* boxes, int32_t count, int32_t self, uint8_t* inGroup);

bool RectInsideRect(const Rect16& inner, const Rect16& outer);  // edges included

}  // namespace ui
}  // namespace vx
