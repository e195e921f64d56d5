// The window procedure of "VXWindow" windows and the routing of child
// notifications (WM_COMMAND, WM_NOTIFY, WM_HSCROLL, WM_VSCROLL, WM_DRAWITEM)
// to the panes of standard controls, shared with the pane procedure.
#pragma once
#include <windows.h>

#include "graphics/port/graphics_port.h"

namespace vx {
namespace ui {

class WindowPane;

// No Graphics keeps a device context across messages: every procedure of the
// framework releases the current port and the focused drawing target when it
// takes a message and again when it is done with it.
struct LeavingDrawing {
  LeavingDrawing() { ReleaseDrawing(); }
  ~LeavingDrawing() { ReleaseDrawing(); }
  LeavingDrawing(const LeavingDrawing&) = delete;
  LeavingDrawing& operator=(const LeavingDrawing&) = delete;
};

LRESULT CALLBACK WindowProcedure(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
// The message handling every window of a WindowPane shares ("VXWindow" and
// MDI children); what it does not answer goes to the fallback procedure.
LRESULT HandleWindowPaneMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, WNDPROC fallback);
// Takes the window out of the modal list and destroys it: an MDI child
// through its client (WM_MDIDESTROY), any other with DestroyWindow.
void DestroyPaneWindow(HWND hwnd);
// True when the notification was handled; *result is then the answer.
bool RouteChildNotification(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, LRESULT* result);

// The menu layer's part: the enabling pass on WM_INITMENU and the commands of
// menus and accelerators (WM_COMMAND without a control). Nil: no menus.
struct MenuHooks {
  void (*enablingPass)(WindowPane* window);
  void (*command)(int commandNumber);
};
MenuHooks& Menus();

// The taskbar, hidden while a window whose menu bar is hidden is active.
void ShowTaskbar(bool show);

}  // namespace ui
}  // namespace vx
