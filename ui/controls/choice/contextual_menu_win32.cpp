// Contextual menus: rows collected in a Win32 pop-up menu, shown at a point.
#include "ui/controls/choice/choice_panes.h"

namespace vx {
namespace ui {

// Collects rows in a lazily created Win32 menu and reports the text of the chosen one. Rows are
// numbered from 4000 in the order added, and Reset starts the numbering again.
void ContextualMenu::Reset() {
  if (menu_) DestroyMenu(menu_);
  menu_ = nullptr;
  next_ = kFirstMenuRowCommand;
}

void ContextualMenu::AddRow(const char* text) {
  if (!menu_) menu_ = CreatePopupMenu();
  if (menu_) AppendMenuA(menu_, MF_BYPOSITION, static_cast<UINT_PTR>(next_++), text ? text : "");
}

void ContextualMenu::AddSeparator() {
  if (!menu_) menu_ = CreatePopupMenu();
  if (menu_) AppendMenuA(menu_, MF_BYPOSITION | MF_SEPARATOR, kMenuSeparatorCommand, nullptr);
}

bool ContextualMenu::Open(HWND owner, int32_t x, int32_t y, std::string* chosen) {
  if (!menu_) return false;
  UINT command = static_cast<UINT>(TrackPopupMenu(menu_, kContextualMenuFlags, x, y, 0, owner, nullptr));
  // Dismissal returns 0, and separators carry 5, so only numbers from 4000 up count as a choice.
  if (command < static_cast<UINT>(kFirstMenuRowCommand)) return false;
  // Text longer than 255 bytes is cut to fit the buffer.
  char text[256] = {};
  int n = GetMenuStringA(menu_, command, text, sizeof text, MF_BYCOMMAND);
  if (chosen) chosen->assign(text, n > 0 ? static_cast<size_t>(n) : 0);
  return true;
}

}  // namespace ui
}  // namespace vx
