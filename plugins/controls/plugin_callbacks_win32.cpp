// The routines plug-in controls call while they run: their bounds, window,
// visibility, drawing and invalidation.
#include <windows.h>

#include <cstring>

#include "graphics/port/drawing_target.h"
#include "graphics/port/graphics_object.h"
#include "graphics/port/graphics_port.h"
#include "graphics/text/font_names.h"
#include "runtime/objects/objects.h"
#include "runtime/startup/startup_settings.h"
#include "ui/panes/pane.h"
#include "ui/windows/window_object.h"

extern "C" void ControlVisibleSetter(RuntimeObject* self, int32_t parameter, uint32_t value);

namespace vx {
namespace plugins {

namespace {

ui::Pane* PaneOf(RuntimeObject* control) { return control ? ui::AsControl(control)->pane : nullptr; }

// The pane's own window as a drawing target, for a Graphics a plug-in keeps.
class PaneTarget : public DrawingTarget {
 public:
  explicit PaneTarget(HWND hwnd) : hwnd_(hwnd) {}
  Rect16 Bounds() override {
    RECT r{};
    if (IsWindow(hwnd_)) GetClientRect(hwnd_, &r);
    return Rect16{0, 0, int16_t(r.bottom), int16_t(r.right)};
  }
  int32_t Width() override { return Bounds().right; }
  int32_t Height() override { return Bounds().bottom; }
  HDC LendDC(uintptr_t* token) override {
    *token = 0;
    return IsWindow(hwnd_) ? GetDC(hwnd_) : nullptr;
  }
  void ReturnDC(HDC dc, uintptr_t) override {
    if (dc) ReleaseDC(hwnd_, dc);
  }

 private:
  HWND hwnd_;
};

}  // namespace

}  // namespace plugins
}  // namespace vx

using namespace vx;
using namespace vx::plugins;

extern "C" {

void* VOXAGraphicsDC(RuntimeObject* graphics) {
  GraphicsPort* port = PortOf(graphics);
  return port ? BeginDrawing(port) : nullptr;
}

RuntimeObject* VOXAGetControlGraphics(RuntimeObject* control) {
  ui::Pane* p = PaneOf(control);
  if (!p || !p->Handle()) return nullptr;
  return NewGraphics(new PaneTarget(p->Handle()), true);
}

void GetControlBounds(RuntimeObject* control, void* rectangle) {
  if (!control || !rectangle) return;
  // Top, left, bottom, right: four signed 16-bit numbers.
  std::memcpy(rectangle, &ui::AsControl(control)->bounds, 8);
}

void PluginGetControlBounds(RuntimeObject* control, void* rectangle) { GetControlBounds(control, rectangle); }

uint32_t GetControlVisible(RuntimeObject* control) { return control && ui::AsControl(control)->visible ? 1 : 0; }

void SetControlVisible(RuntimeObject* control, uint32_t visible) { ControlVisibleSetter(control, 0, visible & 0xFF); }

void VOXAInvalidateControl(RuntimeObject* control) {
  if (ui::Pane* p = PaneOf(control)) p->Invalidate();
}

void VOXAInvalidateControlRect(RuntimeObject* control, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  ui::Pane* p = PaneOf(control);
  if (!p || !p->Handle()) return;
  RECT r = {left, top, right, bottom};
  InvalidateRect(p->Handle(), &r, TRUE);
}

uint32_t VOXAGetWin32Charset() { return CharacterSetForScript(ApplicationScriptCode()); }

// White, unless the control's window has a background colour of its own:
// of the framework's panes only windows carry one, so the panes that enclose
// the control supply none.
void VOXASetSpecialBackground(RuntimeObject* control, void* color) {
  if (!color) return;
  uint32_t rgb = 0xFFFFFF;
  ui::WindowPane* w = control ? ui::AsControl(control)->windowPane : nullptr;
  if (w && w->HasBackColour()) {
    COLORREF c = w->BackColour();
    rgb = uint32_t(GetRValue(c)) << 16 | uint32_t(GetGValue(c)) << 8 | GetBValue(c);
  }
  std::memcpy(color, &rgb, 4);
}

RuntimeObject* getControlWindow(RuntimeObject* control) {
  RuntimeObject* w = control ? ui::AsControl(control)->windowObject : nullptr;
  RetainObject(w);
  return w;
}

void* GetControlHWND(RuntimeObject* control) {
  ui::Pane* p = PaneOf(control);
  return p ? p->Handle() : nullptr;
}

}  // extern "C"
