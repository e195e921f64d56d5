// RuntimeViewWindow: the events of a window made from a description.
#include "ui/windows/view_window.h"

#include "base/memory/memory.h"
#include "base/strings/string.h"
#include "runtime/loop/event_loop.h"
#include "runtime/objects/name_map.h"
#include "runtime/objects/objects.h"
#include "runtime/startup/startup.h"
#include "system/cursors/cursors.h"
#include "ui/dispatch/fire.h"
#include "ui/panes/pane_state.h"
#include "ui/panes/window_procedure.h"
#include "ui/windows/control_templates.h"
#include "ui/windows/window_classes.h"
#include "ui/windows/window_drawing.h"
#include "ui/windows/window_hooks.h"

namespace vx {
namespace ui {

namespace {
// Joins a window pane to its runtime window object: clicks, moves, activation and resizing become
// events fired on that object and its controls. A handler may close the window, so closing_ is
// tested around the events before work goes on. Close fires the last events, takes down the panes,
// then releases the controls, and leaves the pane itself to a scheduled disposal. The pane holds a
// reference to its window object from construction to the end of Close, and open views are chained
// from gViews.
RuntimeViewWindow* gViews = nullptr;
// The menu taken off by ApplyMenuBarVisible, kept with its window so that it can be put back.
HMENU gRemovedMenu = nullptr;
HWND gRemovedMenuWindow = nullptr;

// f returns false to stop the walk. Callers do so once a handler has closed the window, because
// Close deletes the dictionary and the next node may no longer be read.
template <typename F>
void ForEachControl(WindowObject* w, F f) {
  if (!w->members) return;
  for (NameMapNode* n = w->members->first; n; n = n->nextInOrder) {
    RuntimeObject* o = static_cast<RuntimeObject*>(n->value);
    if (IsControlObject(o) && !f(o)) return;
  }
}

HCURSOR CursorOf(RuntimeObject* mouseCursor) {
  // The cursor handle is read from directly behind the object header.
  return mouseCursor ? *reinterpret_cast<HCURSOR*>(reinterpret_cast<char*>(mouseCursor) + sizeof(RuntimeObject))
                     : nullptr;
}

// A nested loop pass (a modal window opened by a handler) may come here while
// code below the handler still works with the window.
void DeletePane(void* item) { static_cast<RuntimeViewWindow*>(item)->DeleteWhenUnused(); }

Rect16 Offset(Rect16 r, int dl, int dt, int dr, int db) {
  r.left = static_cast<int16_t>(r.left + dl);
  r.top = static_cast<int16_t>(r.top + dt);
  r.right = static_cast<int16_t>(r.right + dr);
  r.bottom = static_cast<int16_t>(r.bottom + db);
  return r;
}
}  // namespace

RuntimeViewWindow::RuntimeViewWindow(RuntimeObject* window, RuntimeObject** variable, int frameKind)
    : WindowPane(AsWindow(window)->title, AsWindow(window)->bounds, frameKind, AsWindow(window)->closeBox != 0,
                 AsWindow(window)->growIcon != 0, AsWindow(window)->zoomIcon != 0),
      window_(window), variable_(variable) {
  // Balanced by the last release in Close.
  RetainObject(window);
  AsWindow(window)->pane = this;
  nextView_ = gViews;
  gViews = this;
}

RuntimeViewWindow::~RuntimeViewWindow() {
  if (!closing_) Close();
}

// Takes over the caller's reference without retaining; Close releases it after the inner panes are
// taken down.
void RuntimeViewWindow::KeepUntilClose(RuntimeObject* control) {
  RuntimeObject** grown = static_cast<RuntimeObject**>(MemAllocate(sizeof(RuntimeObject*) * (keptCount_ + 1), false));
  for (int32_t i = 0; i < keptCount_; ++i) grown[i] = kept_[i];
  MemFree(kept_);
  kept_ = grown;
  kept_[keptCount_++] = control;
}

bool RuntimeViewWindow::MouseDown(int x, int y, int modifiers) {
  if (closing_) return true;
  // Panes are asked before the window's own event. Only a true answer from that event takes the
  // capture, and without it MouseDrag and MouseUp fire nothing.
  if (DispatchMouseDown(x, y, modifiers, Clicks().rightButton)) return true;
  if (closing_) return true;
  Use();
  bool take = FireBoolXY(window_, WindowEvents().mouseDown, x, y);
  Unuse();
  if (take && !closing_) {
    captured_ = true;
    SetCapturePane(this);
  }
  return take;
}

void RuntimeViewWindow::MouseDrag(int x, int y) {
  if (!closing_ && captured_) FireXY(window_, WindowEvents().mouseDrag, x, y);
}

void RuntimeViewWindow::MouseUp(int x, int y) {
  if (!captured_) return;
  captured_ = false;
  if (!closing_) FireXY(window_, WindowEvents().mouseUp, x, y);
}

void RuntimeViewWindow::MouseMove(int x, int y) {
  if (closing_) return;
  WindowObject* w = AsWindow(window_);
  // Exits are fired in a pass of their own, so a control being left hears of it before the next
  // one is entered. mouseInside changes before the event, so a handler that brings on another pass
  // does not get the event twice.
  ForEachControl(w, [&](RuntimeObject* o) {
    ControlObject* c = AsControl(o);
    bool under = c->pane && c->pane->Showing() && c->pane->Contains(x, y);
    if (c->mouseInside && !under) {
      c->mouseInside = 0;
      Fire(o, ControlEvents().mouseExit);
    }
    return !closing_;
  });
  if (closing_) return;
  ForEachControl(w, [&](RuntimeObject* o) {
    ControlObject* c = AsControl(o);
    if (!c->pane || !c->pane->Showing() || !c->pane->Contains(x, y)) return true;
    if (!c->mouseInside) {
      c->mouseInside = 1;
      Fire(o, ControlEvents().mouseEnter);
      if (closing_) return false;
    }
    // A canvas gets coordinates relative to itself: with its bounds at 40,30, a mouse at 55,42
    // arrives as 15,12.
    if (IsCanvasObject(o)) FireXY(o, ControlEvents().mouseMove, x - c->bounds.left, y - c->bounds.top);
    else FireXY(o, ControlEvents().mouseMove, x, y);
    return !closing_;
  });
  if (!closing_) FireXY(window_, WindowEvents().mouseMove, x, y);
}

void RuntimeViewWindow::MouseEntered() {
  if (!closing_) Fire(window_, WindowEvents().mouseEnter);
}

void RuntimeViewWindow::MouseLeft() {
  if (closing_) return;
  ForEachControl(AsWindow(window_), [&](RuntimeObject* o) {
    if (AsControl(o)->mouseInside) {
      AsControl(o)->mouseInside = 0;
      Fire(o, ControlEvents().mouseExit);
    }
    return !closing_;
  });
  if (!closing_) Fire(window_, WindowEvents().mouseExit);
}

void RuntimeViewWindow::ApplyMenuBarVisible() {
  WindowObject* w = AsWindow(window_);
  if (!w->menuBarVisible) {
    ShowTaskbar(false);
    // On a later activation the window has no menu left, so the remembered one is not overwritten.
    if (HMENU m = GetMenu(Handle())) {
      gRemovedMenu = m;
      gRemovedMenuWindow = Handle();
      SetMenu(Handle(), nullptr);
    }
  } else if (gRemovedMenu) {
    if (IsWindow(gRemovedMenuWindow)) SetMenu(gRemovedMenuWindow, gRemovedMenu);
    gRemovedMenu = nullptr;
    gRemovedMenuWindow = nullptr;
    ShowTaskbar(true);
  }
}

bool RuntimeViewWindow::HidesTaskbar() const { return !closing_ && !AsWindow(window_)->menuBarVisible; }

void RuntimeViewWindow::Activate() {
  if (closing_) return;
  ApplyMenuBarVisible();
  Fire(window_, WindowEvents().activate);
  // The event comes before the panes and focus are activated; Deactivate runs the other way round,
  // with its event last.
  if (!closing_) WindowPane::Activate();
}

void RuntimeViewWindow::Deactivate() {
  if (closing_) return;
  WindowPane::Deactivate();
  Fire(window_, WindowEvents().deactivate);
}

bool RuntimeViewWindow::AdjustCursor(int x, int y) {
  if (closing_) return false;
  if (HCURSOR app = CursorOf(ApplicationMouseCursor())) {
    SetCursor(app);
    return true;
  }
  for (Pane* p = LastInner(); p; p = p->Previous()) {
    if (p->Showing() && p->Contains(x, y)) {
      if (p->AdjustCursor(x, y)) return true;
      // Only the last showing pane under the mouse is asked; those behind it are skipped in favour
      // of the window's own cursor.
      break;
    }
  }
  if (HCURSOR own = CursorOf(AsWindow(window_)->mouseCursor)) {
    SetCursor(own);
    return true;
  }
  return false;
}

void RuntimeViewWindow::Paint(HDC dc) {
  if (closing_) return;
  DrawWindowContent(this, dc, nullptr);
}

void RuntimeViewWindow::Moved() {
  if (closing_) return;
  AsWindow(window_)->bounds = Bounds();
  Fire(window_, WindowEvents().moved);
}

void RuntimeViewWindow::Resized() {
  if (closing_) return;
  WindowObject* w = AsWindow(window_);
  Rect16 now = Bounds();
  // Measured against lastBounds before it is overwritten, so each report moves the controls by the
  // latest change only.
  int dh = (now.right - now.left) - (w->lastBounds.right - w->lastBounds.left);
  int dv = (now.bottom - now.top) - (w->lastBounds.bottom - w->lastBounds.top);
  w->lastBounds = now;
  w->bounds = now;
  // The system reports the size a window was made with once, when it is first
  // shown: that is no resize. Every other report runs Resized, also one that
  // changes nothing (a restore to the same size).
  bool madeWith = !sizeReported_ && !dh && !dv;
  sizeReported_ = true;
  if (madeWith) return;
  ForEachControl(w, [&](RuntimeObject* o) {
    ControlObject* c = AsControl(o);
    if (!c->lockRight && !c->lockBottom) return true;
    Rect16 r = c->bounds;
    // Example: the window grows by 50 and a control spans 10 to 110. Locked on both sides it
    // stretches to 10 to 160; locked on the right only it moves to 60 to 160.
    if (c->lockRight) r = Offset(r, c->lockLeft ? 0 : dh, 0, dh, 0);
    if (c->lockBottom) r = Offset(r, 0, c->lockTop ? 0 : dv, 0, dv);
    c->bounds = r;
    if (c->pane) c->pane->SetBounds(r, true);
    return !closing_;
  });
  if (!closing_) Fire(window_, WindowEvents().resized);
}

void RuntimeViewWindow::ReportSizeLimits(SizeLimits* l) {
  WindowObject* w = AsWindow(window_);
  *l = {w->minWidth, w->minHeight, w->maxWidth, w->maxHeight};
}

void RuntimeViewWindow::CloseRequested() { RequestClose(this); }

bool RuntimeViewWindow::WindowKeyDown(int virtualKey, int modifiers) {
  if (closing_) return true;
  char c = static_cast<char>(virtualKey & 0xFF);
  RuntimeString* key = str::make(&c, 1);
  bool handled = FireBoolString(window_, WindowEvents().keyDown, key);
  str::release(key);
  return handled;
}

void RuntimeViewWindow::Close() {
  if (closing_) return;
  // Set first, so that a close handler calling Close again returns at once.
  closing_ = true;
  WindowObject* w = AsWindow(window_);
  if (Pane* f = vx::ui::FocusPane()) {
    if (f->Window() == this) SetFocusPane(nullptr);
  }
  ForEachControl(w, [&](RuntimeObject* o) {
    Fire(o, ControlEvents().close);
    // closing_ is already true here, so the walk ignores it and reaches every control.
    return true;
  });
  Fire(window_, WindowEvents().close);
  if (CapturePane() == this) SetCapturePane(nullptr);
  if (Handle()) ShowWindow(Handle(), SW_HIDE);
  ForgetWindowGraphics(window_);
  // The panes go before the control objects, so that no pane outlives the
  // object it names.
  DestroyPanes();
  if (w->members) {
    NameMap* members = w->members;
    // Detached before the releases, so code run by them finds no half-emptied dictionary.
    w->members = nullptr;
    for (NameMapNode* n = members->first; n; n = n->nextInOrder) {
      RuntimeObject* o = static_cast<RuntimeObject*>(n->value);
      if (IsControlObject(o)) AsControl(o)->pane = nullptr;
      ReleaseObject(o);
    }
    DeleteNameMap(members);
  }
  for (int32_t i = 0; i < keptCount_; ++i) {
    AsControl(kept_[i])->pane = nullptr;
    ReleaseObject(kept_[i]);
  }
  MemFree(kept_);
  kept_ = nullptr;
  keptCount_ = 0;
  RemoveFromLists();
  for (RuntimeViewWindow** p = &gViews; *p; p = &(*p)->nextView_) {
    if (*p == this) {
      *p = nextView_;
      break;
    }
  }
  // The variable may have been given another window since; only if it still names this one is it
  // cleared and its reference released.
  if (variable_ && *variable_ == window_) {
    *variable_ = nullptr;
    ReleaseObject(window_);
  }
  w->pane = nullptr;
  RuntimeObject* window = window_;
  // Not deleted directly, because code further up the stack may still be running in this object.
  ScheduleDisposal(this, DeletePane);
  ReleaseObject(window);
}

WindowLayerHooks& WindowHooks() {
  static WindowLayerHooks hooks = {};
  return hooks;
}

RuntimeViewWindow* FirstViewWindow() { return gViews; }

int32_t OpenViewWindowCount() {
  int32_t n = 0;
  for (RuntimeViewWindow* v = gViews; v; v = v->NextView()) ++n;
  return n;
}

RuntimeViewWindow* ViewOf(RuntimeObject* window) {
  if (!IsWindowObject(window)) return nullptr;
  return static_cast<RuntimeViewWindow*>(AsWindow(window)->pane);
}

bool RequestClose(RuntimeViewWindow* v) {
  if (!v || v->Closing()) return true;
  RuntimeObject* window = v->WindowObjectRef();
  // Held across the event and the close, since Close gives up the pane's own reference.
  RetainObject(window);
  bool keep = FireBool(window, WindowEvents().cancelClose);
  // The object's pane is compared first: a handler that closed the window has left it null, and v
  // is then not read. The result is true in that case too, unless the handler asked to cancel.
  if (!keep && AsWindow(window)->pane == v && !v->Closing()) v->Close();
  ReleaseObject(window);
  return !keep;
}

}  // namespace ui
}  // namespace vx
