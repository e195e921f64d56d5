// Scroll bars over the standard control; scroll codes move by the steps.
#include "ui/controls/range/range_panes.h"
#include "ui/controls/rules/scroll_steps.h"

namespace vx {
namespace ui {

ScrollBarPane::ScrollBarPane(WindowPane* window, int32_t tabPanelIndex, const Rect16& bounds, ControlRelay* relay,
                             Pane* container)
    : RangePane(window, tabPanelIndex, bounds, (bounds.right - bounds.left) > (bounds.bottom - bounds.top) ? SBS_HORZ
                                                                                                          : SBS_VERT,
                "SCROLLBAR", relay, container) {
  lastReported_ = Value();
}

int32_t ScrollBarPane::Minimum() const {
  INT lo = 0, hi = 0;
  if (Handle()) GetScrollRange(Handle(), SB_CTL, &lo, &hi);
  return lo;
}
int32_t ScrollBarPane::Maximum() const {
  INT lo = 0, hi = 0;
  if (Handle()) GetScrollRange(Handle(), SB_CTL, &lo, &hi);
  return hi;
}
// A change is drawn with the next paint, not at once: a bar made from a
// description gets its three design values in a row.
void ScrollBarPane::Redraw() {
  if (redraw_) InvalidateRect(Handle(), nullptr, TRUE);
}

int32_t ScrollBarPane::Value() const { return Handle() ? GetScrollPos(Handle(), SB_CTL) : 0; }

void ScrollBarPane::SetMinimum(int32_t v) {
  if (Handle()) {
    SetScrollRange(Handle(), SB_CTL, v, Maximum(), FALSE);
    Redraw();
  }
  Report();
}

void ScrollBarPane::SetMaximum(int32_t v) {
  if (Handle()) {
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE;
    info.nMin = Minimum();
    info.nMax = v;
    SetScrollInfo(Handle(), SB_CTL, &info, FALSE);
    EnableWindow(Handle(), info.nMin < v && Enabled());
    Redraw();
  }
  Report();
}

void ScrollBarPane::SetValue(int32_t v) {
  if (Handle()) {
    SetScrollPos(Handle(), SB_CTL, v, FALSE);
    Redraw();
  }
  Report();
}

bool ScrollBarPane::Scrolled(int code) {
  if (!Handle()) return false;
  SCROLLINFO info = {};
  info.cbSize = sizeof info;
  // The thumb position is asked of the control because the scroll message carries only 16 bits of
  // it.
  info.fMask = SIF_TRACKPOS;
  GetScrollInfo(Handle(), SB_CTL, &info);
  ScrollState s{Minimum(), Maximum(), Value(), lineStep, pageStep, liveScroll};
  int32_t target = 0;
  if (ScrollTarget(s, code, info.nTrackPos, &target) && target != s.position) SetValue(target);
  return true;
}

}  // namespace ui
}  // namespace vx
