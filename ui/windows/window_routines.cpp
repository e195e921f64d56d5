// The accessors and routines of windows and controls that compiled code calls.
#include "ui/windows/window_routines.h"

#include <cstring>

#include "base/strings/string.h"
#include "runtime/loop/event_loop.h"
#include "runtime/objects/name_map.h"
#include "runtime/objects/objects.h"
#include "ui/panes/pane_state.h"
#include "ui/windows/control_templates.h"
#include "ui/windows/view_window.h"
#include "ui/windows/window_classes.h"
#include "ui/windows/window_hooks.h"

using namespace vx;
using namespace vx::ui;

namespace {
// Implements the property accessors and commands of windows and controls on top of their instance
// fields and panes. Nearly all of them first pass the object through W or C, which give nil for
// nil or for an object of another class, so a wrong argument yields zero or nil, or does nothing.
// Setters write the field first and then tell the pane if there is one; a value set before the
// window opens is therefore kept in the instance. Getters of strings and objects retain what they
// return, so the caller owns a new reference. The pane...Getter and pane...Setter group works on
// any field by byte offset.
WindowObject* W(RuntimeObject* o) { return IsWindowObject(o) ? AsWindow(o) : nullptr; }
ControlObject* C(RuntimeObject* o) { return IsControlObject(o) ? AsControl(o) : nullptr; }

// A field of `width` bytes at bits 0..9 of the parameter, inside the instance.
void* Field(RuntimeObject* o, int32_t parameter, uint32_t width) {
  // Classes are not checked here, only nil and the range, so the caller's offset must really name
  // a field of the expected type.
  if (!o) return nullptr;
  // Only the low ten bits are the offset, so 1023 is the highest reachable byte; higher bits are
  // ignored.
  uint32_t at = static_cast<uint32_t>(parameter) & 0x3FF;
  // Refuses the object header and anything past the end of the instance. For a plain Window of 120
  // bytes, a 4-byte field at 116 passes, while one at 118 would end at 122 and gives nil.
  // Subclasses with a larger instanceSize reach their own fields too.
  if (at < sizeof(RuntimeObject) || at + width > o->cls->instanceSize) return nullptr;
  return reinterpret_cast<char*>(o) + at;
}

// An object that is neither a control nor a window, or one without a pane, needs no redraw and is
// left alone.
void InvalidatePaneOf(RuntimeObject* o) {
  if (ControlObject* c = C(o)) {
    if (c->pane) c->pane->Invalidate();
  } else if (WindowObject* w = W(o)) {
    if (w->pane) w->pane->Invalidate();
  }
}

void StoreObject(RuntimeObject** slot, RuntimeObject* v) {
  // Retaining first matters when v is already in the slot: releasing first could destroy the
  // object before it is stored again.
  RetainObject(v);
  ReleaseObject(*slot);
  *slot = v;
}

// Rect16 has 16-bit edges, so 40000 becomes 32767 instead of wrapping to a negative number.
int16_t Clamp16(int32_t v) { return static_cast<int16_t>(v < -32768 ? -32768 : v > 32767 ? 32767 : v); }

// The numbers 0 to 3 come from the property tables. Width and height are computed from the edges,
// as they are not stored.
int32_t RectPart(const Rect16& r, int32_t p) {
  switch (p) {
    case 0: return r.left;
    case 1: return r.top;
    case 2: return r.right - r.left;
    case 3: return r.bottom - r.top;
    default: return 0;
  }
}

// Works on a copy and returns it; an unknown part number returns the rectangle unchanged.
Rect16 WithRectPart(Rect16 r, int32_t p, int32_t v) {
  int32_t w = r.right - r.left, h = r.bottom - r.top;
  switch (p) {
    // Moving keeps the size by shifting the opposite edge as well: left 10 and right 310 with v =
    // 50 become 50 and 350. Each edge is clamped separately, so at the limit the size shrinks: v =
    // 32700 gives right 32767, a width of 67.
    case 0: r.left = Clamp16(v); r.right = Clamp16(v + w); break;
    case 1: r.top = Clamp16(v); r.bottom = Clamp16(v + h); break;
    // Sizing keeps the left edge and moves only the right one.
    case 2: r.right = Clamp16(r.left + v); break;
    case 3: r.bottom = Clamp16(r.top + v); break;
    default: break;
  }
  return r;
}

// Boolean arguments count by their low byte alone, as in the other setters here: 2 is stored as 1,
// and 0x100 as 0.
void SetControlFlag(RuntimeObject* o, uint8_t ControlObject::*flag, uint32_t v) {
  if (ControlObject* c = C(o)) c->*flag = (v & 0xFF) != 0;
}
uint32_t ControlFlag(RuntimeObject* o, uint8_t ControlObject::*flag) {
  ControlObject* c = C(o);
  return c && c->*flag ? 1 : 0;
}

// Without a window handle the position stays in screen coordinates; with one it is relative to the
// client area and may be negative.
POINT CursorIn(HWND h) {
  POINT p = {0, 0};
  GetCursorPos(&p);
  if (h) ScreenToClient(h, &p);
  return p;
}
}  // namespace

extern "C" {

uint32_t WindowVisibleGetter(RuntimeObject* o, int32_t) {
  WindowObject* w = W(o);
  if (!w) return 0;
  // Once a real window exists, the system is asked rather than the field, and IsWindowVisible also
  // requires the parents to be visible.
  if (w->pane && w->pane->Handle()) return IsWindowVisible(w->pane->Handle()) ? 1 : 0;
  return w->visible ? 1 : 0;
}
void WindowVisibleSetter(RuntimeObject* o, int32_t, uint32_t v) {
  WindowObject* w = W(o);
  if (!w) return;
  w->visible = (v & 0xFF) != 0;
  // While there is no handle, only the field changes.
  if (w->pane && w->pane->Handle()) ShowWindow(w->pane->Handle(), w->visible ? SW_SHOW : SW_HIDE);
}
RuntimeString* windowTitleGetter(RuntimeObject* o, int32_t) {
  WindowObject* w = W(o);
  if (!w) return nullptr;
  str::retain(w->title);
  return w->title;
}
void windowTitleSetter(RuntimeObject* o, int32_t, RuntimeString* v) {
  WindowObject* w = W(o);
  if (!w) return;
  str::assign(&w->title, v);
  if (w->pane && w->pane->Handle()) SetWindowTextA(w->pane->Handle(), str::text(v));
}
uint32_t windowMenusVisibleGetter(RuntimeObject* o, int32_t) { return W(o) && W(o)->menuBarVisible ? 1 : 0; }
void windowMenusVisibleSetter(RuntimeObject* o, int32_t, uint32_t v) {
  if (WindowObject* w = W(o)) w->menuBarVisible = (v & 0xFF) != 0;
}
uint32_t windowFullScreenGetter(RuntimeObject* o, int32_t) { return W(o) && W(o)->fullScreen ? 1 : 0; }
void windowFullScreenSetter(RuntimeObject* o, int32_t, uint32_t v) {
  WindowObject* w = W(o);
  // The mode also stays unchanged in that case, so the property cannot be preset before opening.
  if (!w || !w->pane || !w->pane->Handle()) return;  // nothing to do while the window has no pane
  bool on = (v & 0xFF) != 0;
  // Setting the current mode again must stop here; otherwise a second switch to full screen would
  // overwrite the saved bounds with whatever bounds holds by then.
  if (on == (w->fullScreen != 0)) return;
  if (on) {
    w->fullScreenBounds = w->bounds;
    // Rect16 order is top, left, bottom, right, so the screen height comes before the width: a
    // 1024 by 768 screen gives {0, 0, 768, 1024}.
    Rect16 screen = {0, 0, static_cast<int16_t>(GetSystemMetrics(SM_CYSCREEN)),
                     static_cast<int16_t>(GetSystemMetrics(SM_CXSCREEN))};
    // The flag changes before SetBounds, so code that runs during the resize already sees the new
    // mode.
    w->fullScreen = 1;
    w->pane->SetBounds(screen, true);
  } else {
    w->fullScreen = 0;
    w->pane->SetBounds(w->fullScreenBounds, true);
  }
}
int32_t windowPosGetter(RuntimeObject* o, int32_t p) {
  WindowObject* w = W(o);
  return w ? RectPart(w->bounds, p) : 0;
}
void windowPosSetter(RuntimeObject* o, int32_t p, int32_t v) {
  WindowObject* w = W(o);
  // Position and size are fixed in full-screen mode; the new value is dropped, not saved for
  // later.
  if (!w || w->fullScreen) return;
  w->bounds = WithRectPart(w->bounds, p, v);
  // The pane receives the whole rectangle, with the clamped edges, not just the part that changed.
  if (w->pane) w->pane->SetBounds(w->bounds, true);
}
int32_t windowPlacementGetter(RuntimeObject* o, int32_t) { return W(o) ? W(o)->placement : 0; }
void windowPlacementSetter(RuntimeObject* o, int32_t, int32_t v) {
  if (WindowObject* w = W(o)) w->placement = v;
}
uint32_t windowCloseBoxGetter(RuntimeObject* o, int32_t) { return W(o) && W(o)->closeBox ? 1 : 0; }
void windowCloseBoxSetter(RuntimeObject* o, int32_t, uint32_t v) {
  if (WindowObject* w = W(o)) w->closeBox = (v & 0xFF) != 0;
}
uint32_t windowGrowIconGetter(RuntimeObject* o, int32_t) { return W(o) && W(o)->growIcon ? 1 : 0; }
void windowGrowIconSetter(RuntimeObject* o, int32_t, uint32_t v) {
  if (WindowObject* w = W(o)) w->growIcon = (v & 0xFF) != 0;
}
uint32_t windowZoomIconGetter(RuntimeObject* o, int32_t) { return W(o) && W(o)->zoomIcon ? 1 : 0; }
void windowZoomIconSetter(RuntimeObject* o, int32_t, uint32_t v) {
  if (WindowObject* w = W(o)) w->zoomIcon = (v & 0xFF) != 0;
}
int32_t windowFrameGetter(RuntimeObject* o, int32_t) { return W(o) ? W(o)->frame : 0; }
void windowFrameSetter(RuntimeObject* o, int32_t, int32_t v) {
  if (WindowObject* w = W(o)) w->frame = v;
}
RuntimeObject* windowBackdropGetter(RuntimeObject* o, int32_t) {
  WindowObject* w = W(o);
  if (!w) return nullptr;
  RetainObject(w->backdrop);
  return w->backdrop;
}
void windowBackdropSetter(RuntimeObject* o, int32_t, RuntimeObject* v) {
  WindowObject* w = W(o);
  if (!w) return;
  StoreObject(&w->backdrop, v);
  // The Backdrop is part of the window's painted content, so a new picture needs a repaint.
  if (w->pane) w->pane->Invalidate();
}
uint32_t windowBackColorGetter(RuntimeObject* o, int32_t) { return W(o) ? W(o)->backColor : 0; }
void windowBackColorSetter(RuntimeObject* o, int32_t, uint32_t v) {
  WindowObject* w = W(o);
  if (!w) return;
  // Keeps the 0x00RRGGBB part only: 0xFF336699 is stored as 0x336699.
  w->backColor = v & 0xFFFFFF;
  if (w->pane) w->pane->SetBackColour(w->backColor);
}
uint32_t windowHasBackColorGetter(RuntimeObject* o, int32_t) { return W(o) && W(o)->hasBackColor ? 1 : 0; }
void windowHasBackColorSetter(RuntimeObject* o, int32_t, uint32_t v) {
  WindowObject* w = W(o);
  if (!w) return;
  w->hasBackColor = (v & 0xFF) != 0;
  if (w->pane && w->hasBackColor) w->pane->SetBackColour(w->backColor);
}
void windowBalloonHelpSetter(RuntimeObject* o, int32_t, RuntimeString* v) {
  WindowObject* w = W(o);
  if (!w) return;
  str::assign(&w->balloonHelp, v);
  // A window has no help text for a disabled state, so the second argument is nil, unlike the
  // control setters, which pass both strings.
  if (w->pane) w->pane->SetBalloonHelp(v, nullptr);
}
void formMouseCursorSetter(RuntimeObject* o, int32_t, RuntimeObject* v) {
  if (WindowObject* w = W(o)) StoreObject(&w->mouseCursor, v);
}
// With no open pane this returns the screen position, because CursorIn then gets no handle to
// convert with.
int32_t windowMouseXGetter(RuntimeObject* o, int32_t) {
  WindowObject* w = W(o);
  return CursorIn(w && w->pane ? w->pane->Handle() : nullptr).x;
}
int32_t windowMouseYGetter(RuntimeObject* o, int32_t) {
  WindowObject* w = W(o);
  return CursorIn(w && w->pane ? w->pane->Handle() : nullptr).y;
}
// The handle fits into an int32_t because pointers are 4 bytes on this platform.
int32_t windowHWNDGetter(RuntimeObject* o, int32_t) {
  WindowObject* w = W(o);
  return w && w->pane ? reinterpret_cast<int32_t>(w->pane->Handle()) : 0;
}
int32_t windowWindowPtrGetter(RuntimeObject* o, int32_t p) { return windowHWNDGetter(o, p); }
// Accepts both kinds of object: controls are tried first, and anything else goes to the window
// getter, which returns 0 if it is no window either.
int32_t getterWinHWND(RuntimeObject* o, int32_t p) {
  if (ControlObject* c = C(o)) return c->pane ? reinterpret_cast<int32_t>(c->pane->Handle()) : 0;
  return windowHWNDGetter(o, p);
}

uint32_t controlVisibleGetter(RuntimeObject* o, int32_t) { return ControlFlag(o, &ControlObject::visible); }
void ControlVisibleSetter(RuntimeObject* o, int32_t, uint32_t v) {
  ControlObject* c = C(o);
  if (!c) return;
  c->visible = (v & 0xFF) != 0;
  // The pane gets a command instead of a direct ShowWindow, since a pane may have no window handle
  // of its own.
  if (c->pane) c->pane->Command(c->visible ? kCommandShow : kCommandHide);
}
uint32_t controlEnabledGetter(RuntimeObject* o, int32_t) { return ControlFlag(o, &ControlObject::enabled); }
void controlEnabledSetter(RuntimeObject* o, int32_t, uint32_t v) {
  ControlObject* c = C(o);
  if (!c) return;
  c->enabled = (v & 0xFF) != 0;
  if (c->pane) c->pane->Command(c->enabled ? kCommandEnable : kCommandDisable);
}
uint32_t controlLockLeftGetter(RuntimeObject* o, int32_t) { return ControlFlag(o, &ControlObject::lockLeft); }
uint32_t controlLockTopGetter(RuntimeObject* o, int32_t) { return ControlFlag(o, &ControlObject::lockTop); }
uint32_t controlLockRightGetter(RuntimeObject* o, int32_t) { return ControlFlag(o, &ControlObject::lockRight); }
uint32_t controlLockBottomGetter(RuntimeObject* o, int32_t) { return ControlFlag(o, &ControlObject::lockBottom); }
void controlLockLeftSetter(RuntimeObject* o, int32_t, uint32_t v) { SetControlFlag(o, &ControlObject::lockLeft, v); }
void controlLockTopSetter(RuntimeObject* o, int32_t, uint32_t v) { SetControlFlag(o, &ControlObject::lockTop, v); }
void controlLockRightSetter(RuntimeObject* o, int32_t, uint32_t v) { SetControlFlag(o, &ControlObject::lockRight, v); }
void controlLockBottomSetter(RuntimeObject* o, int32_t, uint32_t v) { SetControlFlag(o, &ControlObject::lockBottom, v); }
uint32_t controlAutoDeactivateGetter(RuntimeObject* o, int32_t) { return ControlFlag(o, &ControlObject::autoDeactivate); }
void controlAutoDeactivateSetter(RuntimeObject* o, int32_t, uint32_t v) {
  SetControlFlag(o, &ControlObject::autoDeactivate, v);
  // The flag has already been normalised to 0 or 1 by SetControlFlag, and the pane takes it from
  // the field.
  if (ControlObject* c = C(o)) {
    if (c->pane) c->pane->SetAutoDeactivate(c->autoDeactivate != 0);
  }
}
void controlBalloonHelpSetter(RuntimeObject* o, int32_t, RuntimeString* v) {
  ControlObject* c = C(o);
  if (!c) return;
  str::assign(&c->balloonHelp, v);
  // Both strings are passed together, read back from the instance, so changing one does not lose
  // the other.
  if (c->pane) c->pane->SetBalloonHelp(c->balloonHelp, c->disabledBalloonHelp);
}
void controlDisabledBalloonHelpSetter(RuntimeObject* o, int32_t, RuntimeString* v) {
  ControlObject* c = C(o);
  if (!c) return;
  str::assign(&c->disabledBalloonHelp, v);
  if (c->pane) c->pane->SetBalloonHelp(c->balloonHelp, c->disabledBalloonHelp);
}
void controlMouseCursorSetter(RuntimeObject* o, int32_t, RuntimeObject* v) {
  if (ControlObject* c = C(o)) StoreObject(&c->mouseCursor, v);
}
int32_t controlMouseXGetter(RuntimeObject* o, int32_t) {
  ControlObject* c = C(o);
  // Without a window pane there is nothing to measure against, so the result is 0 and not a screen
  // position.
  if (!c || !c->windowPane) return 0;
  // The cursor is taken in window coordinates, as bounds is, and then made relative to the
  // control: 130 with left 100 gives 30. Left of the control the result is negative.
  return CursorIn(c->windowPane->Handle()).x - c->bounds.left;
}
int32_t controlMouseYGetter(RuntimeObject* o, int32_t) {
  ControlObject* c = C(o);
  if (!c || !c->windowPane) return 0;
  return CursorIn(c->windowPane->Handle()).y - c->bounds.top;
}
RuntimeObject* controlWindowGetter(RuntimeObject* o, int32_t) {
  ControlObject* c = C(o);
  if (!c) return nullptr;
  // The field itself holds no reference that ControlDestructor gives back; this one belongs to the
  // caller.
  RetainObject(c->windowObject);
  return c->windowObject;
}
int32_t controlMacControlHandleGetter(RuntimeObject* o, int32_t) {
  ControlObject* c = C(o);
  return c && c->pane ? reinterpret_cast<int32_t>(c->pane->Handle()) : 0;
}
// The values come from the stored bounds in window coordinates, so they are available before the
// pane exists.
int32_t ctlPosGetter(RuntimeObject* o, int32_t p) {
  ControlObject* c = C(o);
  return c ? RectPart(c->bounds, p) : 0;
}
void ctlPosSetter(RuntimeObject* o, int32_t p, int32_t v) {
  ControlObject* c = C(o);
  if (!c) return;
  c->bounds = WithRectPart(c->bounds, p, v);
  // Runs for each single part: setting Left and then Top moves the pane twice.
  if (c->pane) c->pane->SetBounds(c->bounds, true);
}

// The parameter is a byte offset that Field checks; an offset outside the instance gives nil.
RuntimeString* paneStringGetter(RuntimeObject* o, int32_t p) {
  RuntimeString** f = static_cast<RuntimeString**>(Field(o, p, 4));
  if (!f) return nullptr;
  str::retain(*f);
  return *f;
}
void paneStringSetter(RuntimeObject* o, int32_t p, RuntimeString* v) {
  if (RuntimeString** f = static_cast<RuntimeString**>(Field(o, p, 4))) {
    // The field is changed before the redraw is requested, so the next paint shows the new text.
    str::assign(f, v);
    InvalidatePaneOf(o);
  }
}
// Any non-zero byte reads as 1.
uint32_t paneBoolGetter(RuntimeObject* o, int32_t p) {
  uint8_t* f = static_cast<uint8_t*>(Field(o, p, 1));
  return f && *f ? 1 : 0;
}
void paneBoolSetter(RuntimeObject* o, int32_t p, uint32_t v) {
  if (uint8_t* f = static_cast<uint8_t*>(Field(o, p, 1))) {
    *f = (v & 0xFF) != 0;
    InvalidatePaneOf(o);
  }
}
int32_t paneIntGetter(RuntimeObject* o, int32_t p) {
  int32_t* f = static_cast<int32_t*>(Field(o, p, 4));
  return f ? *f : 0;
}
void paneIntSetter(RuntimeObject* o, int32_t p, int32_t v) {
  if (int32_t* f = static_cast<int32_t*>(Field(o, p, 4))) {
    *f = v;
    InvalidatePaneOf(o);
  }
}
// Returns nil both for a refused offset and for an empty field.
RuntimeObject* paneObjGetter(RuntimeObject* o, int32_t p) {
  RuntimeObject** f = static_cast<RuntimeObject**>(Field(o, p, 4));
  if (!f) return nullptr;
  RetainObject(*f);
  return *f;
}
void paneObjSetter(RuntimeObject* o, int32_t p, RuntimeObject* v) {
  if (RuntimeObject** f = static_cast<RuntimeObject**>(Field(o, p, 4))) {
    // StoreObject takes a reference for the field and drops the old one, which keeps ownership the
    // same as in the setters with their own names.
    StoreObject(f, v);
    InvalidatePaneOf(o);
  }
}
// The field is signed, so the sign is kept when it widens to 32 bits.
int32_t paneShortGetter(RuntimeObject* o, int32_t p) {
  int16_t* f = static_cast<int16_t*>(Field(o, p, 2));
  return f ? *f : 0;
}
void paneShortSetter(RuntimeObject* o, int32_t p, int32_t v) {
  if (int16_t* f = static_cast<int16_t*>(Field(o, p, 2))) {
    *f = static_cast<int16_t>(v);
    InvalidatePaneOf(o);
  }
}
// The pane setters already invalidate, so these four entry points only forward to them.
void intInvalidateSetter(RuntimeObject* o, int32_t p, int32_t v) { paneIntSetter(o, p, v); }
void boolInvalidateSetter(RuntimeObject* o, int32_t p, uint32_t v) { paneBoolSetter(o, p, v); }
void stringInvalidateSetter(RuntimeObject* o, int32_t p, RuntimeString* v) { paneStringSetter(o, p, v); }
void objInvalidateSetter(RuntimeObject* o, int32_t p, RuntimeObject* v) { paneObjSetter(o, p, v); }

void RuntimeShowWindow(RuntimeObject* o) {
  WindowObject* w = W(o);
  if (!w) return;
  // Set even without a pane, so the wish to be visible is remembered in the instance.
  w->visible = 1;
  if (w->pane && w->pane->Handle()) {
    ShowWindow(w->pane->Handle(), SW_SHOW);
    // Showing alone need not bring the window to the front, so that is requested separately.
    SetForegroundWindow(w->pane->Handle());
  }
}
void RuntimeHideWindow(RuntimeObject* o) {
  WindowObject* w = W(o);
  if (!w) return;
  w->visible = 0;
  if (w->pane && w->pane->Handle()) ShowWindow(w->pane->Handle(), SW_HIDE);
}
void RuntimeShowModal(RuntimeObject* o) {
  WindowObject* w = W(o);
  if (!w || !w->pane) return;
  // A pass of the loop can run code that drops the last outside reference, while the loop
  // condition still reads w. This reference keeps the instance alive until the loop has ended.
  RetainObject(o);
  RuntimeShowWindow(o);
  // A nested loop until the window closes or the application quits.
  while (w->pane && !LoopQuitRequested()) RunLoopPass();
  // May destroy the window object, so nothing after this line may use it.
  ReleaseObject(o);
}
// Only asks for the close through RequestClose. An object without a view is ignored.
void RuntimeCloseWindow(RuntimeObject* o) {
  if (RuntimeViewWindow* v = ViewOf(o)) RequestClose(v);
}
void RuntimeSetFocus(RuntimeObject* o) {
  ControlObject* c = C(o);
  // A hidden or disabled pane does not receive the focus, and the current focus then stays where
  // it is.
  if (c && c->pane && c->pane->Showing() && c->pane->Enabled()) SetFocusPane(c->pane);
}
void formSetFocus(RuntimeObject* o) {
  WindowObject* w = W(o);
  if (!w || !w->pane) return;
  // The focus pane is cleared first, so that the window itself and none of its controls has the
  // focus afterwards.
  SetFocusPane(nullptr);
  if (w->pane->Handle()) SetFocus(w->pane->Handle());
}
void clearFocus(RuntimeObject* o) {
  WindowObject* w = W(o);
  // Acts only if the focused pane lies in this window; the focus in another window is left alone.
  if (w && w->pane && FocusPane() && FocusPane()->Window() == w->pane) SetFocusPane(nullptr);
}
void RuntimeControlRefresh(RuntimeObject* o) {
  ControlObject* c = C(o);
  if (c && c->pane) {
    c->pane->Invalidate();
    // UpdateWindow paints the invalid area now instead of waiting for the next paint message.
    if (c->windowPane && c->windowPane->Handle()) UpdateWindow(c->windowPane->Handle());
  }
}
// Coordinates are relative to the control. The area is only marked, and it is painted when the
// next paint message arrives.
void RuntimeControlRefreshRect(RuntimeObject* o, int32_t left, int32_t top, int32_t width, int32_t height) {
  ControlObject* c = C(o);
  if (!c || !c->windowPane || !c->windowPane->Handle()) return;
  // Shifted into window coordinates: for a control at left 40, top 60, the area 5, 5, 10, 10
  // becomes left 45, top 65, right 55, bottom 75.
  RECT r = {c->bounds.left + left, c->bounds.top + top, c->bounds.left + left + width, c->bounds.top + top + height};
  InvalidateRect(c->windowPane->Handle(), &r, TRUE);
  // A pane with its own handle has a separate client area, so the same area is marked there too,
  // without the shift.
  if (c->pane && c->pane->Handle()) {
    RECT own = {left, top, left + width, top + height};
    InvalidateRect(c->pane->Handle(), &own, TRUE);
  }
}
void formRefresh(RuntimeObject* o) {
  WindowObject* w = W(o);
  if (w && w->pane && w->pane->Handle()) {
    // A nil rectangle means the whole client area, and TRUE has the background erased as well.
    InvalidateRect(w->pane->Handle(), nullptr, TRUE);
    UpdateWindow(w->pane->Handle());
  }
}
void formRefreshRect(RuntimeObject* o, int32_t left, int32_t top, int32_t width, int32_t height) {
  WindowObject* w = W(o);
  if (!w || !w->pane || !w->pane->Handle()) return;
  RECT r = {left, top, left + width, top + height};
  InvalidateRect(w->pane->Handle(), &r, TRUE);
}
int32_t getWindowCount() { return OpenViewWindowCount(); }
RuntimeObject* getWindow(int32_t index) {
  // Front to back: the newest window first.
  RuntimeViewWindow* v = FirstViewWindow();
  // Stops early at the end of the list, so an index that is too large leaves v nil.
  for (int32_t i = 0; v && i < index; ++i) v = v->NextView();
  // A negative index skips the loop and would otherwise return the first window.
  if (index < 0 || !v) return nullptr;
  RetainObject(v->WindowObjectRef());
  return v->WindowObjectRef();
}
int32_t windowControlCountGetter(RuntimeObject* o, int32_t) {
  WindowObject* w = W(o);
  if (!w) return 0;
  int32_t n = 0;
  // MemberAt is called with rising positions until it gives nil. Members that are not controls are
  // passed over, so the count can be smaller than the number of members.
  for (int32_t i = 0; RuntimeObject* m = MemberAt(w, i); ++i) n += IsControlObject(m) ? 1 : 0;
  return n;
}
// The index counts controls only, in the same order as windowControlCountGetter. With the members
// control A, another object and control B, index 1 gives B.
RuntimeObject* windowControl(RuntimeObject* o, int32_t index) {
  WindowObject* w = W(o);
  if (!w || index < 0) return nullptr;
  int32_t n = 0;
  for (int32_t i = 0; RuntimeObject* m = MemberAt(w, i); ++i) {
    if (!IsControlObject(m)) continue;
    // n rises for each control seen, whether or not it is the one wanted.
    if (n++ == index) {
      RetainObject(m);
      return m;
    }
  }
  // Reached when the index is not below the number of controls.
  return nullptr;
}

}  // extern "C"
