// InstallWindows: the window layer's part in start-up and the event loop (the
// window classes, the Window and Control classes, showing windows, the mouse
// tracker, the keyboard routing, the last-window rule and the quit sequence's
// window steps) and the owner of the runtime's message boxes.
#include "base/memory/assertion.h"
#include "files/folderitem/file_dialogs.h"
#include "graphics/color/select_color.h"
#include "graphics/printing/print_dialog.h"
#include "runtime/loop/event_loop.h"
#include "runtime/startup/startup.h"
#include "system/system_layer.h"
#include "ui/dispatch/fire.h"
#include "ui/dispatch/keyboard_routing.h"
#include "ui/panes/pane_state.h"
#include "ui/windows/view_window.h"
#include "ui/windows/window_classes.h"

namespace vx {

namespace {
// Connects the windows to start-up and the event loop by filling service tables with small adapter
// functions. The loop later calls these to show marked windows, route input, ask whether windows
// may close, and close them. Control class registration is chained: the routine found at
// installation is kept here and runs after the window layer's own.
void (*gEarlierControlClasses)() = nullptr;

void RegisterControlClasses() {
  ui::RegisterWindowAndControlClasses();
  if (gEarlierControlClasses) gEarlierControlClasses();
}

void BringWindowsUpToDate() {
  for (ui::WindowPane* w = ui::FirstWindow(); w; w = w->NextWindow()) {
    // Only a marked window that has a handle and is still invisible is shown; the mark is cleared
    // in either case, so each request is tried once.
    if (w->MarkedToShow() && w->Handle() && !IsWindowVisible(w->Handle())) ShowWindow(w->Handle(), SW_SHOW);
    w->MarkToShow(false);
  }
}

bool PaneHasCapture() { return ui::CapturePane() != nullptr; }
void FocusIdle() {
  ui::Pane* p = ui::FocusPane();
  ui::PaneInUse use(p);
  if (p) p->Idle();
}
bool Route(const void* message) { return ui::RouteKeyboard(static_cast<const MSG*>(message)); }
int32_t OpenWindows() { return ui::OpenViewWindowCount(); }

void CloseFirst() {
  if (ui::RuntimeViewWindow* v = ui::FirstViewWindow()) v->Close();
}

// Asks each window in turn and stops at the first that objects. A window without a handler does
// not object, since FireBool then gives false.
bool WindowsMayClose() {
  for (ui::RuntimeViewWindow* v = ui::FirstViewWindow(); v; v = v->NextView()) {
    RuntimeObject* w = v->WindowObjectRef();
    if (ui::FireBool(w, ui::WindowEvents().cancelClose)) return false;
  }
  return true;
}

// Takes the first window afresh each time, so it relies on Close removing that window from the
// list; otherwise the loop would not end.
void CloseAll() {
  while (ui::RuntimeViewWindow* v = ui::FirstViewWindow()) v->Close();
}

void* MdiClient() { return ui::Frames().mdiClient; }
void* FileDialogOwner() { return ui::DialogOwner(); }

// Picks the owner in order: the active window if it belongs to a pane, then the front modal
// window, then the MDI frame. With none of these the message box has no owner.
void* MessageOwner() {
  HWND active = GetActiveWindow();
  if (active && ui::Pane::FromHandle(active)) return active;
  if (HWND modal = ui::FrontModal()) return modal;
  return ui::Frames().mdi ? ui::Frames().mdiFrame : nullptr;
}

}  // namespace

void InstallWindows() {
  RegisterBuiltInClasses();
  StartupServices& s = StartServices();
  s.registerWindowClasses = ui::RegisterPaneWindowClasses;
  if (s.registerControlClasses != RegisterControlClasses) {
    gEarlierControlClasses = s.registerControlClasses;
    s.registerControlClasses = RegisterControlClasses;
  }
  EventLoopServices& l = LoopServices();
  l.bringWindowsUpToDate = BringWindowsUpToDate;
  l.paneHasCapture = PaneHasCapture;
  l.trackMouse = ui::TrackMouseAtMessage;
  l.routeKeyboard = Route;
  l.focusIdle = FocusIdle;
  l.openDescriptionWindows = OpenWindows;
  l.closeFirstDescriptionWindow = CloseFirst;
  l.windowsMayClose = WindowsMayClose;
  l.closeAllWindows = CloseAll;
  if (!l.mdiClientWindow) l.mdiClientWindow = MdiClient;
  SetMessageOwner(MessageOwner);
  SetFileDialogOwner(FileDialogOwner);
  SetColorDialogOwner(ui::DialogOwner);
  SetPrintDialogOwner(ui::DialogOwner);
  InstallSystemServices();
}

}  // namespace vx
