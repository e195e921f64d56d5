// The standard edit items an EditField serves (the items named "EditCut",
// "EditCopy", "EditPaste" and "EditClear" in the menu bar; missing ones are
// skipped).
#pragma once

namespace vx {
namespace ui {

class EditPane;

// Enables the items the field's state allows (a selection to cut, copy or
// clear; text on the clipboard to paste; nothing to change in a read-only
// field; nothing to read out of a password field); never disables one.
void EnableEditItems(EditPane* pane);
void DisableEditItems();
// Does what a standard item asks when the field's state allows it; false for
// any other item, or one the state does not allow.
bool RunEditItem(EditPane* pane, void* menuItem);

}  // namespace ui
}  // namespace vx
