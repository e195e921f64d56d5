// Where a scroll bar's scroll code takes its position: line and page steps,
// the thumb, top and bottom, clamped to the range.
#pragma once
#include <cstdint>

namespace vx {
namespace ui {

struct ScrollState {
  int32_t minimum, maximum, position, lineStep, pageStep;
  bool liveScroll;
};

// The new position for the code (SB_LINEUP ... SB_BOTTOM); false when the code
// leaves the position alone (SB_ENDSCROLL, a thumb track without live scroll).
bool ScrollTarget(const ScrollState& s, int code, int32_t trackPosition, int32_t* position);

}  // namespace ui
}  // namespace vx
