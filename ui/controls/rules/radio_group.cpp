// The radio group rule: the smallest enclosing pane of the same page.
#include "ui/controls/rules/radio_group.h"

namespace vx {
namespace ui {

bool RectInsideRect(const Rect16& inner, const Rect16& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

void FindRadioGroup(const PaneBox* boxes, int32_t count, int32_t self, uint8_t* inGroup) {
  const PaneBox& me = boxes[self];
  int32_t best = -1;
  for (int32_t i = 0; i < count; ++i) {
    if (i == self || boxes[i].tabPanelIndex != me.tabPanelIndex) continue;
    if (!RectInsideRect(me.bounds, boxes[i].bounds)) continue;
    if (best < 0) {
      best = i;
      continue;
    }
    const Rect16& b = boxes[best].bounds;
    const Rect16& c = boxes[i].bounds;
    // Narrower and lower than the best so far.
    if (c.right - c.left < b.right - b.left && c.bottom - c.top < b.bottom - b.top) best = i;
  }
  for (int32_t i = 0; i < count; ++i) {
    bool same = i != self && i != best && boxes[i].tabPanelIndex == me.tabPanelIndex;
    inGroup[i] = same && (best < 0 || RectInsideRect(boxes[i].bounds, boxes[best].bounds)) ? 1 : 0;
  }
}

}  // namespace ui
}  // namespace vx
