// Progress bars: the standard control over the full 32-bit range, and the
// moving block laid over it while the maximum is 0 or less.
#include "ui/controls/display/display_panes.h"

#include <commctrl.h>

namespace vx {
namespace ui {

ProgressBarPane::ProgressBarPane(WindowPane* window, int32_t tabPanelIndex, const Rect16& bounds, int32_t value,
                                 int32_t maximum)
    : NativeControlPane(window, tabPanelIndex, bounds, 0, (EnsureCommonControls(), PROGRESS_CLASSA), "") {
  SetMaximum(maximum);
  SetValue(value);
}

ProgressBarPane::~ProgressBarPane() {
  delete overlay_;  // clears overlay_
}

void ProgressBarPane::SetMaximum(int32_t maximum) {
  // PBM_SETRANGE carries 16-bit limits: a maximum of 70,000 would become 4,464.
  if (Handle()) SendMessageA(Handle(), PBM_SETRANGE32, 0, maximum > 0 ? maximum : 0);
  if (maximum <= 0 && !overlay_) {
    overlay_ = new ProgressOverlayPane(this);
  } else if (maximum > 0 && overlay_) {
    delete overlay_;  // clears overlay_
  }
}

void ProgressBarPane::SetValue(int32_t value) {
  if (Handle()) SendMessageA(Handle(), PBM_SETPOS, value, 0);
}

int32_t ProgressBarPane::Value() const {
  return Handle() ? static_cast<int32_t>(SendMessageA(Handle(), PBM_GETPOS, 0, 0)) : 0;
}

ProgressOverlayPane::ProgressOverlayPane(ProgressBarPane* bar)
    : CustomPane(bar->Window(), -1, bar->Bounds(), 0, bar), bar_(bar) {
  period = 1;  // idle time units of 16 ms
  RegisterIdleTask(this);
}

ProgressOverlayPane::~ProgressOverlayPane() {
  UnregisterIdleTask(this);
  if (bar_->overlay_ == this) bar_->overlay_ = nullptr;
}

void ProgressOverlayPane::Run() {
  int32_t travel = Width() / 8;
  if (travel < 1) travel = 1;
  position_ += step_;
  if (position_ >= travel) {
    position_ = travel;
    step_ = -1;
  } else if (position_ <= 0) {
    position_ = 0;
    step_ = 1;
  }
  if (Handle()) InvalidateRect(Handle(), nullptr, TRUE);
}

void ProgressOverlayPane::Draw(HDC dc) {
  const Rect16& b = Bounds();
  RECT all = {b.left, b.top, b.right, b.bottom};
  FillRect(dc, &all, GetSysColorBrush(COLOR_BTNFACE));
  // A sunken border: shadow at top and left, highlight at bottom and right.
  HPEN shadow = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
  HPEN light = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
  HGDIOBJ old = SelectObject(dc, shadow);
  MoveToEx(dc, b.left, b.bottom - 1, nullptr);
  LineTo(dc, b.left, b.top);
  LineTo(dc, b.right - 1, b.top);
  SelectObject(dc, light);
  LineTo(dc, b.right - 1, b.bottom - 1);
  LineTo(dc, b.left, b.bottom - 1);
  SelectObject(dc, old);
  DeleteObject(shadow);
  DeleteObject(light);
  // The block: an eighth of the width at one of eight positions across it.
  int32_t inner = Width() - 2;
  int32_t block = inner / 8 > 0 ? inner / 8 : 1;
  int32_t travel = Width() / 8 > 0 ? Width() / 8 : 1;
  int32_t left = b.left + 1 + (inner - block) * position_ / travel;
  RECT r = {left, b.top + 1, left + block, b.bottom - 1};
  FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
}

}  // namespace ui
}  // namespace vx
