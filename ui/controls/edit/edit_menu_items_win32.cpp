// The standard edit items an EditField serves: "EditCut", "EditCopy",
// "EditPaste" and "EditClear", enabled by the field's selection, ReadOnly and
// Password, and their commands.
#include "ui/controls/edit/edit_menu_items.h"

#include "ui/controls/edit/edit_pane.h"
#include "ui/menus/menu_item.h"

namespace vx {
namespace ui {

namespace {
enum EditItem { kEditCut, kEditCopy, kEditPaste, kEditClear };

MenuItemObject* StandardItem(EditItem which) {
  static const char* const kNames[] = {"EditCut", "EditCopy", "EditPaste", "EditClear"};
  return FindMenuItem(kNames[which], int32_t(lstrlenA(kNames[which])));
}

bool ClipboardHoldsText() {
  if (!OpenClipboard(nullptr)) return false;
  bool text = IsClipboardFormatAvailable(CF_TEXT) != 0;
  CloseClipboard();
  return text;
}

// Which standard edit items the field's state allows.
bool Allowed(EditPane* p, EditItem which) {
  switch (which) {
    case kEditCut: return p->HasSelection() && !p->ReadOnly() && !p->Password();
    case kEditCopy: return p->HasSelection() && !p->Password();
    case kEditClear: return p->HasSelection() && !p->ReadOnly();
    case kEditPaste: return !p->ReadOnly() && ClipboardHoldsText();
  }
  return false;
}

}  // namespace

void EnableEditItems(EditPane* p) {
  for (EditItem which : {kEditCut, kEditCopy, kEditPaste, kEditClear}) {
    if (MenuItemObject* item = StandardItem(which)) {
      if (Allowed(p, which)) item->enabled = 1;
    }
  }
}

void DisableEditItems() {
  for (EditItem which : {kEditCut, kEditCopy, kEditPaste, kEditClear}) {
    if (MenuItemObject* item = StandardItem(which)) item->enabled = 0;
  }
}

bool RunEditItem(EditPane* p, void* menuItem) {
  MenuItemObject* item = static_cast<MenuItemObject*>(menuItem);
  for (EditItem which : {kEditCut, kEditCopy, kEditClear, kEditPaste}) {
    if (item != StandardItem(which) || !Allowed(p, which)) continue;
    switch (which) {
      case kEditCut: p->Cut(); break;
      case kEditCopy: p->Copy(); break;
      case kEditClear: p->Clear(); break;
      case kEditPaste: p->Paste(); break;
    }
    return true;
  }
  return false;
}

}  // namespace ui
}  // namespace vx
