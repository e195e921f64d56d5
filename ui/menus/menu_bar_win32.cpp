// The menu bar: building it from the description, the menus and their items,
// synchronising the Win32 menus with the items, the enabling pass, the menu
// dispatch, the shortcut lookup and the routines compiled code calls.
#include <windows.h>

#include <cstddef>
#include <string>
#include <vector>

#include "base/strings/string.h"
#include "runtime/loop/event_loop.h"
#include "runtime/objects/objects.h"
#include "runtime/startup/startup.h"
#include "ui/dispatch/fire.h"
#include "ui/menus/command_numbers.h"
#include "ui/menus/menu_description.h"
#include "ui/menus/menu_item.h"
#include "ui/menus/menu_routines.h"
#include "ui/menus/shortcuts.h"
#include "ui/panes/pane_state.h"
#include "ui/windows/view_window.h"
#include "ui/windows/window_classes.h"

namespace vx {
namespace ui {

// A Win32 pop-up menu and its items, each held by one reference. An item that
// opens a submenu keeps the submenu's handle; an item with a shortcut keeps
// its text, so every label the item gets shows it.
struct Menu {
  struct Entry {
    MenuItemObject* item;
    HMENU submenu;
    std::string shortcut;
  };
  HMENU handle = nullptr;
  bool attached = false;  // appended to the bar or to another menu
  std::vector<Entry> entries;
};

namespace {
std::vector<Menu*> gMenus;  // top-level menus and submenus, in creation order
HMENU gBar = nullptr;
bool gBuilt = false;
ShortcutList gShortcuts;

bool IsSeparator(const MenuItemObject* item) { return str::equalsCText(item->text, "-") == 0; }

std::string Label(const MenuItemObject* item, const Menu::Entry& e) {
  std::string label(str::text(item->text), static_cast<size_t>(str::length(item->text)));
  if (!e.shortcut.empty()) label += "\t" + e.shortcut;
  return label;
}

Menu::Entry* EntryOf(const MenuItemObject* item) {
  if (!item || !item->menu) return nullptr;
  for (Menu::Entry& e : item->menu->entries) {
    if (e.item == item) return &e;
  }
  return nullptr;
}

// Inserts (or appends, at -1) the item's Win32 entry at position p.
void InsertEntry(Menu* m, UINT p, const Menu::Entry& e) {
  MenuItemObject* item = e.item;
  if (IsSeparator(item)) {
    InsertMenuA(m->handle, p, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
    return;
  }
  std::string label = Label(item, e);
  if (e.submenu) {
    InsertMenuA(m->handle, p, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(e.submenu), label.c_str());
  } else {
    InsertMenuA(m->handle, p, MF_BYPOSITION | MF_STRING, static_cast<UINT_PTR>(item->command), label.c_str());
  }
}

// Takes the item's entry out of the Win32 menu; a submenu stays alive (as
// DeleteMenu would not leave it) for when the item comes back.
void RemoveEntry(Menu* m, const Menu::Entry& e) {
  if (e.submenu) RemoveMenu(m->handle, static_cast<UINT>(e.item->position), MF_BYPOSITION);
  else DeleteMenu(m->handle, static_cast<UINT>(e.item->position), MF_BYPOSITION);
}

void Synchronise(Menu* m) {
  int32_t p = 0;
  for (Menu::Entry& e : m->entries) {
    MenuItemObject* item = e.item;
    item->position = p;
    if (item->visible) {
      if (!item->present) {
        InsertEntry(m, static_cast<UINT>(p), e);
        item->present = 1;
        item->enabledShown = 1;
        item->checkedShown = 0;
      }
      ++p;
    } else if (item->present) {
      RemoveEntry(m, e);
      item->present = 0;
    }
  }
  for (Menu::Entry& e : m->entries) {
    MenuItemObject* item = e.item;
    if (!item->present) continue;
    if (item->enabled && !item->enabledShown) EnableMenuItem(m->handle, static_cast<UINT>(item->position), MF_BYPOSITION | MF_ENABLED);
    else if (!item->enabled && item->enabledShown) EnableMenuItem(m->handle, static_cast<UINT>(item->position), MF_BYPOSITION | MF_GRAYED);
    item->enabledShown = item->enabled;
  }
  for (Menu::Entry& e : m->entries) {
    MenuItemObject* item = e.item;
    if (!item->present) continue;
    if (item->checked && !item->checkedShown) CheckMenuItem(m->handle, static_cast<UINT>(item->position), MF_BYPOSITION | MF_CHECKED);
    else if (!item->checked && item->checkedShown) CheckMenuItem(m->handle, static_cast<UINT>(item->position), MF_BYPOSITION);
    item->checkedShown = item->checked;
  }
}

Menu* NewMenu() {
  Menu* m = new Menu;
  m->handle = CreatePopupMenu();
  gMenus.push_back(m);
  return m;
}

// False when the record's class is not a menu item class (its fields would
// not hold the item's).
bool BuildItem(Menu* p, const MenuRecord& r, Menu* submenu) {
  RuntimeObject* o = RuntimeNewObject(r.classIndex);
  if (!o) return true;  // reported by RuntimeNewObject; the item is left out
  if (!ObjectIsa(o, MenuItemClass())) {
    ReleaseObject(o);
    return false;
  }
  MenuItemObject* item = AsMenuItem(o);
  str::assign(&item->name, r.name);
  str::assign(&item->text, r.text);
  str::assign(&item->balloonHelp, r.balloonHelp);
  str::assign(&item->disabledBalloonHelp, r.disabledBalloonHelp);
  str::assign(&item->commandKey, r.commandKey);
  item->index = r.index;
  item->menu = p;
  item->position = static_cast<int32_t>(p->entries.size());
  item->enabled = item->enabledShown = item->visible = item->present = 1;
  item->checked = item->checkedShown = 0;
  item->command = TakeCommandNumber();
  Menu::Entry e{item, submenu ? submenu->handle : nullptr, std::string()};
  if (!IsSeparator(item)) e.shortcut = ShortcutTextOf(str::text(item->commandKey), str::length(item->commandKey));
  if (!e.shortcut.empty() && !submenu) gShortcuts.Add(item->command, e.shortcut);
  if (submenu) submenu->attached = true;
  InsertEntry(p, static_cast<UINT>(-1), e);
  p->entries.push_back(e);
  return true;
}

bool ReadItems(Menu* p, const std::vector<MenuRecord>& records) {
  for (const MenuRecord& r : records) {
    Menu* s = nullptr;
    if (r.hasSubmenu) {
      s = NewMenu();
      if (!ReadItems(s, r.items)) return false;
    }
    if (p && r.kind != kRecordNotBuilt && !BuildItem(p, r, s)) return false;
  }
  return true;
}

// Snapshot of every item, each with a reference: handlers may close or clone
// items while a pass walks them.
std::vector<MenuItemObject*> AllItems() {
  std::vector<MenuItemObject*> all;
  for (Menu* m : gMenus) {
    for (Menu::Entry& e : m->entries) {
      RetainObject(&e.item->header);
      all.push_back(e.item);
    }
  }
  return all;
}

void ReleaseAll(std::vector<MenuItemObject*>* items) {
  for (MenuItemObject* i : *items) ReleaseObject(&i->header);
  items->clear();
}

void DestroyAtExit(void*) { DestroyMenuBar(); }

// The window menus and EnableMenuItems address: the first document window,
// or the active MDI child in MDI mode; nil when that is not a window made
// from a description.
RuntimeViewWindow* FrontView() {
  Pane* front = nullptr;
  if (Frames().mdi) {
    HWND active = Frames().mdiClient ? reinterpret_cast<HWND>(SendMessageA(Frames().mdiClient, WM_MDIGETACTIVE, 0, 0)) : nullptr;
    front = active ? Pane::FromHandle(active) : nullptr;
  } else {
    front = Frames().firstDocumentWindow;
  }
  for (RuntimeViewWindow* v = FirstViewWindow(); v && front; v = v->NextView()) {
    if (v == front) return v;
  }
  return nullptr;
}

MenuItemObject* FindItem(const char* name, int32_t length, int32_t index) {
  for (Menu* m : gMenus) {
    for (Menu::Entry& e : m->entries) {
      MenuItemObject* i = e.item;
      if (str::compareFolded(str::text(i->name), str::length(i->name), name, length) != 0) continue;
      if (i->index == index) return i;
    }
  }
  return nullptr;
}

RuntimeObject* HandOut(MenuItemObject* item) {
  if (!item) return nullptr;
  RetainObject(&item->header);
  return &item->header;
}
void SetMenuItemText(MenuItemObject* item, RuntimeString* text) {
  str::assign(&item->text, text);
  Menu::Entry* e = EntryOf(item);
  if (!e || !item->present || IsSeparator(item)) return;
  std::string label = Label(item, *e);
  MENUITEMINFOA info = {};
  info.cbSize = offsetof(MENUITEMINFOA, hbmpItem);  // 44: the fields every version of Windows reads
  info.fMask = MIIM_TYPE;
  info.fType = MFT_STRING;
  info.dwTypeData = &label[0];
  SetMenuItemInfoA(item->menu->handle, static_cast<UINT>(item->position), TRUE, &info);
}

}  // namespace

bool BuildMenuBar(const void* bytes, int32_t length, const char** problem) {
  std::vector<MenuRecord> records;
  if (!ReadMenuDescription(bytes, length, &records, problem)) return false;
  DestroyMenuBar();
  gBar = CreateMenu();
  bool ok = true;
  for (const MenuRecord& top : records) {
    if (top.kind == kRecordOrdinary) {
      Menu* m = NewMenu();
      if (!(ok = ReadItems(m, top.items))) break;
      m->attached = true;
      AppendMenuA(gBar, MF_POPUP, reinterpret_cast<UINT_PTR>(m->handle), str::text(top.text));
    } else if (!(ok = ReadItems(nullptr, top.items))) {
      break;
    }
  }
  FreeMenuDescription(&records);
  if (!ok) {
    DestroyMenuBar();
    *problem = "The menu bar description names a class that is not a menu item.";
    return false;
  }
  gBuilt = true;
  Frames().menuBar = gBar;
  RegisterExitCleanup(&gBar, DestroyAtExit);
  return true;
}

bool MenuBarBuilt() { return gBuilt; }

using PlainMenuHandler = uint32_t (*)(RuntimeObject*);
using ArrayMenuHandler = uint32_t (*)(RuntimeObject*, int32_t);

bool RunMenuHandlers(RuntimeObject* target, const ClassRecord* cls, MenuItemObject* item) {
  if (!target || !cls) return false;
  RetainObject(target);
  bool handled = false;
  for (MenuHandlerEntry* h = cls->menuHandlerList; h && !handled; h = h->next) {
    if (!h->routine || str::compareFolded(h->itemName, item->name) != 0) continue;
    uint32_t result = item->index == kNotInArray ? reinterpret_cast<PlainMenuHandler>(h->routine)(target)
                                                 : reinterpret_cast<ArrayMenuHandler>(h->routine)(target, item->index);
    handled = (result & 0xFF) != 0;
  }
  ReleaseObject(target);
  return handled;
}

bool RunInheritedMenuHandlers(RuntimeObject* target, MenuItemObject* item) {
  if (!target) return false;
  RetainObject(target);
  bool handled = false;
  for (const ClassRecord* c = target->cls; c && !handled; c = c->superclass) handled = RunMenuHandlers(target, c, item);
  ReleaseObject(target);
  return handled;
}

void DestroyMenuBar() {
  UnregisterExitCleanup(&gBar);
  // Taken out first: an item's destructor is application code that may look
  // for menu items.
  std::vector<Menu*> menus;
  menus.swap(gMenus);
  gShortcuts.Clear();
  for (Menu* m : menus) {
    for (Menu::Entry& e : m->entries) {
      FreeCommandNumber(e.item->command);
      e.item->menu = nullptr;
      e.item->present = 0;
      ReleaseObject(&e.item->header);
    }
    if (!m->attached && m->handle) DestroyMenu(m->handle);
    delete m;
  }
  if (gBar) {
    if (Frames().firstDocumentWindow && Frames().firstDocumentWindow->Handle()) {
      HWND h = Frames().firstDocumentWindow->Handle();
      if (GetMenu(h) == gBar) SetMenu(h, nullptr);
    }
    if (Frames().mdiFrame && GetMenu(Frames().mdiFrame) == gBar) SetMenu(Frames().mdiFrame, nullptr);
    DestroyMenu(gBar);  // with the menus appended to it
  }
  gBar = nullptr;
  if (Frames().menuBar) Frames().menuBar = nullptr;
  gBuilt = false;
}

MenuItemObject* FindMenuItem(const char* name, int32_t length) { return FindItem(name, length, kNotInArray); }

MenuItemObject* FindMenuItemByCommand(int32_t command) {
  for (Menu* m : gMenus) {
    for (Menu::Entry& e : m->entries) {
      if (e.item->command == command) return e.item;
    }
  }
  return nullptr;
}

void EnablingPass() {
  if (!gBuilt) return;
  std::vector<MenuItemObject*> items = AllItems();
  for (MenuItemObject* i : items) i->enabled = 0;
  for (MenuItemObject* i : items) Fire(&i->header, MenuItemEnableMenuEvent());
  ReleaseAll(&items);
  if (Pane* focus = FocusPane()) focus->EnableMenuItems();
  if (RuntimeViewWindow* v = FrontView()) {
    RuntimeObject* w = v->WindowObjectRef();
    RetainObject(w);
    Fire(w, WindowEvents().enableMenuItems);
    ReleaseObject(w);
  }
  SendApplicationEvent("EnableMenuItems");
  for (Menu* m : gMenus) Synchronise(m);
}

bool MenuDispatch(int32_t command) {
  MenuItemObject* item = FindMenuItemByCommand(command);
  if (!item) return false;
  RetainObject(&item->header);
  bool handled = false;
  if (Pane* focus = FocusPane()) handled = focus->MenuCommand(item);
  if (!handled) {
    if (RuntimeViewWindow* v = FrontView()) handled = RunMenuHandlers(v->WindowObjectRef(), v->WindowObjectRef()->cls, item);
  }
  if (!handled) {
    RuntimeObject* app = ApplicationObject();
    handled = app && RunMenuHandlers(app, app->cls, item);
  }
  if (!handled) handled = FireBool(&item->header, MenuItemActionEvent());
  ReleaseObject(&item->header);
  return handled;
}

// A shortcut runs its item only when the item is enabled, as a click would:
// the enabling pass decides that first, as it does before a menu opens.
bool ShortcutLookup(uint32_t message, int virtualKey, bool control, bool shift, bool alt) {
  if (message != WM_KEYDOWN) return false;
  int32_t command = gShortcuts.Find(KeyPressText(control, shift, alt, virtualKey));
  if (command < 0) return false;
  EnablingPass();
  MenuItemObject* item = FindMenuItemByCommand(command);
  if (item && item->enabled) MenuDispatch(command);
  return true;
}

}  // namespace ui
}  // namespace vx

using namespace vx;
using namespace vx::ui;

extern "C" {

RuntimeObject* RuntimeMenuReference(RuntimeString* name) {
  return HandOut(FindItem(str::text(name), str::length(name), kNotInArray));
}

RuntimeObject* RuntimeMenuArrayReference(RuntimeString* name, int32_t index) {
  return HandOut(FindItem(str::text(name), str::length(name), index));
}

RuntimeObject* RuntimeCloneMenu(RuntimeString* name) {
  MenuItemObject* model = nullptr;
  for (Menu* m : gMenus) {
    for (Menu::Entry& e : m->entries) {
      if (str::compareFolded(e.item->name, name) == 0) model = e.item;
    }
  }
  if (!model) return nullptr;
  int32_t n = 0;
  while (FindItem(str::text(name), str::length(name), n)) ++n;
  MenuItemObject* item = AsMenuItem(CreateInstance(model->header.cls));
  str::assign(&item->name, model->name);
  str::assign(&item->text, model->text);
  str::assign(&item->balloonHelp, model->balloonHelp);
  item->index = n;
  item->checked = 0;
  item->enabled = item->enabledShown = item->visible = 1;
  item->present = 0;
  item->command = TakeCommandNumber();
  Menu* m = model->menu;
  item->menu = m;
  size_t at = 0;
  while (m->entries[at].item != model) ++at;
  m->entries.insert(m->entries.begin() + static_cast<long>(at + 1), Menu::Entry{item, nullptr, std::string()});
  return HandOut(item);
}

void RuntimeCloseMenuItem(RuntimeObject* o) {
  MenuItemObject* item = AsMenuItem(o);
  Menu::Entry* e = o ? EntryOf(item) : nullptr;
  if (!e) return;
  Menu* m = item->menu;
  if (item->present) RemoveEntry(m, *e);
  for (Menu* s : gMenus) {
    if (e->submenu && s->handle == e->submenu) s->attached = false;  // destroyed with the bar's own at exit
  }
  m->entries.erase(m->entries.begin() + (e - m->entries.data()));
  // The shortcut goes with the item: its command number may go to a later one.
  gShortcuts.Remove(item->command);
  FreeCommandNumber(item->command);
  item->menu = nullptr;
  item->present = 0;
  ReleaseObject(o);
  Synchronise(m);
}

void RuntimeEnableMenu(RuntimeObject* o) {
  if (o) AsMenuItem(o)->enabled = 1;
}

// Menus are brought up to date when Windows announces one; there is nothing
// to do between.
void enableMenuItems() {}

RuntimeString* menuItemTextGetter(RuntimeObject* o, int32_t) {
  if (!o) return nullptr;
  RuntimeString* t = AsMenuItem(o)->text;
  str::retain(t);
  return t;
}

void menuItemTextSetter(RuntimeObject* o, int32_t, RuntimeString* text) {
  if (o) SetMenuItemText(AsMenuItem(o), text);
}

void menuItemCommandKeySetter(RuntimeObject* o, int32_t, RuntimeString* key) {
  if (o) str::assign(&AsMenuItem(o)->commandKey, key);
}

}  // extern "C"
