// WindowPane: the frame kinds and their styles, creating the top-level window,
// placement, size limits, activation, background and the window procedure.
#include <cstdlib>

#include "base/memory/assertion.h"
#include "base/strings/string.h"
#include "runtime/loop/event_loop.h"
#include "system/screens/screens.h"
#include "ui/panes/pane.h"
#include "ui/panes/pane_state.h"
#include "ui/panes/window_procedure.h"

namespace vx {
namespace ui {

namespace {
// Creates and runs top-level windows: the frame kind picks the Win32 styles, the constructor makes
// the window and stores the pane pointer in its extra bytes, and the window procedure reads that
// pointer back to turn messages into calls on the pane. Child notifications are routed first, then
// the window's own handling runs, and what neither answers goes to the fallback procedure.
// Teardown waits while a handler still uses the pane: DestroyPanes and DeleteWhenUnused leave
// flags that LastUseEnded acts on. Outside MDI mode one document window holds the menu bar and
// hands it on when it goes.
MenuHooks gMenus = {};

// Indexed by frame kind; the range checks below use 0 to 9 as literals, so a new row means
// changing them too. Kinds 0, 6 and 8 are the rows without WS_POPUP, and the constructor turns
// these same three into MDI children in MDI mode.
constexpr FrameStyle kFrames[10] = {
    {WS_CAPTION, 0, false, false, true},                                  // 0
    {WS_POPUP | WS_CAPTION, WS_EX_TOOLWINDOW | WS_EX_WINDOWEDGE, false, false, false},  // 1
    {WS_POPUP | WS_DLGFRAME, 0, true, true, false},                       // 2
    {WS_POPUP | WS_CAPTION, WS_EX_DLGMODALFRAME, true, true, false},      // 3
    {WS_POPUP | WS_BORDER, 0, true, true, false},                         // 4
    {WS_POPUP | WS_BORDER, WS_EX_CLIENTEDGE, true, true, false},          // 5
    {WS_CAPTION, 0, true, false, true},                                   // 6
    {WS_POPUP | WS_BORDER, WS_EX_TOOLWINDOW | WS_EX_WINDOWEDGE | WS_EX_CLIENTEDGE, true, true, false},  // 7
    {WS_CAPTION, 0, false, false, true},                                  // 8
    {WS_POPUP | WS_CAPTION, WS_EX_TOOLWINDOW | WS_EX_WINDOWEDGE | WS_EX_TOPMOST, false, false, false},  // 9
};

// A kind outside the table is reported and replaced, so the constructor indexes with a valid row;
// FrameStyleOf falls back to row 0 without a report.
int CheckedFrameKind(int kind) {
  if (kind < 0 || kind > 9) {
    ReportAssertion(kAssertConsistency, "window", 408);
    return kFrameDocument;
  }
  return kind;
}

// The modal window comes first because Windows keeps an owned window above its owner: a window
// opened from a modal one must not end up behind it.
HWND OwnerForNewWindow() {
  if (HWND modal = FrontModal()) return modal;
  if (Frames().mdi && Frames().mdiFrame) return Frames().mdiFrame;
  return Frames().mainOwner;
}
}  // namespace

MenuHooks& Menus() { return gMenus; }

HWND DialogOwner() {
  if (HWND owner = OwnerForNewWindow()) return owner;
  HWND active = GetActiveWindow();
  return active && Pane::FromHandle(active) ? active : nullptr;
}

bool FrameKindIsModal(int kind) { return kind >= 0 && kind <= 9 && kFrames[kind].modal; }

FrameStyle FrameStyleOf(int kind) { return kFrames[kind < 0 || kind > 9 ? 0 : kind]; }

// A grow box is ignored for kinds marked noGrow. The zoom box brings WS_SYSMENU with it even when
// closeBox is false, because Windows needs that style to show the minimize and maximize boxes.
DWORD WindowStyleFor(int kind, bool closeBox, bool growBox, bool zoomBox) {
  FrameStyle f = FrameStyleOf(kind);
  DWORD style = f.style;
  if (closeBox) style |= WS_SYSMENU;
  if (growBox && !f.noGrow) style |= WS_THICKFRAME;
  if (zoomBox) style |= WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
  return style;
}

// Placement 1 is handled as 2, and an unlisted value leaves the rectangle alone. The offsets are
// added to the rectangle's own position, so centring assumes left and top are 0. A 400 by 300
// rectangle at 0,0 on a 1024 by 768 screen moves by (1024 - 400) / 2 = 312 and (768 - 300) / 4 =
// 117.
void ApplyPlacement(int placement, int32_t screenWidth, int32_t screenHeight, Rect16* r) {
  int32_t dx = 0, dy = 0;
  int32_t w = r->right - r->left, h = r->bottom - r->top;
  switch (placement == 1 ? 2 : placement) {
    case 0: dx = 4; dy = 100; break;
    case 2: case 3: dx = (screenWidth - w) / 2; dy = (screenHeight - h) / 4; break;
    case 4: dx = 10; dy = 50; break;
    default: return;
  }
  r->left = static_cast<int16_t>(r->left + dx);
  r->right = static_cast<int16_t>(r->right + dx);
  r->top = static_cast<int16_t>(r->top + dy);
  r->bottom = static_cast<int16_t>(r->bottom + dy);
}

// Limits apply to the client area while r is the whole frame, so the non-client size is taken off
// first and added back. A limit of 0 means none, and a maximum below the minimum wins because it
// is applied last. The dragged edge moves and the opposite one stays: with ncWidth 8, minWidth 200
// and a frame from 100 to 250, the client width 142 becomes 200, giving left 42 on a left drag or
// right 308 on a right drag.
void ApplySizeLimits(const SizeLimits& l, int edge, int32_t ncWidth, int32_t ncHeight, RECT* r) {
  int32_t width = r->right - r->left - ncWidth;
  int32_t height = r->bottom - r->top - ncHeight;
  int32_t wantWidth = width, wantHeight = height;
  if (l.minWidth > 0 && wantWidth < l.minWidth) wantWidth = l.minWidth;
  if (l.maxWidth > 0 && wantWidth > l.maxWidth) wantWidth = l.maxWidth;
  if (l.minHeight > 0 && wantHeight < l.minHeight) wantHeight = l.minHeight;
  if (l.maxHeight > 0 && wantHeight > l.maxHeight) wantHeight = l.maxHeight;
  bool left = edge == WMSZ_LEFT || edge == WMSZ_TOPLEFT || edge == WMSZ_BOTTOMLEFT;
  bool top = edge == WMSZ_TOP || edge == WMSZ_TOPLEFT || edge == WMSZ_TOPRIGHT;
  if (wantWidth != width) {
    if (left) r->left = r->right - ncWidth - wantWidth;
    else r->right = r->left + ncWidth + wantWidth;
  }
  if (wantHeight != height) {
    if (top) r->top = r->bottom - ncHeight - wantHeight;
    else r->bottom = r->top + ncHeight + wantHeight;
  }
}

void ShowTaskbar(bool show) {
  if (HWND bar = FindWindowA("Shell_TrayWnd", nullptr)) ShowWindow(bar, show ? SW_SHOWNA : SW_HIDE);
}

// Bounds describe the client area, not the frame. If Windows refuses to make the window, the pane
// still joins the window list with a null handle, which is why the methods below test Handle()
// before using it.
WindowPane::WindowPane(RuntimeString* title, const Rect16& bounds, int frameKind, bool closeBox, bool growBox,
                       bool zoomBox)
    : Pane(nullptr, 0, bounds, 0, nullptr, nullptr) {
  RegisterPaneWindowClasses();
  int kind = CheckedFrameKind(frameKind);
  frameKind_ = static_cast<uint8_t>(kind);
  FrameStyle f = FrameStyleOf(kind);
  resizable_ = growBox && !f.noGrow;
  DWORD style = WindowStyleFor(kind, closeBox, growBox, zoomBox);
  HMENU menu = nullptr;
  FrameState& frames = Frames();
  // This must be settled before the frame size is worked out: hasMenu_ adds the menu's height
  // there, and without it the client area would come out too short.
  if (!frames.mdi && !frames.firstDocumentWindow && (kind == 0 || kind == 8)) {
    frames.firstDocumentWindow = this;
    menu = frames.menuBar;
    hasMenu_ = menu != nullptr;
  }
  RECT r = {bounds.left, bounds.top, bounds.right, bounds.bottom};
  AdjustWindowRectEx(&r, style, hasMenu_, f.exStyle);
  HWND h;
  if (frames.mdi && frames.mdiClient && (kind == 0 || kind == 6 || kind == 8)) {
    // A document window in MDI mode is a child of the frame's client, placed
    // by Windows; the child procedure stores the pane at WM_CREATE.
    h = CreateMDIWindowA(kMdiChildClassName, str::text(title), style, CW_USEDEFAULT, CW_USEDEFAULT, r.right - r.left,
                         r.bottom - r.top, frames.mdiClient, ModuleInstance(), reinterpret_cast<LPARAM>(this));
    // The client adds its own edges to a child's frame: the client area is
    // brought to the size asked for.
    RECT c;
    // Example: if 300 was asked for and the client area came out 296 wide, dx is 4 and the outer
    // width grows by 4.
    if (h && GetClientRect(h, &c) && (c.right != bounds.right - bounds.left || c.bottom != bounds.bottom - bounds.top)) {
      int dx = bounds.right - bounds.left - c.right, dy = bounds.bottom - bounds.top - c.bottom;
      SetWindowPos(h, nullptr, 0, 0, r.right - r.left + dx, r.bottom - r.top + dy,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
  } else {
    h = CreateWindowExA(f.exStyle, kWindowClassName, str::text(title), style, r.left, r.top, r.right - r.left,
                        r.bottom - r.top, OwnerForNewWindow(), menu, ModuleInstance(), nullptr);
  }
  SetHandle(h);
  // The pane is stored only now, so messages that CreateWindowExA sends while it runs find an
  // empty slot and reach no pane.
  if (h) SetWindowLongA(h, 0, reinterpret_cast<LONG>(this));
  InsertWindow(this);
  if (h && f.modal) PushModal(h);
}

// The steps tolerate an earlier teardown: removed_ guards the lists, HandOnMenuBar returns unless
// this window holds the bar, and DestroyPanes has already cleared the handle.
WindowPane::~WindowPane() {
  DestroyPanes();
  RemoveFromLists();
  HandOnMenuBar();
  HWND h = Handle();
  if (h && IsWindow(h)) DestroyPaneWindow(h);
  SetHandle(nullptr);
}

void DestroyPaneWindow(HWND h) {
  RemoveModal(h);
  // Emptied before the destruction, so that the messages it sends no longer find the pane.
  SetWindowLongA(h, 0, 0);
  char name[65] = {};
  GetClassNameA(h, name, 64);
  // An MDI child has to be destroyed by its client, which keeps track of its children and the
  // active one. The comparison ignores case, as window class names do.
  if (lstrcmpiA(name, kMdiChildClassName) == 0 && Frames().mdiClient) {
    SendMessageA(Frames().mdiClient, WM_MDIDESTROY, reinterpret_cast<WPARAM>(h), 0);
  } else {
    DestroyWindow(h);
  }
}

void WindowPane::RemoveFromLists() {
  if (removed_) return;
  // Set before the calls, so a nested call returns at once and HandOnMenuBar passes over this
  // window when it looks for a successor.
  removed_ = true;
  ForgetPane(this);
  RemoveWindow(this);
  if (Handle()) RemoveModal(Handle());
  HandOnMenuBar();
}

void WindowPane::HandOnMenuBar() {
  FrameState& frames = Frames();
  if (frames.firstDocumentWindow != this) return;
  frames.firstDocumentWindow = nullptr;
  // The bar is detached first because DestroyWindow also destroys a menu still attached to the
  // window, and the next holder needs it.
  if (hasMenu_ && Handle() && IsWindow(Handle())) SetMenu(Handle(), nullptr);
  hasMenu_ = false;
  if (!frames.menuBar || frames.mdi) return;
  // The list runs newest first, so the bar goes to the newest remaining window of kind 0 or 8. If
  // there is none, firstDocumentWindow stays null and the next such window created takes the bar.
  for (WindowPane* w = FirstWindow(); w; w = w->NextWindow()) {
    if (w != this && !w->removed_ && w->Handle() && (w->frameKind_ == 0 || w->frameKind_ == 8)) {
      frames.firstDocumentWindow = w;
      w->hasMenu_ = true;
      SetMenu(w->Handle(), frames.menuBar);
      return;
    }
  }
}

// May run twice for one window. The first run destroys the native window; if the pane is in use,
// the inner panes are kept and LastUseEnded calls again, when the handle is null and only the
// panes are left to delete.
void WindowPane::DestroyPanes() {
  // The focus is dropped while the child windows still exist, so the focus-lost step works on a
  // live pane.
  if (Pane* f = vx::ui::FocusPane()) {
    if (f->Window() == this) SetFocusPane(nullptr);
  }
  SetFocusPaneField(nullptr);
  // The top-level window goes first: Windows destroys the child windows with
  // it in one pass while their panes still exist, and the panes then have no
  // window of their own left to take down.
  if (HWND h = Handle()) {
    RemoveModal(h);
    HandOnMenuBar();
    if (IsWindow(h)) DestroyPaneWindow(h);
    SetHandle(nullptr);
  }
  tornDown_ = true;
  for (Pane* p = FirstInner(); p; p = p->Next()) p->ForgetHandles();
  if (UseCount() > 0) {
    panesPending_ = true;  // code below a handler still works with them
    return;
  }
  panesPending_ = false;
  while (Pane* p = FirstInner()) delete p;
}

// With no use open the object is gone on return, so a caller must not touch it afterwards.
// Otherwise the native window disappears now and the object stays until LastUseEnded, so a click
// handler can close its own window and still return through it.
void WindowPane::DeleteWhenUnused() {
  if (UseCount() == 0) {
    delete this;
    return;
  }
  DestroyPanes();
  RemoveFromLists();
  deletePending_ = true;
}

// The pending panes go before the object itself, and nothing may follow the deletion because the
// members are gone.
void WindowPane::LastUseEnded() {
  if (panesPending_) DestroyPanes();
  if (deletePending_) {
    deletePending_ = false;  // a use during the deletion ends again here
    delete this;
  }
}

POINT WindowPane::ClientOrigin() const {
  POINT p = {0, 0};
  if (Handle()) ClientToScreen(Handle(), &p);
  return p;
}

// GetClientRect starts at 0,0, so the screen origin is added: origin 120,80 with a 300 by 200
// client area gives 120, 80, 420, 280. Without a handle the result is an empty rectangle at 0,0.
Rect16 WindowPane::ReadClientBounds() const {
  RECT c = {0, 0, 0, 0};
  if (Handle()) GetClientRect(Handle(), &c);
  POINT o = ClientOrigin();
  Rect16 r;
  r.left = static_cast<int16_t>(o.x);
  r.top = static_cast<int16_t>(o.y);
  r.right = static_cast<int16_t>(o.x + c.right);
  r.bottom = static_cast<int16_t>(o.y + c.bottom);
  return r;
}

// The list is walked from its end, so where panes overlap the later one is asked first. A pane
// that declines lets the walk go on. The use held here keeps this object and its panes in place
// when a handler closes the window, so Closing() can still be read.
bool WindowPane::DispatchMouseDown(int x, int y, int modifiers, bool right) {
  PaneInUse use(this);
  for (Pane* p = LastInner(); p; p = p->Previous()) {
    if (!p->Showing() || !p->Contains(x, y)) continue;
    bool consumed = right ? p->RightMouseDown(x, y, modifiers) : p->MouseDown(x, y, modifiers);
    // A handler that closed the window ends the dispatch: the click is taken.
    if (consumed || Closing()) return true;
  }
  return false;
}

bool WindowPane::MouseDown(int x, int y, int modifiers) { return DispatchMouseDown(x, y, modifiers, false); }

bool WindowPane::DispatchMouseWheel(int x, int y, int delta, int modifiers) {
  PaneInUse use(this);
  for (Pane* p = LastInner(); p; p = p->Previous()) {
    if (!p->Showing() || !p->Contains(x, y)) continue;
    if (p->MouseWheel(x, y, delta, modifiers) || Closing()) return true;
  }
  return false;
}

bool WindowPane::RightMouseDown(int x, int y, int modifiers) {
  // MouseDown has no parameter for the button, so this shared flag carries it; the view window's
  // override reads it to choose between the panes' left and right handlers.
  Clicks().rightButton = true;
  bool consumed = MouseDown(x, y, modifiers);
  Clicks().rightButton = false;
  return consumed;
}

// The inner panes are told first, then the remembered pane gets the focus back if it is showing.
// Kinds 1 and 7 leave the focus where it is.
void WindowPane::Activate() {
  active_ = 1;
  for (Pane* p = FirstInner(); p; p = p->Next()) p->Command(kCommandActivate);
  // Activation may come from the focus being set inside this window: then the
  // remembered pane already has it.
  if (frameKind_ != 1 && frameKind_ != 7 && focusPane_ && focusPane_->Showing() && vx::ui::FocusPane() != focusPane_) {
    SetFocusPane(focusPane_);
  }
}

void WindowPane::Deactivate() {
  if (vx::ui::FocusPane() && vx::ui::FocusPane()->Window() == this) {
    // Noted before the focus is cleared, since FocusPane no longer names it afterwards.
    Pane* keep = vx::ui::FocusPane();
    SetFocusPane(nullptr);
    focusPane_ = keep;  // remembered for the next activation
  }
  active_ = 0;
  for (Pane* p = FirstInner(); p; p = p->Next()) p->Command(kCommandDeactivate);
}

void WindowPane::Command(int code) {
  switch (code) {
    case kCommandShow: if (Handle()) ShowWindow(Handle(), SW_SHOW); break;
    case kCommandHide: if (Handle()) ShowWindow(Handle(), SW_HIDE); break;
    case kCommandEnable: if (Handle()) EnableWindow(Handle(), TRUE); break;
    case kCommandDisable: if (Handle()) EnableWindow(Handle(), FALSE); break;
    default: break;
  }
}

void WindowPane::Invalidate() {
  if (Handle()) InvalidateRect(Handle(), nullptr, TRUE);
}

// The rectangle is the client area, so the frame is added from the window's present styles and
// menu, which may differ from those it was made with. Without a window only the field changes.
void WindowPane::SetBounds(const Rect16& r, bool redraw) {
  SetBoundsField(r);
  if (!Handle()) return;
  RECT w = {r.left, r.top, r.right, r.bottom};
  DWORD style = static_cast<DWORD>(GetWindowLongA(Handle(), GWL_STYLE));
  DWORD ex = static_cast<DWORD>(GetWindowLongA(Handle(), GWL_EXSTYLE));
  AdjustWindowRectEx(&w, style, GetMenu(Handle()) != nullptr, ex);
  MoveWindow(Handle(), w.left, w.top, w.right - w.left, w.bottom - w.top, redraw);
}

void WindowPane::Close() { DeleteWhenUnused(); }

void WindowPane::Paint(HDC dc) {}

// Four zeros mean no limits to ApplySizeLimits.
void WindowPane::ReportSizeLimits(SizeLimits* limits) { *limits = {0, 0, 0, 0}; }

void WindowPane::CloseRequested() { Close(); }

void WindowPane::SetBackColour(uint32_t rgb) {
  // The input holds red in its high byte, a COLORREF in its low one: 0xFF8000 is split into 255,
  // 128, 0 and stored as 0x0080FF.
  backColour_ = RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
  hasBackColour_ = 1;
  Invalidate();
}

void WindowPane::EraseBackground(HDC dc) {
  RECT r;
  GetClientRect(Handle(), &r);
  HBRUSH b = CreateSolidBrush(hasBackColour_ ? backColour_ : GetSysColor(COLOR_BTNFACE));
  FillRect(dc, &r, b);
  DeleteObject(b);
}

// A false result lets the window's own handling and the fallback see the message too, even after
// the pane was told. Only an owner-drawn list box item is answered here.
bool RouteChildNotification(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) {
  HWND from = nullptr;
  switch (msg) {
    case WM_COMMAND:
      from = reinterpret_cast<HWND>(lp);
      // WM_COMMAND without a control handle comes from a menu or an accelerator, and its low word
      // is the command number.
      if (!from) {
        if (gMenus.command) gMenus.command(LOWORD(wp));
        return false;
      }
      break;
    case WM_NOTIFY: from = reinterpret_cast<NMHDR*>(lp)->hwndFrom; break;
    case WM_HSCROLL: case WM_VSCROLL: from = reinterpret_cast<HWND>(lp); break;
    case WM_DRAWITEM: from = reinterpret_cast<DRAWITEMSTRUCT*>(lp)->hwndItem; break;
    default: return false;
  }
  if (!from) return false;
  NativeControlPane* pane = NativeControlPane::FromControlHandle(from);
  if (!pane) return false;
  // Keeps the control's pane alive if its handler closes the window it sits in.
  PaneInUse use(pane);
  switch (msg) {
    case WM_COMMAND: pane->CommandNotification(HIWORD(wp)); return false;
    case WM_NOTIFY: pane->Notify(reinterpret_cast<NMHDR*>(lp)); return false;
    case WM_HSCROLL: pane->HorizontalScroll(LOWORD(wp)); return false;
    case WM_VSCROLL: pane->VerticalScroll(LOWORD(wp)); return false;
    case WM_DRAWITEM: {
      DRAWITEMSTRUCT* d = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
      if (d->CtlType != ODT_LISTBOX) return false;
      pane->DrawItem(d);
      *result = 1;
      return true;
    }
    default: return false;
  }
}

namespace {
int32_t NonClientWidth(HWND h) { return 2 * GetSystemMetrics(SM_CXFRAME); }
// Worked out from system metrics as two frame edges, a caption and a menu. With metrics 4, 19 and
// 19, a document window with a menu gives 8 + 19 + 19 = 46.
int32_t NonClientHeight(WindowPane* w) {
  int32_t h = 2 * GetSystemMetrics(SM_CYFRAME);
  int kind = w->FrameKind();
  // Frame kinds by the Frame property: 1 is the movable modal (kind 3), 4 the plain box (kind 4).
  if (kind == kFrameMovableModal) h += GetSystemMetrics(SM_CYSMCAPTION);
  else if (kind != kFrameBorderModal) h += GetSystemMetrics(SM_CYCAPTION);
  if (w->HasMenu() && !Frames().mdi) h += GetSystemMetrics(SM_CYMENU);
  return h;
}

// True means *result is the answer; false passes the message on to the fallback, even where the
// pane has already acted on it.
bool HandleWindowMessage(WindowPane* w, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) {
  switch (msg) {
    case WM_MOUSEACTIVATE: {
      HWND modal = FrontModal();
      // Other windows are not disabled while a modal one is open, so this is what blocks them: the
      // reply refuses the activation and discards the click.
      if (modal && modal != hwnd) {
        MessageBeep(0);
        *result = MA_NOACTIVATEANDEAT;
        return true;
      }
      return false;
    }
    case WM_ACTIVATE:
      // Answered here because DefWindowProc would give the keyboard focus to the window itself,
      // while Activate restores it to the remembered pane.
      if (LOWORD(wp) != WA_INACTIVE) w->Activate();
      else w->Deactivate();
      *result = 0;
      return true;
    case WM_ACTIVATEAPP:
      if (!wp) {
        ShowTaskbar(true);
        OutputDebugStringA("Deactivate SDI");
        SendApplicationEvent("Deactivate");
      } else {
        OutputDebugStringA("Activate SDI");
        SendApplicationEvent("Activate");
        if (w->HidesTaskbar()) ShowTaskbar(false);
      }
      return false;
    case WM_MDIACTIVATE:
      // Both children involved receive this message, with the one losing activation in wp and the
      // one gaining it in lp, so each compares with its own handle. The MDI child procedure still
      // has to see it.
      if (reinterpret_cast<HWND>(lp) == hwnd) w->Activate();
      else if (reinterpret_cast<HWND>(wp) == hwnd) w->Deactivate();
      return false;
    case WM_ERASEBKGND:
      w->EraseBackground(reinterpret_cast<HDC>(wp));
      *result = 1;
      return true;
    case WM_PAINT: {
      // BeginPaint and EndPaint must run even if Paint draws nothing: they validate the region,
      // and otherwise WM_PAINT would keep coming.
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      w->SetPaintDC(dc);
      w->Paint(dc);
      w->SetPaintDC(nullptr);
      EndPaint(hwnd, &ps);
      *result = 0;
      return true;
    }
    case WM_INITMENU:
      if (gMenus.enablingPass) gMenus.enablingPass(w);
      return false;
    case WM_LBUTTONDOWN: case WM_RBUTTONDOWN: case WM_LBUTTONDBLCLK: case WM_RBUTTONDBLCLK: {
      RecordClick(msg);
      int x = static_cast<short>(LOWORD(lp)), y = static_cast<short>(HIWORD(lp));
      if (msg == WM_RBUTTONDOWN || msg == WM_RBUTTONDBLCLK) w->RightMouseDown(x, y, ModifiersOf(wp));
      else w->MouseDown(x, y, ModifiersOf(wp));
      *result = 0;
      return true;
    }
    case WM_LBUTTONUP: case WM_RBUTTONUP:
      // The capture is given up before the call, so the handler may take it again or close the
      // window. A release outside the window has signed coordinates: 0xFFF6 becomes -10.
      if (Pane* captured = CapturePane()) {
        SetCapturePane(nullptr);
        captured->MouseUp(static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp)));
      }
      return false;
    case WM_MOUSEMOVE:
      if (Frames().mdi) {
        POINT p = ScreenToClientPoint(hwnd, {CurrentMessage().x, CurrentMessage().y});
        w->MouseMove(p.x, p.y);
      }
      return false;
    case WM_MOUSEWHEEL: {
      // Wheel messages carry screen coordinates, unlike the button messages.
      POINT at = ScreenToClientPoint(hwnd, {static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))});
      int delta = GET_WHEEL_DELTA_WPARAM(wp);
      if (!w->DispatchMouseWheel(at.x, at.y, delta, ModifiersOf(GET_KEYSTATE_WPARAM(wp)))) return false;
      *result = 0;
      return true;
    }
    case WM_MOVE:
      // Stored before Moved runs, because the view window's override copies Bounds() into its
      // window object. WM_SIZE needs the same order.
      w->SetBoundsField(w->ReadClientBounds());
      w->Moved();
      return false;
    case WM_SIZING: {
      SizeLimits l;
      w->ReportSizeLimits(&l);
      // The rectangle behind lp is changed in place, and Windows goes on dragging with the altered
      // one.
      ApplySizeLimits(l, static_cast<int>(wp), NonClientWidth(hwnd), NonClientHeight(w), reinterpret_cast<RECT*>(lp));
      return false;
    }
    case WM_SIZE:
      w->SetBoundsField(w->ReadClientBounds());
      w->Resized();
      return false;
    case WM_DISPLAYCHANGE:
      ForgetScreens();
      return false;
    case WM_CLOSE:
      // Answered here because DefWindowProc would destroy the window, while CloseRequested may
      // decide to keep it open.
      w->CloseRequested();
      *result = 0;
      return true;
    case WM_SETCURSOR:
      if (LOWORD(lp) == HTCLIENT) {
        POINT p;
        GetCursorPos(&p);
        p = ScreenToClientPoint(hwnd, p);
        bool set = false;
        // While the mouse is captured, the capturing pane chooses the cursor even when the mouse
        // is outside it. Outside the client area the fallback sets the sizing cursors.
        if (Pane* c = CapturePane()) set = c->AdjustCursor(p.x, p.y);
        else set = w->AdjustCursor(p.x, p.y);
        if (!set) SetCursor(LoadCursorA(nullptr, IDC_ARROW));
        *result = TRUE;
        return true;
      }
      return false;
    default:
      return false;
  }
}
}  // namespace

LRESULT HandleWindowPaneMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, WNDPROC fallback) {
  // Declared first and so destroyed last: drawing is released again only after the pane's use has
  // ended. That use spans the whole message, so a handler that closes the window does not delete
  // the pane underneath the code here.
  LeavingDrawing leaving;
  RefreshCurrentMessage(hwnd, msg, wp, lp);
  LRESULT result = 0;
  WindowPane* w = reinterpret_cast<WindowPane*>(GetWindowLongA(hwnd, 0));
  PaneInUse use(w);
  if (RouteChildNotification(hwnd, msg, wp, lp, &result)) return result;
  if (w && HandleWindowMessage(w, hwnd, msg, wp, lp, &result)) return result;
  return fallback(hwnd, msg, wp, lp);
}

LRESULT CALLBACK WindowProcedure(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  return HandleWindowPaneMessage(hwnd, msg, wp, lp, DefWindowProcA);
}

}  // namespace ui
}  // namespace vx
