// The framework's process-wide state (all on the user-interface thread): the
// window list, the modal window list, the mouse capture, the focus, the mouse
// tracker, the current message record and the Win32 window classes.
#pragma once
#include <windows.h>

#include <cstdint>

#include "ui/panes/pane.h"

namespace vx {
namespace ui {

extern const char kWindowClassName[];  // "VXWindow"
extern const char kPaneClassName[];    // "VX_Pane"
extern const char kMdiChildClassName[];  // "VX_MDICHILD", registered by the MDI frame
extern const char kInstanceProperty[];  // "VXInstance"

// Registers "VXWindow" and "VX_Pane" (once).
void RegisterPaneWindowClasses();
HINSTANCE ModuleInstance();

// The current message record, refreshed at the start of both window procedures.
struct MessageRecord {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  LONG time;
  int32_t x, y;
};
const MessageRecord& CurrentMessage();
void RefreshCurrentMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

// Click state shared by the procedures and the pane that re-sends a click.
struct ClickState {
  bool insideMouseDown;
  UINT clickMessage;  // WM_LBUTTONDOWN, or WM_LBUTTONDBLCLK after a double click
  bool rightButton;
};
ClickState& Clicks();
// Mouse modifiers of a message's key state (MK_CONTROL, MK_SHIFT).
int ModifiersOf(WPARAM keys);
// Remembers the click kind and button of a mouse-down message.
void RecordClick(UINT msg);

// The window list, newest first.
WindowPane* FirstWindow();
void InsertWindow(WindowPane* w);
void RemoveWindow(WindowPane* w);
int32_t WindowCount();

// The modal window list: pushed on creation with a modal frame kind, removed
// when the window goes away.
void PushModal(HWND hwnd);
void RemoveModal(HWND hwnd);
// The most recently opened modal window that is still visible, or nil.
HWND FrontModal();
bool IsModal(HWND hwnd);

// Mouse capture: at most one pane. Setting none releases a held capture.
void SetCapturePane(Pane* p);
Pane* CapturePane();

// The global focus pane; SetFocusPane runs the focus-lost/gained protocol.
void SetFocusPane(Pane* p);
Pane* FocusPane();
// Forgets p wherever the framework remembers it (capture, focus, hover).
void ForgetPane(Pane* p);

// The mouse tracker: TrackMouse reads the cursor; the event loop's pass calls
// TrackMouseAtMessage, which takes the position of the message just taken.
void TrackMouse();
void TrackMouseAtMessage();
void TrackMouseAt(POINT screenPoint);
WindowPane* HoveredWindow();

// MDI mode and the menu bar, set by the MDI frame and menu layers.
struct FrameState {
  bool mdi;
  HWND mdiFrame;
  HWND mdiClient;
  HMENU menuBar;
  WindowPane* firstDocumentWindow;
  HWND mainOwner;
};
FrameState& Frames();

// The window that owns dialogs (the open, save and colour dialogs): the owner
// of a new top-level window (the front visible modal window, else the MDI
// frame in MDI mode, else the main owner window); when there is none, the
// active window if it is one of the application's; else nil.
HWND DialogOwner();

// The client-area point of a screen point for a window.
POINT ScreenToClientPoint(HWND hwnd, POINT p);

}  // namespace ui
}  // namespace vx
