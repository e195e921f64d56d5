// The MDI frame and child procedures.
#include "ui/mdi/mdi_frame.h"

#include <windows.h>

#include "base/strings/string.h"
#include "runtime/loop/event_loop.h"
#include "runtime/startup/startup.h"
#include "system/screens/screens.h"
#include "ui/panes/pane_state.h"
#include "ui/panes/window_procedure.h"
#include "ui/windows/view_window.h"
#include "ui/windows/window_object.h"

namespace vx {
namespace ui {

const char kMdiFrameClassName[] = "VX_MDIFRAME";

namespace {
constexpr UINT kFirstChildId = 3000;

LRESULT Default(HWND frame, UINT msg, WPARAM wp, LPARAM lp) {
  return DefFrameProcA(frame, Frames().mdiClient, msg, wp, lp);
}

// The active child's window hides the taskbar when its menu bar is hidden.
void HideTaskbarForActiveChild() {
  HWND active = Frames().mdiClient ? reinterpret_cast<HWND>(SendMessageA(Frames().mdiClient, WM_MDIGETACTIVE, 0, 0)) : nullptr;
  RuntimeViewWindow* v = nullptr;
  Pane* p = active ? Pane::FromHandle(active) : nullptr;
  for (RuntimeViewWindow* w = FirstViewWindow(); w && p; w = w->NextView()) {
    if (w == p) v = w;
  }
  if (v && !AsWindow(v->WindowObjectRef())->menuBarVisible) ShowTaskbar(false);
}

LRESULT CALLBACK FrameProcedure(HWND frame, UINT msg, WPARAM wp, LPARAM lp) {
  LeavingDrawing leaving;
  switch (msg) {
    case WM_CREATE: {
      Frames().mdiFrame = frame;
      CLIENTCREATESTRUCT ccs = {nullptr, kFirstChildId};
      Frames().mdiClient = CreateWindowExA(0, "MDICLIENT", nullptr,
                                           WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_VSCROLL | WS_HSCROLL, 0, 0, 0, 0,
                                           frame, nullptr, ModuleInstance(), &ccs);
      return 0;
    }
    case WM_INITMENU:
      if (Menus().enablingPass) Menus().enablingPass(nullptr);
      break;
    case WM_COMMAND:
      if (lp == 0 && LOWORD(wp) < kFirstChildId) {
        if (Menus().command) Menus().command(LOWORD(wp));
        return 0;
      }
      break;
    case WM_CLOSE:
      if (!QuitSequence()) return 0;
      StopLoop();
      break;
    case WM_MOUSEACTIVATE: {
      HWND modal = FrontModal();
      if (modal && modal != frame) {
        MessageBeep(0);
        return MA_NOACTIVATEANDEAT;
      }
      break;
    }
    case WM_ACTIVATEAPP:
      if (!wp) {
        ShowTaskbar(true);
        SendApplicationEvent("Deactivate");
      } else {
        SendApplicationEvent("Activate");
        HideTaskbarForActiveChild();
      }
      break;
    case WM_DISPLAYCHANGE:
      ForgetScreens();
      break;
    case WM_DESTROY:
      Frames().mdiFrame = nullptr;
      Frames().mdiClient = nullptr;
      break;
    default:
      break;
  }
  return Default(frame, msg, wp, lp);
}

LRESULT CALLBACK ChildProcedure(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_CREATE) {
    const CREATESTRUCTA* cs = reinterpret_cast<const CREATESTRUCTA*>(lp);
    const MDICREATESTRUCTA* mdi = static_cast<const MDICREATESTRUCTA*>(cs->lpCreateParams);
    WindowPane* pane = mdi ? reinterpret_cast<WindowPane*>(mdi->lParam) : nullptr;
    if (pane) {
      pane->AdoptHandle(hwnd);
      SetWindowLongA(hwnd, 0, reinterpret_cast<LONG>(pane));
    }
  }
  return HandleWindowPaneMessage(hwnd, msg, wp, lp, DefMDIChildProcA);
}

bool RegisterMdiClass(const char* name, WNDPROC procedure, int extraBytes) {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = procedure;
  wc.cbWndExtra = extraBytes;
  wc.hInstance = ModuleInstance();
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
  wc.lpszClassName = name;
  return RegisterClassA(&wc) != 0;
}

void OpenFrame(RuntimeString* title, int32_t width, int32_t height) { StartMdiMode(title, width, height); }
}  // namespace

void StartMdiMode(RuntimeString* title, int32_t width, int32_t height) {
  FrameState& frames = Frames();
  if (frames.mdi) return;
  frames.mdi = true;
  RegisterMdiClass(kMdiFrameClassName, FrameProcedure, 0);
  RegisterMdiClass(kMdiChildClassName, ChildProcedure, 4);
  CreateWindowExA(0, kMdiFrameClassName, str::text(title), WS_VISIBLE | WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                  CW_USEDEFAULT, width, height, nullptr, frames.menuBar, ModuleInstance(), nullptr);
}

}  // namespace ui

void InstallMdi() { StartServices().openMdiFrame = ui::OpenFrame; }

}  // namespace vx
