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
// a moved viewport would defeat); the picture is then copied into place.
void PrintControl(Pane* p, HDC dc) {
  int32_t w = p->Width(), h = p->Height();
  if (w <= 0 || h <= 0) return;
  HDC memory = CreateCompatibleDC(dc);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, w, h);
  if (memory && bitmap) {
    HGDIOBJ old = SelectObject(memory, bitmap);
    SendMessageA(p->Handle(), WM_PRINT, reinterpret_cast<WPARAM>(memory),
                 PRF_CLIENT | PRF_NONCLIENT | PRF_ERASEBKGND | PRF_CHILDREN);
    BitBlt(dc, p->Bounds().left, p->Bounds().top, w, h, memory, 0, 0, SRCCOPY);
    SelectObject(memory, old);
  }
  if (bitmap) DeleteObject(bitmap);
  if (memory) DeleteDC(memory);
}

// The panes of a list, in list order (later ones on top); dc draws in window
// coordinates. A paint draws only the panes without a window of their own
// (the others paint themselves); a copy (printControls) draws every pane with
// what it holds inside, the standard controls printing themselves.
void DrawPanesOf(Pane* first, HDC dc, bool printControls) {
  for (Pane* p = first; p; p = p->Next()) {
    if (!p->Showing()) continue;
    if (!p->Handle()) {
      p->Draw(dc);
    } else if (printControls && IsStandardControl(p->Handle())) {
      PrintControl(p, dc);
    } else if (printControls) {
      p->Draw(dc);
    }
    if (printControls && p->FirstInner()) DrawPanesOf(p->FirstInner(), dc, printControls);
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
  DrawPanesOf(view->FirstInner(), dc, false);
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

  if (HDC dc = BeginDrawing(port)) {
    POINT was;
    OffsetViewportOrgEx(dc, origin.x, origin.y, &was);
    RECT client = {0, 0, s.cx, s.cy};
    HBRUSH b = CreateSolidBrush(view->HasBackColour() ? view->BackColour() : GetSysColor(COLOR_BTNFACE));
    FillRect(dc, &client, b);
    DeleteObject(b);
    if (w->backdrop && WindowHooks().drawBackdrop) WindowHooks().drawBackdrop(view, dc, w->backdrop);
    SetViewportOrgEx(dc, was.x, was.y, nullptr);
  }

  int32_t oldX = port->originX, oldY = port->originY;
  SetPortOrigin(port, int32_t(uint32_t(oldX) - uint32_t(x)), int32_t(uint32_t(oldY) - uint32_t(y)));
  FirePaint(view, nullptr, g);
  SetPortOrigin(port, oldX, oldY);
  // The handler may have closed the window, or g may have lost its target.
  if (ViewOf(window) != view || view->Closing() || !port->target) return;

  if (HDC dc = BeginDrawing(port)) {
    POINT was;
    OffsetViewportOrgEx(dc, origin.x, origin.y, &was);
    UINT align = SetTextAlign(dc, TA_BASELINE);
    DrawPanesOf(view->FirstInner(), dc, true);
    SetTextAlign(dc, align);
    SetViewportOrgEx(dc, was.x, was.y, nullptr);
  }
}

}
