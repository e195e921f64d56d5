// The framework's process-wide state, the Win32 window classes, the pane
// procedure of "VX_Pane" windows, the mouse capture, the focus and the mouse
// tracker.
#include "ui/panes/pane_state.h"

#include <vector>

#include "ui/panes/window_procedure.h"

namespace vx {
namespace ui {

// Keeps the one set of mouse, focus, modal and window-list state that the whole framework shares,
// and feeds Win32 messages into panes. Messages to a "VX_Pane" window arrive in PaneProcedure,
// which shifts their points into top-level client coordinates and calls the pane or its window.
// Enter, leave, drag and cursor changes come instead from TrackMouseAt, driven by cursor positions
// rather than by messages to a pane. Application code can run inside many of these calls, so
// shared pointers are updated before a callback and panes are held by PaneInUse across it.
const char kWindowClassName[] = "VXWindow";
const char kPaneClassName[] = "VX_Pane";
const char kMdiChildClassName[] = "VX_MDICHILD";
const char kInstanceProperty[] = "VXInstance";

namespace {
MessageRecord gMessage = {};
ClickState gClicks = {false, WM_LBUTTONDOWN, false};
WindowPane* gWindows = nullptr;
std::vector<HWND> gModal;  // the stack, newest last
Pane* gCapture = nullptr;
Pane* gFocus = nullptr;
WindowPane* gHovered = nullptr;
// Starts at the lowest 16-bit value on both axes, so the first real cursor position counts as a
// move.
POINT gLastCursor = {-32768, -32768};
FrameState gFrames = {};
bool gClassesRegistered = false;

LRESULT CALLBACK PaneProcedure(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  LeavingDrawing leaving;
  if (msg == 0x7FFF) return DefWindowProcA(hwnd, msg, wp, lp);  // the movie player's message; no movies here
  // Null until a pane has been stored in the window's extra bytes, so the cases below test it
  // before use.
  Pane* pane = reinterpret_cast<Pane*>(GetWindowLongA(hwnd, 0));
  PaneInUse use(pane);
  LRESULT routed = 0;
  if (RouteChildNotification(hwnd, msg, wp, lp, &routed)) return routed;
  RefreshCurrentMessage(hwnd, msg, wp, lp);
  switch (msg) {
    case WM_PAINT: {
      // A suppressed paint still reaches DefWindowProcA, which validates the update region;
      // returning 0 here would make Windows send WM_PAINT again and again.
      if (!pane || pane->PaintingSuppressed()) break;
      if (!IsWindowVisible(hwnd)) ShowWindow(hwnd, SW_SHOWNA);
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      SetTextAlign(dc, TA_BASELINE);
      // Lets Draw use top-level window coordinates: for a pane at left 40, top 10, drawing at (45,
      // 12) lands on pixel (5, 2) of the child window.
      SetViewportOrgEx(dc, -pane->Bounds().left, -pane->Bounds().top, nullptr);
      pane->SetPaintDC(dc);
      pane->Draw(dc);
      pane->SetPaintDC(nullptr);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_NCLBUTTONDOWN: case WM_NCLBUTTONDBLCLK: case WM_NCRBUTTONDOWN: case WM_NCRBUTTONDBLCLK:
    case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK: case WM_RBUTTONDOWN: case WM_RBUTTONDBLCLK: {
      if (!pane || !pane->Window()) return 1;
      int x = static_cast<short>(LOWORD(lp)), y = static_cast<short>(HIWORD(lp));
      if (msg < WM_MOUSEFIRST) {  // non-client: a screen point
        POINT p = {x, y};
        ScreenToClient(hwnd, &p);
        x = p.x;
        y = p.y;
      }
      // Non-client messages carry a hit-test code in wParam, not key flags, so no modifiers can be
      // read from it.
      int modifiers = msg >= WM_MOUSEFIRST ? ModifiersOf(wp) : 0;
      gClicks.insideMouseDown = true;
      RecordClick(msg);
      // The click goes to the window, not to this pane, so the window's z-order hit-testing picks
      // the target. A click at (3, 4) in a pane at (100, 50) is passed on as (103, 54).
      if (gClicks.rightButton) pane->Window()->RightMouseDown(x + pane->Bounds().left, y + pane->Bounds().top, modifiers);
      else pane->Window()->MouseDown(x + pane->Bounds().left, y + pane->Bounds().top, modifiers);
      gClicks.insideMouseDown = false;
      return 1;
    }
    case WM_MOUSEMOVE: {
      if (!pane || !pane->Window()) return 0;
      int x = static_cast<short>(LOWORD(lp)) + pane->Bounds().left;
      int y = static_cast<short>(HIWORD(lp)) + pane->Bounds().top;
      if (gFrames.mdi) pane->Window()->MouseMove(x, y);
      else pane->MouseMove(x, y);
      return 0;
    }
    case WM_MOUSEWHEEL: {
      // Windows gives the wheel to the focus window; what its pane leaves
      // goes on to the parent, and so to the panes under the pointer.
      if (!pane || !pane->Window() || !pane->Window()->Handle()) break;
      // Unlike the button and move messages, a wheel message holds a screen point, so it is
      // converted rather than offset by the pane's bounds.
      POINT at = ScreenToClientPoint(pane->Window()->Handle(),
                                     {static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))});
      if (pane->MouseWheel(at.x, at.y, GET_WHEEL_DELTA_WPARAM(wp), ModifiersOf(GET_KEYSTATE_WPARAM(wp)))) return 0;
      break;
    }
    case WM_LBUTTONUP: case WM_RBUTTONUP: {
      if (pane && gCapture) {
        Pane* captured = gCapture;
        PaneInUse held(captured);
        // Capture ends before MouseUp runs, so a capture that the handler starts is not undone
        // here. The captured pane may differ from the one receiving the message, hence its own
        // hold.
        SetCapturePane(nullptr);
        captured->MouseUp(static_cast<short>(LOWORD(lp)) + pane->Bounds().left,
                          static_cast<short>(HIWORD(lp)) + pane->Bounds().top);
      }
      break;
    }
    default:
      break;
  }
  return DefWindowProcA(hwnd, msg, wp, lp);
}
}  // namespace

HINSTANCE ModuleInstance() { return GetModuleHandleA(nullptr); }

void RegisterPaneWindowClasses() {
  if (gClassesRegistered) return;
  WNDCLASSA c = {};
  c.style = CS_HREDRAW | CS_VREDRAW;
  // Room for window long 0, where the procedures find their pane.
  c.cbWndExtra = 4;
  c.hInstance = ModuleInstance();
  c.lpfnWndProc = WindowProcedure;
  c.lpszClassName = kWindowClassName;
  RegisterClassA(&c);
  c.lpfnWndProc = PaneProcedure;
  c.lpszClassName = kPaneClassName;
  RegisterClassA(&c);
  gClassesRegistered = true;
}

const MessageRecord& CurrentMessage() { return gMessage; }

void RefreshCurrentMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  gMessage.hwnd = hwnd;
  gMessage.message = msg;
  gMessage.wParam = wp;
  gMessage.lParam = lp;
  gMessage.time = GetMessageTime();
  DWORD pos = GetMessagePos();
  // The signed cast keeps positions left of or above the primary monitor negative: a low word of
  // 0xFFF6 becomes -10, not 65526.
  gMessage.x = static_cast<short>(LOWORD(pos));
  gMessage.y = static_cast<short>(HIWORD(pos));
}

ClickState& Clicks() { return gClicks; }
FrameState& Frames() { return gFrames; }

WindowPane* FirstWindow() { return gWindows; }

// Newest first. The window must not be in the list already: inserting the head again would link it
// to itself and walks would never end.
void InsertWindow(WindowPane* w) {
  w->SetNextWindow(gWindows);
  gWindows = w;
}

// Clears the removed window's link even if it was not listed, so a loop that removes windows must
// read NextWindow first.
void RemoveWindow(WindowPane* w) {
  if (gWindows == w) {
    gWindows = w->NextWindow();
  } else {
    for (WindowPane* p = gWindows; p; p = p->NextWindow()) {
      if (p->NextWindow() == w) {
        p->SetNextWindow(w->NextWindow());
        break;
      }
    }
  }
  w->SetNextWindow(nullptr);
}

int32_t WindowCount() {
  int32_t n = 0;
  for (WindowPane* w = gWindows; w; w = w->NextWindow()) ++n;
  return n;
}

void PushModal(HWND hwnd) { gModal.push_back(hwnd); }

void RemoveModal(HWND hwnd) {
  // Runs backwards so that erasing an entry does not shift those still to be checked; duplicates
  // go too.
  for (size_t i = gModal.size(); i-- > 0;) {
    if (gModal[i] == hwnd) gModal.erase(gModal.begin() + static_cast<long>(i));
  }
}

// Hidden modal windows are passed over here, though IsModal still counts them.
HWND FrontModal() {
  for (size_t i = gModal.size(); i-- > 0;) {
    if (IsWindowVisible(gModal[i])) return gModal[i];
  }
  return nullptr;
}

bool IsModal(HWND hwnd) {
  for (HWND h : gModal) {
    if (h == hwnd) return true;
  }
  return false;
}

void SetCapturePane(Pane* p) {
  if (p == gCapture) return;
  bool held = gCapture != nullptr;
  // Set before the system calls, because SetCapture and ReleaseCapture send WM_CAPTURECHANGED at
  // once and its handlers should see the new state.
  gCapture = p;
  if (p && p->Window()) SetCapture(p->Window()->Handle());
  else if (p) SetCapture(p->Handle());  // a window pane captures for itself
  else if (held) ReleaseCapture();
}

Pane* CapturePane() { return gCapture; }
Pane* FocusPane() { return gFocus; }
WindowPane* HoveredWindow() { return gHovered; }

void SetFocusPane(Pane* p) {
  if (p == gFocus) return;
  // Focus lost and gained may run application code that closes a window.
  PaneInUse holdNew(p);
  if (Pane* old = gFocus) {
    PaneInUse holdOld(old);
    // Cleared before FocusLost, so a handler that moves the focus itself starts from no focus pane
    // and does not notify the old one twice.
    gFocus = nullptr;
    if (old->Window() && old->Window()->FocusPane() == old) old->Window()->SetFocusPaneField(nullptr);
    old->FocusLost();
  }
  if (p && p->Window() && p->Window()->Closing()) return;
  // If the FocusLost handler gave the focus to another pane, that choice stands and p is dropped.
  if (!gFocus && p) {
    gFocus = p;
    if (p->Window()) p->Window()->SetFocusPaneField(p);
    p->FocusGained();
  }
}

// Drops the references without calling FocusLost or MouseLeft, so no application code runs for a
// pane that is going away.
void ForgetPane(Pane* p) {
  if (gCapture == p) SetCapturePane(nullptr);
  if (gFocus == p) gFocus = nullptr;
  if (gHovered == p) gHovered = nullptr;
  if (p && p->Window() && p->Window()->FocusPane() == p) p->Window()->SetFocusPaneField(nullptr);
}

POINT ScreenToClientPoint(HWND hwnd, POINT p) {
  ScreenToClient(hwnd, &p);
  return p;
}

void TrackMouse() {
  POINT at;
  if (GetCursorPos(&at)) TrackMouseAt(at);
}

void TrackMouseAtMessage() {
  // Every move of the cursor comes with a message that carries its position,
  // so the message's position tells whether the cursor moved without asking
  // the system for it on every pass.
  DWORD pos = GetMessagePos();
  POINT at = {static_cast<short>(LOWORD(pos)), static_cast<short>(HIWORD(pos))};
  TrackMouseAt(at);
}

void TrackMouseAt(POINT at) {
  if (at.x == gLastCursor.x && at.y == gLastCursor.y) return;
  gLastCursor = at;
  // While a pane has the capture it gets drags even outside its window, and hover and cursor shape
  // stay untouched.
  if (Pane* captured = gCapture) {
    PaneInUse use(captured);
    // A top-level window pane has no Window(), so a captured pane without one is itself the
    // window.
    WindowPane* w = captured->Window() ? captured->Window() : static_cast<WindowPane*>(captured);
    POINT c = ScreenToClientPoint(w->Handle(), at);
    captured->MouseDrag(c.x, c.y);
    return;
  }
  // The hit may be a nested control; climbing past WS_CHILD windows reaches the top-level one,
  // whose pane tracks the hover.
  HWND under = WindowFromPoint(at);
  while (under && (GetWindowLongA(under, GWL_STYLE) & WS_CHILD)) under = GetParent(under);
  Pane* found = under ? Pane::FromHandle(under) : nullptr;
  WindowPane* window = found && !found->Window() ? static_cast<WindowPane*>(found) : nullptr;
  if (gHovered && gHovered != window) {
    WindowPane* left = gHovered;
    gHovered = nullptr;
    PaneInUse use(left);
    left->MouseLeft();
  }
  bool cursorSet = false;
  PaneInUse use(window);
  if (window) {
    HWND modal = FrontModal();
    // Behind a visible modal window, other windows get no enter or move calls, just the arrow
    // cursor.
    if (modal && modal != window->Handle()) {
      SetCursor(LoadCursorA(nullptr, IDC_ARROW));
      return;
    }
    POINT c = ScreenToClientPoint(window->Handle(), at);
    RECT client;
    GetClientRect(window->Handle(), &client);
    if (PtInRect(&client, c)) {
      if (!gHovered) {
        gHovered = window;
        window->MouseEntered();
      }
      window->MouseMove(c.x, c.y);
      // MouseEntered or MouseMove may have closed the window, in which case the arrow below is
      // used.
      if (!window->Closing()) cursorSet = window->AdjustCursor(c.x, c.y);
    }
  }
  if (!cursorSet) SetCursor(LoadCursorA(nullptr, IDC_ARROW));
}

}  // namespace ui
}  // namespace vx
