// Membership of a tab panel's pages.
#include "ui/controls/rules/tab_pages.h"

#include "ui/controls/rules/radio_group.h"

namespace vx {
namespace ui {

bool OnTabPanel(const Rect16& control, const Rect16& panel) { return RectInsideRect(control, panel); }

}  // namespace ui
}  // namespace vx
