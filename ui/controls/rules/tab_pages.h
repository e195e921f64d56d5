// The tab panel's pages: which controls belong to a tab panel and which of
// them its container shows for the selected tab.
#pragma once
#include <cstdint>

#include "ui/windows/window_object.h"

namespace vx {
namespace ui {

// A control belongs to the panel when it lies inside the panel's rectangle,
// edges included.
bool OnTabPanel(const Rect16& control, const Rect16& panel);
// Shown exactly on its own page: TabPanelIndex 0 inside a panel is never shown.
inline bool ShownOnPage(int32_t tabPanelIndex, int32_t value) { return tabPanelIndex == value; }

}  // namespace ui
}  // namespace vx
