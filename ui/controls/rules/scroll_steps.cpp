// The scroll code rule of scroll bars.
#include "ui/controls/rules/scroll_steps.h"

namespace vx {
namespace ui {

namespace {
// The scroll codes of WM_HSCROLL and WM_VSCROLL.
enum : int { kLineUp = 0, kLineDown = 1, kPageUp = 2, kPageDown = 3, kThumbPosition = 4, kThumbTrack = 5,
             kTop = 6, kBottom = 7 };
}

bool ScrollTarget(const ScrollState& s, int code, int32_t trackPosition, int32_t* position) {
  // Computed in 64 bits, so a step from near the end of the 32-bit range cannot overflow before it
  // is clamped.
  int64_t p = s.position;
  switch (code) {
    case kLineUp: p -= s.lineStep; break;
    case kLineDown: p += s.lineStep; break;
    case kPageUp: p -= s.pageStep; break;
    case kPageDown: p += s.pageStep; break;
    case kThumbPosition: p = trackPosition; break;
    case kThumbTrack:
      // Returning false leaves *position unwritten, so callers must test the result first.
      if (!s.liveScroll) return false;
      p = trackPosition;
      break;
    case kTop: p = s.minimum; break;
    case kBottom: p = s.maximum; break;
    default: return false;
  }
  // The limits are sorted, so a range of 100 to 0 clamps like 0 to 100. From 95, a page step of 10
  // gives 105 and ends at 100.
  int64_t lo = s.minimum < s.maximum ? s.minimum : s.maximum;
  int64_t hi = s.minimum < s.maximum ? s.maximum : s.minimum;
  if (p < lo) p = lo;
  if (p > hi) p = hi;
  *position = static_cast<int32_t>(p);
  return true;
}

}  // namespace ui
}  // namespace vx
