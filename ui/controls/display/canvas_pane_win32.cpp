// Canvases: Paint gets a new Graphics drawing into the canvas; the kept
// Graphics draws into the canvas's own window outside Paint.
#include "ui/controls/display/display_panes.h"

#include "graphics/port/graphics_object.h"
#include "runtime/objects/objects.h"
#include "ui/panes/pane_state.h"

namespace vx {
namespace ui {

namespace {
// The canvas's window as a drawing target for the kept Graphics.
class CanvasTarget : public DrawingTarget {
 public:
  explicit CanvasTarget(CanvasPane* pane) : pane_(pane) {}
  vx::Rect16 Bounds() override { return RectFromExtent(0, 0, Width(), Height()); }
  int32_t Width() override { return pane_->Width(); }
  int32_t Height() override { return pane_->Height(); }
  HDC LendDC(uintptr_t* token) override {
    *token = 0;
    return pane_->Handle() ? GetDC(pane_->Handle()) : nullptr;
  }
  void ReturnDC(HDC dc, uintptr_t) override {
    if (dc) ReleaseDC(pane_->Handle(), dc);
  }

 private:
  CanvasPane* pane_;
};
}  // namespace

CanvasPane::CanvasPane(WindowPane* window, int32_t tabPanelIndex, const Rect16& bounds, bool hasPaint,
                       ControlRelay* relay)
    : CustomPane(window, tabPanelIndex, bounds), relay_(relay) {
  if (!hasPaint && Handle()) {
    SetWindowLongA(Handle(), GWL_EXSTYLE, GetWindowLongA(Handle(), GWL_EXSTYLE) | WS_EX_TRANSPARENT);
  }
}

CanvasPane::~CanvasPane() {
  if (graphics_) {
    DetachPortTarget(PortOf(graphics_));
    ReleaseObject(graphics_);
  }
}

void CanvasPane::Draw(HDC dc) {
  if (drawBackdrop) drawBackdrop(this, dc);
  if (!relay_) return;
  RuntimeObject* g = NewGraphicsForDC(dc, Width(), Height(), Bounds().left, Bounds().top);
  if (!g) return;
  relay_->Paint(g);
  ReleaseDrawing();
  // The paint context ends with the paint: a Graphics the handler kept draws
  // nowhere afterwards.
  DetachPortTarget(PortOf(g));
  ReleaseObject(g);
}

bool CanvasPane::MouseDown(int x, int y, int modifiers) {
  // Controls inside the canvas are offered the click first.
  if (CustomPane::MouseDown(x, y, modifiers)) return true;
  if (!Enabled() || !relay_) return false;
  if (!relay_->MouseDown(x - Bounds().left, y - Bounds().top)) return false;
  // A handler that closed the window took the canvas with it: no capture.
  if (!Window()->Closing()) SetCapturePane(this);
  return true;
}

void CanvasPane::MouseDrag(int x, int y) {
  if (relay_) relay_->MouseDrag(x - Bounds().left, y - Bounds().top);
}

void CanvasPane::MouseUp(int x, int y) {
  if (relay_) relay_->MouseUp(x - Bounds().left, y - Bounds().top);
}

RuntimeObject* CanvasPane::Graphics() {
  if (!graphics_) graphics_ = NewGraphics(new CanvasTarget(this), true);
  if (graphics_) RetainObject(graphics_);
  return graphics_;
}

}  // namespace ui
}  // namespace vx
