// InstallMenus: the menu layer's part in start-up (the MenuItem classes, the
// menu bar project item, the ContextualMenu control) and in the window
// procedures and the keyboard routing.
#include <windows.h>

#include "runtime/startup/startup.h"
#include "ui/dispatch/keyboard_routing.h"
#include "ui/menus/menu_item.h"
#include "ui/panes/window_procedure.h"

namespace vx {
namespace ui {
void InstallContextualMenus();
}

namespace {
// Project item kind 2: the byte length, then the description. A second menu
// bar description is ignored: the bar is built once.
bool BuildMenuBarItem(const uint32_t* words, uint32_t wordCount, RuntimeObject** made) {
  *made = nullptr;
  if (wordCount < 1 || words[0] > (wordCount - 1) * 4u || words[0] > 0x7FFFFFFFu) return false;
  if (ui::MenuBarBuilt()) return true;
  const char* problem = nullptr;
  return ui::BuildMenuBar(words + 1, static_cast<int32_t>(words[0]), &problem);
}

bool MenuShortcut(const MSG* m) {
  bool alt = GetKeyState(0xA4) < 0 || GetKeyState(0xA5) < 0;
  return ui::ShortcutLookup(m->message, static_cast<int>(m->wParam), GetKeyState(VK_CONTROL) < 0,
                            GetKeyState(VK_SHIFT) < 0, alt);
}

void PassFor(ui::WindowPane*) { ui::EnablingPass(); }
void Command(int command) { ui::MenuDispatch(command); }
}  // namespace

void InstallMenus() {
  RegisterBuiltInClasses();
  ui::SetUpMenuItemClasses();
  SetProjectItemBuilder(2, BuildMenuBarItem);
  ui::Menus().enablingPass = PassFor;
  ui::Menus().command = Command;
  ui::KeyRouting().menuShortcut = MenuShortcut;
  ui::InstallContextualMenus();
}

}  // namespace vx
