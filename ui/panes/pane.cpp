// Pane, CustomPane and NativeControlPane: creating child windows by the
// container rule, the pane lists, the base commands and the subclassing of
// standard controls.
#include "ui/panes/pane.h"

#include <unordered_map>

#include "base/memory/assertion.h"
#include "base/strings/string.h"
#include "ui/panes/pane_state.h"
#include "ui/panes/window_procedure.h"

namespace vx {
namespace ui {

namespace {
// Creates the child windows behind panes, keeps panes in ordered lists under their window or
// container, and carries clicks, commands and visibility through those lists. Bounds and mouse
// positions are in the client coordinates of the pane's window and are converted only where a
// child window needs its own. Standard controls are subclassed: a mouse press on one is first sent
// up to the WindowPane, and the control sees it only when NativeControlPane::MouseDown passes it
// on. The shared ClickState carries the kind of click between the two and marks presses already
// under way.
bool RectInside(const Rect16& inner, const Rect16& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

}  // namespace

HFONT DefaultControlFont() {
  static HFONT font = nullptr;
  // Made on the first call and then shared by the controls, so no pane may delete it. The stock
  // font stands in when the metrics or the font cannot be had.
  if (!font) {
    NONCLIENTMETRICSA m = {};
    m.cbSize = sizeof m;
    if (SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof m, &m, 0)) font = CreateFontIndirectA(&m.lfMessageFont);
    if (!font) font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  }
  return font;
}

namespace {
// The subclassed controls' panes by handle, kept alongside their "VXInstance"
// property: every message of a control looks its pane up, and reading a
// window property can cost a round trip to the window system.
std::unordered_map<HWND, NativeControlPane*>& ControlPanes() {
  static std::unordered_map<HWND, NativeControlPane*> panes;
  return panes;
}

// Both ways of finding a control's pane end together.
void ForgetControlPane(HWND hwnd) {
  RemovePropA(hwnd, kInstanceProperty);
  ControlPanes().erase(hwnd);
}

LRESULT CALLBACK ControlSubclassProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  LeavingDrawing leaving;
  NativeControlPane* pane = NativeControlPane::FromControlHandle(hwnd);
  // A control can still get messages after its pane was forgotten, as when Pane::Close destroys
  // the window. The original procedure is known only to the pane, so these get the default
  // handling.
  if (!pane) return DefWindowProcA(hwnd, msg, wp, lp);
  PaneInUse use(pane);
  return pane->SubclassProc(hwnd, msg, wp, lp);
}

bool IsMouseDownMessage(UINT msg) {
  switch (msg) {
    case WM_NCLBUTTONDOWN: case WM_NCLBUTTONDBLCLK: case WM_NCRBUTTONDOWN: case WM_NCRBUTTONDBLCLK:
    case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK: case WM_RBUTTONDOWN: case WM_RBUTTONDBLCLK:
      return true;
    default:
      return false;
  }
}
bool IsRightMessage(UINT msg) {
  return msg == WM_NCRBUTTONDOWN || msg == WM_NCRBUTTONDBLCLK || msg == WM_RBUTTONDOWN || msg == WM_RBUTTONDBLCLK;
}
bool IsDoubleClick(UINT msg) {
  return msg == WM_NCLBUTTONDBLCLK || msg == WM_NCRBUTTONDBLCLK || msg == WM_LBUTTONDBLCLK || msg == WM_RBUTTONDBLCLK;
}
// Relies on the non-client button messages having consecutive numbers, from the left button's
// press to the middle button's double click.
bool IsNonClient(UINT msg) { return msg >= WM_NCLBUTTONDOWN && msg <= WM_NCMBUTTONDBLCLK; }
}  // namespace

int ModifiersOf(WPARAM keys) {
  int m = 0;
  if (keys & MK_CONTROL) m |= kModControl;
  if (keys & MK_SHIFT) m |= kModShift;
  return m;
}

// The message kept is a left-button one even for the right button, which is told apart by
// rightButton alone. A right double click leaves WM_LBUTTONDBLCLK and true;
// NativeControlPane::MouseDown later sends that message to the control.
void RecordClick(UINT msg) {
  ClickState& c = Clicks();
  c.clickMessage = IsDoubleClick(msg) ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN;
  c.rightButton = IsRightMessage(msg);
}

Pane::Pane(WindowPane* window, int32_t tabPanelIndex, const Rect16& bounds, DWORD style, const char* className,
           const char* title, Pane* container, DWORD exStyle, int32_t madeHeight)
    : window_(window), container_(container), tabPanelIndex_(tabPanelIndex) {
  SetBoundsField(bounds);
  if (!window_) return;  // a WindowPane makes its own window
  if (className && className[0]) hwnd_ = CreateChildWindow(style, className, title, exStyle, madeHeight);
  LinkInto(container_ ? &container_->firstInner_ : &window_->firstInner_);
}

HWND Pane::CreateChildWindow(DWORD style, const char* className, const char* title, DWORD exStyle,
                             int32_t madeHeight) {
  HWND parent = nullptr;
  if (container_) {
    parent = container_->hwnd_;
  } else {
    // The loop does not stop at the first match: the list is in creation order, so the newest
    // enclosing pane on the same tab panel wins. For bounds (20,20,80,80), a pane of (0,0,200,200)
    // and a later one of (10,10,100,100) both match and the later becomes the parent. Only the
    // Win32 parent is chosen here; container_ stays null.
    for (Pane* p = window_->FirstInner(); p; p = p->next_) {
      if (p->hwnd_ && p->Showing() && p->tabPanelIndex_ == tabPanelIndex_ && RectInside(bounds_, p->bounds_)) {
        parent = p->hwnd_;
      }
    }
  }
  if (!parent) parent = window_->Handle();
  int32_t height = madeHeight ? madeHeight : height_;
  // height_ keeps the height asked for; only the window is made with 200.
  if (!madeHeight && lstrcmpiA(className, "COMBOBOX") == 0) height = 200;  // the height of its drop-down list
  POINT at = ToClientOf(parent, bounds_.left, bounds_.top);
  HWND h = CreateWindowExA(exStyle, className, title ? title : "", style | WS_CHILD | WS_VISIBLE, at.x, at.y, width_,
                           height, parent, nullptr, ModuleInstance(), nullptr);
  // Windows of the pane class carry their pane in window long 0, where FromHandle looks for it.
  // Standard controls use that space for themselves and get a property instead.
  if (h && lstrcmpA(className, kPaneClassName) == 0) SetWindowLongA(h, 0, reinterpret_cast<LONG>(this));
  return h;
}

// Goes by way of screen coordinates, so the parent may be nested at any depth. With the parent's
// client origin at (10,20) in the window, (30,50) becomes (20,30). Without a window handle or a
// parent the point comes back unchanged.
POINT Pane::ToClientOf(HWND parent, int x, int y) const {
  POINT p = {x, y};
  if (!window_ || !window_->Handle() || !parent) return p;
  ClientToScreen(window_->Handle(), &p);
  ScreenToClient(parent, &p);
  return p;
}

Pane::~Pane() {
  while (firstInner_) delete firstInner_;
  ForgetPane(this);
  // Unlinking moves the owner's firstInner_ on, and that is what ends the delete loop in a
  // container's destructor.
  if (window_) Unlink();
  // After the window was torn down the handle names nothing (or, reused, a
  // window that is not this pane's).
  if (hwnd_ && window_ && !window_->TornDown() && IsWindow(hwnd_)) {
    // Must come before DestroyWindow, which sends messages to the window while it runs; by now
    // they must not find a pane that is half destroyed.
    ForgetControlPane(hwnd_);
    char name[16];
    if (GetClassNameA(hwnd_, name, sizeof name) && lstrcmpA(name, kPaneClassName) == 0) SetWindowLongA(hwnd_, 0, 0);
    DestroyWindow(hwnd_);
  }
  str::release(balloonHelp_);
  str::release(disabledBalloonHelp_);
}

// Appends at the end, so the list runs in creation order. MouseDown walks it backwards to reach
// the topmost pane first, and CreateChildWindow relies on the same order.
void Pane::LinkInto(Pane** first) {
  next_ = nullptr;
  if (!*first) {
    *first = this;
    previous_ = nullptr;
    return;
  }
  Pane* last = *first;
  while (last->next_) last = last->next_;
  last->next_ = this;
  previous_ = last;
}

void Pane::Unlink() {
  Pane** first = container_ ? &container_->firstInner_ : &window_->firstInner_;
  // With no previous pane, the list head is changed only when it is this pane, so unlinking a pane
  // that heads no list leaves the list as it is.
  if (previous_) previous_->next_ = next_;
  else if (*first == this) *first = next_;
  if (next_) next_->previous_ = previous_;
  next_ = previous_ = nullptr;
}

Pane* Pane::LastInner() const {
  Pane* p = firstInner_;
  while (p && p->next_) p = p->next_;
  return p;
}

void Pane::SetBoundsField(const Rect16& r) {
  bounds_ = r;
  width_ = r.right - r.left;
  height_ = r.bottom - r.top;
}

// A use counts on the pane and on its window, so the window's count covers the uses of its panes.
// Each Use needs its Unuse.
void Pane::Use() {
  ++useCount_;
  if (window_) window_->Use();
}

void Pane::Unuse() {
  --useCount_;
  // The window's last use may delete this pane: nothing of it is read after.
  if (WindowPane* w = window_) w->Unuse();
  else if (useCount_ == 0) LastUseEnded();
}

// For windows that are already gone: nothing is destroyed, the handles are only dropped, inner
// panes first. With hwnd_ null, Close and the destructor leave the old handle value alone, which
// the system may have given to another window.
void Pane::ForgetHandles() {
  for (Pane* p = firstInner_; p; p = p->next_) p->ForgetHandles();
  ForgetPane(this);
  if (hwnd_) ControlPanes().erase(hwnd_);
  hwnd_ = nullptr;
}

// A pane takes one control for its lifetime; a second is reported and the first stays. No
// reference is taken here.
void Pane::AttachControl(RuntimeObject* control) {
  if (control_) {
    ReportAssertion(kAssertConsistency, "pane", 1);
    return;
  }
  control_ = control;
}

bool Pane::MouseDown(int x, int y, int modifiers) {
  // Containers offer the click to their inner panes, topmost first; a handler
  // that closed the window ends the offer.
  for (Pane* p = LastInner(); p; p = p->previous_) {
    if (p->Showing() && p->Contains(x, y) && p->MouseDown(x, y, modifiers)) return true;
    // Answers true though no pane took the click, so that the loops of the outer containers stop
    // as well.
    if (window_ && window_->Closing()) return true;
  }
  return false;
}

bool Pane::RightMouseDown(int x, int y, int modifiers) {
  for (Pane* p = LastInner(); p; p = p->previous_) {
    if (p->Showing() && p->Contains(x, y) && p->RightMouseDown(x, y, modifiers)) return true;
    if (window_ && window_->Closing()) return true;
  }
  return false;
}

void Pane::FocusGained() {
  if (hwnd_) SetFocus(hwnd_);
}

void Pane::SetBounds(const Rect16& r, bool redraw) {
  SetBoundsField(r);
  if (hwnd_) {
    // Asks Windows for the parent, because CreateChildWindow may have put the window inside
    // another pane that is not container_.
    POINT at = ToClientOf(GetParent(hwnd_), r.left, r.top);
    MoveWindow(hwnd_, at.x, at.y, width_, height_, redraw);
  } else if (redraw) {
    Invalidate();
  }
}

void Pane::Command(int code) {
  // The inner panes go first and each passes the command to its own inner panes, so the whole
  // subtree has changed before this pane does.
  for (Pane* p = firstInner_; p; p = p->next_) p->Command(code);
  switch (code) {
    case kCommandEnable: SetEnabled(true, true); break;
    case kCommandDisable: SetEnabled(false, true); break;
    case kCommandShow: SetVisible(true); break;
    case kCommandHide: SetVisible(false); break;
    default: break;
  }
}

bool Pane::AdjustCursor(int x, int y) {
  if (control_) {
    RuntimeObject* cursor = AsControl(control_)->mouseCursor;
    if (cursor) {
      // The cursor object must hold its HCURSOR directly after the object header.
      HCURSOR h = *reinterpret_cast<HCURSOR*>(reinterpret_cast<char*>(cursor) + sizeof(RuntimeObject));
      if (h) {
        SetCursor(h);
        return true;
      }
    }
  }
  return false;
}

void Pane::Invalidate() {
  if (!window_ || !window_->Handle()) return;
  RECT r = {bounds_.left, bounds_.top, bounds_.right, bounds_.bottom};
  InvalidateRect(window_->Handle(), &r, TRUE);
  // A child window has its own update region, so it is marked separately and as a whole.
  if (hwnd_) InvalidateRect(hwnd_, nullptr, TRUE);
}

// Destroys only the window. The pane stays in its list, and the null handle keeps the destructor
// from destroying the window again.
void Pane::Close() {
  if (hwnd_ && IsWindow(hwnd_)) {
    ForgetControlPane(hwnd_);
    DestroyWindow(hwnd_);
  }
  hwnd_ = nullptr;
}

void Pane::SetEnabled(bool enabled, bool redraw) {
  enabled_ = enabled;
  // A disabled pane may not remain the focus pane; the same holds for a pane that stops showing,
  // in the two methods below.
  if (!enabled && FocusPane() == this) SetFocusPane(nullptr);
  if (hwnd_) EnableWindow(hwnd_, enabled);
  if (redraw) Invalidate();
}

void Pane::SetVisible(bool visible) {
  visible_ = visible;
  // Showing() is asked instead of the argument, since a visible pane can still be hidden by its
  // container, as on a tab panel that is not in front. SW_SHOWNA shows the window without
  // activating it.
  if (!Showing() && FocusPane() == this) SetFocusPane(nullptr);
  if (hwnd_) ShowWindow(hwnd_, Showing() ? SW_SHOWNA : SW_HIDE);
  else Invalidate();
}

void Pane::SetShownByContainer(bool shown) {
  shown_ = shown;
  if (!Showing() && FocusPane() == this) SetFocusPane(nullptr);
  if (hwnd_) ShowWindow(hwnd_, Showing() ? SW_SHOWNA : SW_HIDE);
  else Invalidate();
}

void Pane::SetBalloonHelp(RuntimeString* help, RuntimeString* disabledHelp) {
  str::assign(&balloonHelp_, help);
  str::assign(&disabledBalloonHelp_, disabledHelp);
}

// The pane and window classes keep the pointer in window long 0 and other windows in the property.
// A foreign window without the property gives null.
Pane* Pane::FromHandle(HWND hwnd) {
  if (!hwnd) return nullptr;
  char name[16];
  if (GetClassNameA(hwnd, name, sizeof name) && (lstrcmpA(name, kWindowClassName) == 0 ||
                                                  lstrcmpA(name, kPaneClassName) == 0 ||
                                                  lstrcmpA(name, kMdiChildClassName) == 0)) {
    return reinterpret_cast<Pane*>(GetWindowLongA(hwnd, 0));
  }
  return static_cast<Pane*>(GetPropA(hwnd, kInstanceProperty));
}

CustomPane::CustomPane(WindowPane* window, int32_t tabPanelIndex, const Rect16& bounds, DWORD style, Pane* container,
                       DWORD exStyle)
    : Pane(window, tabPanelIndex, bounds, style, kPaneClassName, "", container, exStyle) {}

NativeControlPane::NativeControlPane(WindowPane* window, int32_t tabPanelIndex, const Rect16& bounds, DWORD style,
                                     const char* className, const char* title, Pane* container, bool ownFont,
                                     int32_t madeHeight)
    : Pane(window, tabPanelIndex, bounds, style, className, title, container, 0, madeHeight) {
  HWND h = Handle();
  if (!h) return;
  SetPropA(h, kInstanceProperty, this);
  // Entered before the procedure is swapped, because ControlSubclassProc gives messages of
  // unlisted handles to DefWindowProcA and the control would not act on them.
  ControlPanes()[h] = this;
  original_ = reinterpret_cast<WNDPROC>(SetWindowLongA(h, GWL_WNDPROC, reinterpret_cast<LONG>(ControlSubclassProc)));
  // Not redrawn: the control was just made and has not been painted yet.
  if (!ownFont) SendMessageA(h, WM_SETFONT, reinterpret_cast<WPARAM>(DefaultControlFont()), FALSE);
}

NativeControlPane::~NativeControlPane() {
  HWND h = Handle();
  // Done here, while original_ still exists. The base destructor then destroys the window, and the
  // messages this causes go to the control's own procedure.
  if (h) ControlPanes().erase(h);
  if (h && original_ && !(Window() && Window()->TornDown()) && IsWindow(h)) {
    SetWindowLongA(h, GWL_WNDPROC, reinterpret_cast<LONG>(original_));
  }
}

NativeControlPane* NativeControlPane::FromControlHandle(HWND hwnd) {
  auto found = ControlPanes().find(hwnd);
  return found == ControlPanes().end() ? nullptr : found->second;
}

bool NativeControlPane::MouseDown(int x, int y, int modifiers) {
  // False lets the click go on to a pane that lies beneath this one.
  if (!Enabled() || !Handle()) return false;
  POINT p = {x, y};
  ClientToScreen(Window()->Handle(), &p);
  ScreenToClient(Handle(), &p);
  WPARAM keys = MK_LBUTTON;
  if (modifiers & kModControl) keys |= MK_CONTROL;
  if (modifiers & kModShift) keys |= MK_SHIFT;
  ClickState& c = Clicks();
  // While the flag is set, SubclassProc passes messages straight to the control, so the press sent
  // below is not dispatched a second time. The old value is restored rather than cleared, because
  // SubclassProc may already have set it around the whole dispatch.
  bool was = c.insideMouseDown;
  c.insideMouseDown = true;
  UINT msg = c.clickMessage ? c.clickMessage : WM_LBUTTONDOWN;
  CallOriginal(Handle(), msg, keys, MAKELPARAM(p.x, p.y));
  c.insideMouseDown = was;
  // A group box lets the click through, so panes beneath its frame are still offered it.
  return !IsGroupBox();
}

// The control gets a left press for the right button too, as RecordClick keeps only left-button
// messages.
bool NativeControlPane::RightMouseDown(int x, int y, int modifiers) { return MouseDown(x, y, modifiers); }

void NativeControlPane::FocusGained() {
  if (Handle() && GetFocus() != Handle()) SetFocus(Handle());
}

// A press does not go to the control at once. It is offered to the window's panes in window
// coordinates and returns to this control only if the offer reaches its MouseDown.
LRESULT NativeControlPane::SubclassProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  ClickState& c = Clicks();
  if (c.insideMouseDown) return CallOriginal(hwnd, msg, wp, lp);
  WindowPane* w = Window();
  if (IsMouseDownMessage(msg) && w) {
    RefreshCurrentMessage(hwnd, msg, wp, lp);
    RecordClick(msg);
    int x, y, modifiers = 0;
    if (IsNonClient(msg)) {
      // Non-client messages carry screen coordinates, which can be negative on a monitor left of
      // or above the main one. The cast keeps the sign: 0xFFF6 becomes -10, not 65526. Their
      // wParam is a hit-test code and no key state, so modifiers stays 0.
      POINT p = {static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
      ScreenToClient(hwnd, &p);
      NONCLIENTMETRICSA m = {};
      m.cbSize = sizeof m;
      SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof m, &m, 0);
      // The border is added because Bounds() starts at the control's outer edge and p at its
      // client area. With p.x 5, left 100 and a border width of 1, x is 107.
      x = p.x + Bounds().left + m.iBorderWidth + 1;
      y = p.y + Bounds().top + m.iBorderWidth + 1;
    } else {
      modifiers = ModifiersOf(wp);
      // Client position plus the pane's origin: 5 in a control whose left is 100 gives 105.
      x = static_cast<short>(LOWORD(lp)) + Bounds().left;
      y = static_cast<short>(HIWORD(lp)) + Bounds().top;
    }
    c.insideMouseDown = true;
    if (c.rightButton) w->RightMouseDown(x, y, modifiers);
    else w->MouseDown(x, y, modifiers);
    c.insideMouseDown = false;
    // The original procedure is not called here, or the control would get the same press twice.
    return 1;
  }
  if (msg == WM_MOUSEMOVE && w) {
    // The window's handlers see the move before the control does.
    c.insideMouseDown = true;
    w->MouseMove(static_cast<short>(LOWORD(lp)) + Bounds().left, static_cast<short>(HIWORD(lp)) + Bounds().top);
    c.insideMouseDown = false;
    if (w->Closing() || !Handle()) return 0;  // a handler closed the window: the control is gone
    return CallOriginal(hwnd, msg, wp, lp);
  }
  if (msg == WM_NCLBUTTONUP || msg == WM_NCRBUTTONUP || msg == WM_RBUTTONUP) {
    // Each of these releases reaches the control as a left one, to match the left press that
    // MouseDown sent; otherwise the control would go on waiting for its button to come up.
    return CallOriginal(hwnd, WM_LBUTTONUP, wp, lp);
  }
  return CallOriginal(hwnd, msg, wp, lp);
}

}  // namespace ui
}  // namespace vx
