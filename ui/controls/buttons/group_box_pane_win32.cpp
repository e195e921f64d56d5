// Group boxes: a "BUTTON" of style BS_GROUPBOX created with its own tab panel
// index, so that controls placed inside it become its children.
#include "ui/controls/buttons/button_panes.h"

#include "ui/panes/window_procedure.h"

namespace vx {
namespace ui {

// Its font follows from its control's properties (SetFont).
GroupBoxPane::GroupBoxPane(WindowPane* window, int32_t tabPanelIndex, const Rect16& bounds, const char* caption)
    : NativeControlPane(window, tabPanelIndex, bounds, BS_GROUPBOX, "BUTTON", caption, nullptr, true) {}

LRESULT GroupBoxPane::SubclassProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  // The standard control drops its children's notifications; route them.
  LRESULT result = 0;
  if (RouteChildNotification(hwnd, msg, wp, lp, &result)) return result;
  return NativeControlPane::SubclassProc(hwnd, msg, wp, lp);
}

void GroupBoxPane::SetCaption(const char* caption) {
  if (Handle()) SetWindowTextA(Handle(), caption ? caption : "");
}

void GroupBoxPane::SetFont(RuntimeString* face, int32_t size, bool bold, bool italic, bool underline) {
  font_.Apply(Handle(), face, size, bold, italic, underline);
}

}  // namespace ui
}  // namespace vx
