// A window's drawing: Paint with the Backdrop and the Paint event, the
// window's own Graphics (a drawing target over the window pane), and
// formDrawInto.
#include "ui/windows/window_drawing.h"

#include "graphics/port/graphics_object.h"
#include "runtime/objects/objects.h"
#include "ui/dispatch/fire.h"
#include "ui/panes/pane_state.h"
#include "ui/windows/view_window.h"
#include "ui/windows/window_classes.h"
#include "ui/windows/window_hooks.h"

namespace vx {
namespace ui {

namespace {
SIZE ClientSize(HWND h) {
  RECT r = {0, 0, 0, 0};
  if (h) GetClientRect(h, &r);
  return SIZE{r.right, r.bottom};
}

// The target behind a window's Graphics: the client area of its pane. While
// the window paints it lends the paint context (clipped to what needs
// drawing); otherwise a context of the window, given back when the port lets
// go of it.
class WindowTarget : public DrawingTarget {
 public:
  explicit WindowTarget(WindowPane* pane) : pane_(pane) {}
  vx::Rect16 Bounds() override {
    SIZE s = ClientSize(pane_->Handle());
    return RectFromExtent(0, 0, s.cx, s.cy);
  }
  int32_t Width() override { return ClientSize(pane_->Handle()).cx; }
  int32_t Height() override { return ClientSize(pane_->Handle()).cy; }
  HDC LendDC(uintptr_t* releaseToken) override {
    *releaseToken = 0;
    if (HDC painting = pane_->PaintDC()) return painting;
    if (!pane_->Handle()) return nullptr;
    *releaseToken = 1;
    return GetDC(pane_->Handle());
  }
  void ReturnDC(HDC dc, uintptr_t releaseToken) override {
    if (releaseToken == 1 && pane_->Handle()) ReleaseDC(pane_->Handle(), dc);
  }

 private:
  WindowPane* pane_;
};

bool IsStandardControl(HWND h) {
  char name[16] = {};
  GetClassNameA(h, name, sizeof name);
  return lstrcmpiA(name, kPaneClassName) != 0 && lstrcmpiA(name, kWindowClassName) != 0;
}

// A standard control prints itself into a context of its own at its own
// origin (some controls clip to their client rectangle in device units, which
// a moved viewport would defeat), before the target's context is taken: the
// control's messages release the current port.
class PrintedControl {
 public:
  explicit PrintedControl(Pane* p) : width_(p->Width()), height_(p->Height()) {
    if (width_ <= 0 || height_ <= 0) return;
    HDC screen = GetDC(nullptr);
    memory_ = CreateCompatibleDC(screen);
    bitmap_ = CreateCompatibleBitmap(screen, width_, height_);
    ReleaseDC(nullptr, screen);
    if (!memory_ || !bitmap_) return;
    old_ = SelectObject(memory_, bitmap_);
    SendMessageA(p->Handle(), WM_PRINT, reinterpret_cast<WPARAM>(memory_),
                 PRF_CLIENT | PRF_NONCLIENT | PRF_ERASEBKGND | PRF_CHILDREN);
  }
  ~PrintedControl() {
    if (old_) SelectObject(memory_, old_);
    if (bitmap_) DeleteObject(bitmap_);
    if (memory_) DeleteDC(memory_);
  }
  PrintedControl(const PrintedControl&) = delete;
  PrintedControl& operator=(const PrintedControl&) = delete;
  void CopyTo(HDC dc, int x, int y) const {
    if (old_) BitBlt(dc, x, y, width_, height_, memory_, 0, 0, SRCCOPY);
  }

 private:
  int32_t width_, height_;
  HDC memory_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
};

// What a window paints itself: the panes of its list without a window of
// their own, in list order (later ones on top); dc draws in window
// coordinates. The other panes paint themselves.
void DrawWindowlessPanes(Pane* first, HDC dc) {
  for (Pane* p = first; p; p = p->Next()) {
    if (p->Showing() && !p->Handle()) p->Draw(dc);
  }
}

// The port's device context with the window's top-left corner moved to
// origin, put back afterwards. A pane's drawing may hand a message to a
// control, and every message releases the current port: each pane therefore
// takes the context afresh.
class ShiftedContext {
 public:
  ShiftedContext(GraphicsPort* port, POINT origin) : dc_(BeginDrawing(port)) {
    if (!dc_) return;
    OffsetViewportOrgEx(dc_, origin.x, origin.y, &was_);
    align_ = SetTextAlign(dc_, TA_BASELINE);
  }
  ~ShiftedContext() {
    // A context the target has taken back in the meantime is left alone.
    DWORD kind = dc_ ? GetObjectType(dc_) : 0;
    if (kind != OBJ_DC && kind != OBJ_MEMDC) return;
    SetTextAlign(dc_, align_);
    SetViewportOrgEx(dc_, was_.x, was_.y, nullptr);
  }
  ShiftedContext(const ShiftedContext&) = delete;
  ShiftedContext& operator=(const ShiftedContext&) = delete;
  HDC dc() const { return dc_; }

 private:
  HDC dc_;
  POINT was_ = {0, 0};
  UINT align_ = 0;
};

// A copy of the window draws every pane with what it holds inside, in list
// order; standard controls print themselves.
void CopyPanesOf(Pane* first, GraphicsPort* port, POINT origin) {
  for (Pane* p = first; p; p = p->Next()) {
    if (!p->Showing()) continue;
    if (p->Handle() && IsStandardControl(p->Handle())) {
      PrintedControl printed(p);
      ShiftedContext c(port, origin);
      if (!c.dc()) return;
      printed.CopyTo(c.dc(), p->Bounds().left, p->Bounds().top);
    } else {
      ShiftedContext c(port, origin);
      if (!c.dc()) return;
      p->Draw(c.dc());
    }
    if (p->FirstInner()) CopyPanesOf(p->FirstInner(), port, origin);
  }
}

void FirePaint(RuntimeViewWindow* view, HDC dc, RuntimeObject* g) {
  RuntimeObject* window = view->WindowObjectRef();
  if (!HasHandler(window, WindowEvents().paint)) return;
  if (g) {
    FireObject(window, WindowEvents().paint, g);
    return;
  }
  SIZE s = ClientSize(view->Handle());
  RuntimeObject* own = NewGraphicsForDC(dc, s.cx, s.cy);
  FireObject(window, WindowEvents().paint, own);
  // The paint context ends with the paint: a handler that kept g must not
  // draw through it afterwards into whatever reuses the handle.
  DetachPortTarget(PortOf(own));
  ReleaseObject(own);
}
}  // namespace

void DrawWindowContent(RuntimeViewWindow* view, HDC dc, RuntimeObject* g) {
  WindowObject* w = AsWindow(view->WindowObjectRef());
  if (w->backdrop && WindowHooks().drawBackdrop) WindowHooks().drawBackdrop(view, dc, w->backdrop);
  FirePaint(view, dc, g);
  if (view->Closing()) return;
  DrawWindowlessPanes(view->FirstInner(), dc);
}

void ForgetWindowGraphics(RuntimeObject* window) {
  WindowObject* w = AsWindow(window);
  if (!w->graphics) return;
  DetachPortTarget(PortOf(w->graphics));
  RuntimeObject* g = w->graphics;
  w->graphics = nullptr;
  ReleaseObject(g);
}

}  // namespace ui
}  // namespace vx

using namespace vx;
using namespace vx::ui;

extern "C" {

RuntimeObject* windowGraphicsGetter(RuntimeObject* window, int32_t) {
  if (!IsWindowObject(window)) return nullptr;
  WindowObject* w = AsWindow(window);
  if (!w->pane || !w->pane->Handle()) return nullptr;
  if (!w->graphics) w->graphics = NewGraphics(new WindowTarget(w->pane), true);
  RetainObject(w->graphics);
  return w->graphics;
}

// The window's own drawing goes through the port's device context with the
// viewport moved to (x, y) plus the port's offset; its Paint gets g itself
// with the drawing origin shifted the same way, so the handler's coordinates
// stay those of the window.
void formDrawInto(RuntimeObject* window, RuntimeObject* g, int32_t x, int32_t y) {
  GraphicsPort* port = PortOf(g);
  if (!IsWindowObject(window) || !port || !port->target) return;
  RuntimeViewWindow* view = ViewOf(window);
  if (!view || !view->Handle() || view->Closing()) return;
  WindowObject* w = AsWindow(window);
  SIZE s = ClientSize(view->Handle());
  PortOffset at = OffsetOf(port);
  POINT origin = {int32_t(uint32_t(at.dx) + uint32_t(x)), int32_t(uint32_t(at.dy) + uint32_t(y))};

  {
    ShiftedContext c(port, origin);
    if (HDC dc = c.dc()) {
      RECT client = {0, 0, s.cx, s.cy};
      HBRUSH b = CreateSolidBrush(view->HasBackColour() ? view->BackColour() : GetSysColor(COLOR_BTNFACE));
      FillRect(dc, &client, b);
      DeleteObject(b);
      if (w->backdrop && WindowHooks().drawBackdrop) WindowHooks().drawBackdrop(view, dc, w->backdrop);
    }
  }

  int32_t oldX = port->originX, oldY = port->originY;
  SetPortOrigin(port, int32_t(uint32_t(oldX) - uint32_t(x)), int32_t(uint32_t(oldY) - uint32_t(y)));
  FirePaint(view, nullptr, g);
  SetPortOrigin(port, oldX, oldY);
  // The handler may have closed the window, or g may have lost its target.
  if (ViewOf(window) != view || view->Closing() || !port->target) return;
  CopyPanesOf(view->FirstInner(), port, origin);
}

}
