// The keyboard routing the event loop runs for every WM_KEYDOWN before it is
// translated: menu shortcuts, the focus pane's key down, the window's KeyDown,
// Tab focus movement, Return and Escape to the default and cancel buttons.
// The menu and push-button layers take part through KeyRoutingHooks.
#pragma once
#include <windows.h>

namespace vx {
namespace ui {

class Pane;
class WindowPane;

struct KeyRoutingHooks {
  bool (*menuShortcut)(const MSG* message);  // true: a menu command ran
  Pane* (*defaultButton)(WindowPane* window);
  Pane* (*cancelButton)(WindowPane* window);
  bool (*isPushButton)(Pane* pane);
  void (*push)(Pane* pane);
};
KeyRoutingHooks& KeyRouting();

// The key code the focus pane receives for a virtual key.
int KeyCodeOfVirtualKey(int virtualKey);
// True when the message was consumed.
bool RouteKeyboard(const MSG* message);
// Moves the focus as Tab (forward) or Shift+Tab does; true when it moved.
bool MoveFocusByTab(WindowPane* window, bool backwards);

}  // namespace ui
}  // namespace vx
