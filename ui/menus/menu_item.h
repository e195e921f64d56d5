// The MenuItem object as compiled code and the menu layer see it (72 bytes,
// the header included), and the menu bar's operations that other layers use:
// references by name for the EditField's standard items, the enabling pass
// and the menu dispatch for the window procedures and the MDI frame, the
// shortcut step of the keyboard routing.
#pragma once
#include <cstddef>
#include <cstdint>

#include "runtime/objects/object_layout.h"

namespace vx {
namespace ui {

struct Menu;

struct MenuItemObject {
  RuntimeObject header;
  RuntimeString* name;                 // 24
  RuntimeString* text;                 // 28
  RuntimeString* balloonHelp;          // 32
  RuntimeString* disabledBalloonHelp;  // 36
  int32_t index;                       // 40, INT_MIN when not in an array
  RuntimeString* tag;                  // 44
  Menu* menu;                          // 48, the menu that holds the item
  int32_t position;                    // 52, in the Win32 menu, as last synchronised
  RuntimeString* commandKey;           // 56
  uint8_t enabled, enabledShown, checked, checkedShown, visible, present;  // 60..65
  uint8_t pad[2];
  int32_t command;                     // 68
};
static_assert(sizeof(MenuItemObject) == 72, "MenuItem instance size");
static_assert(offsetof(MenuItemObject, name) == 24, "MenuItem: Name");
static_assert(offsetof(MenuItemObject, text) == 28, "MenuItem: Text");
static_assert(offsetof(MenuItemObject, balloonHelp) == 32, "MenuItem: BalloonHelp");
static_assert(offsetof(MenuItemObject, disabledBalloonHelp) == 36, "MenuItem: DisabledBalloonHelp");
static_assert(offsetof(MenuItemObject, index) == 40, "MenuItem: Index");
static_assert(offsetof(MenuItemObject, tag) == 44, "MenuItem: Tag");
static_assert(offsetof(MenuItemObject, menu) == 48, "MenuItem: menu");
static_assert(offsetof(MenuItemObject, position) == 52, "MenuItem: position");
static_assert(offsetof(MenuItemObject, commandKey) == 56, "MenuItem: CommandKey");
static_assert(offsetof(MenuItemObject, enabled) == 60, "MenuItem: Enabled");
static_assert(offsetof(MenuItemObject, checked) == 62, "MenuItem: Checked");
static_assert(offsetof(MenuItemObject, visible) == 64, "MenuItem: Visible");
static_assert(offsetof(MenuItemObject, command) == 68, "MenuItem: command number");

inline MenuItemObject* AsMenuItem(RuntimeObject* o) { return reinterpret_cast<MenuItemObject*>(o); }

// The MenuItem and QuitMenuItem classes with their events, properties,
// methods and the quit item's hooks (once).
void SetUpMenuItemClasses();
ClassRecord* MenuItemClass();
EventDescriptor* MenuItemActionEvent();
EventDescriptor* MenuItemEnableMenuEvent();
EventDescriptor* QuitMenuItemActionEvent();

// Builds the menu bar from a description; false (nothing built) when it is
// damaged, with *problem set to a static message.
bool BuildMenuBar(const void* bytes, int32_t length, const char** problem);
bool MenuBarBuilt();
// Releases every item and destroys the menus (at exit, and for tests).
void DestroyMenuBar();

// The item named so (ignoring case) that is not in an array; borrowed, nil
// when none.
MenuItemObject* FindMenuItem(const char* name, int32_t length);
// The item holding the command number; borrowed, nil when none.
MenuItemObject* FindMenuItemByCommand(int32_t command);

// The menu handlers for the item's name (ignoring case) of that class alone,
// each called with the target (and the item's Index when it is in an array)
// until one answers non-zero: true then.
bool RunMenuHandlers(RuntimeObject* target, const ClassRecord* cls, MenuItemObject* item);
// The same over the target's class and then each superclass, nearest first:
// the menu command of the EditField and Listbox panes.
bool RunInheritedMenuHandlers(RuntimeObject* target, MenuItemObject* item);

void EnablingPass();
bool MenuDispatch(int32_t command);
// The shortcut step of the keyboard routing; true when the key is a shortcut.
bool ShortcutLookup(uint32_t message, int virtualKey, bool control, bool shift, bool alt);

}  // namespace ui
}  // namespace vx
