// Sliders over the trackbar control.
#include "ui/controls/range/range_panes.h"

#include <commctrl.h>

namespace vx {
namespace ui {

namespace {
// Only a strictly wider rectangle is horizontal: 100 by 20 gives TBS_NOTICKS alone, while a square
// 20 by 20 gets TBS_VERT as well.
DWORD SliderStyle(const Rect16& b) {
  return (b.right - b.left) > (b.bottom - b.top) ? TBS_NOTICKS : TBS_VERT | TBS_NOTICKS;
}
}  // namespace

RangePane::RangePane(WindowPane* window, int32_t tabPanelIndex, const Rect16& bounds, DWORD style,
                     const char* className, ControlRelay* relay, Pane* container)
    : NativeControlPane(window, tabPanelIndex, bounds, style, className, "", container), relay_(relay) {}

// Works on the value the control really holds: with a range of 0 to 10, setting 15 reads back and
// reports 10. The new value is stored before the relay is called, so a handler that sets the same
// value again causes no second report.
void RangePane::Report() {
  int32_t v = Value();
  if (v == lastReported_) return;
  lastReported_ = v;
  if (relay_) relay_->ValueChanged(v);
}

SliderPane::SliderPane(WindowPane* window, int32_t tabPanelIndex, const Rect16& bounds, ControlRelay* relay)
    : RangePane(window, tabPanelIndex, bounds, SliderStyle(bounds), (EnsureCommonControls(), TRACKBAR_CLASSA),
                relay) {
  // Value() is pure virtual while RangePane is being constructed, so the starting value can only
  // be read here.
  lastReported_ = Value();
}

int32_t SliderPane::Minimum() const { return Handle() ? int32_t(SendMessageA(Handle(), TBM_GETRANGEMIN, 0, 0)) : 0; }
int32_t SliderPane::Maximum() const { return Handle() ? int32_t(SendMessageA(Handle(), TBM_GETRANGEMAX, 0, 0)) : 0; }
int32_t SliderPane::Value() const { return Handle() ? int32_t(SendMessageA(Handle(), TBM_GETPOS, 0, 0)) : 0; }

void SliderPane::SetMinimum(int32_t v) {
  if (Handle()) SendMessageA(Handle(), TBM_SETRANGEMIN, TRUE, v);
  Report();
}
void SliderPane::SetMaximum(int32_t v) {
  if (Handle()) SendMessageA(Handle(), TBM_SETRANGEMAX, TRUE, v);
  Report();
}
void SliderPane::SetValue(int32_t v) {
  if (Handle()) SendMessageA(Handle(), TBM_SETPOS, TRUE, v);
  Report();
}

// The trackbar has already moved its thumb, so the code only decides whether to read the value now
// or leave it for a later code.
bool SliderPane::Scrolled(int code) {
  if (code == TB_THUMBTRACK && !liveScroll) return true;
  Report();
  return true;
}

}  // namespace ui
}  // namespace vx
