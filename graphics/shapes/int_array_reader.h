// Read-only access to a language Integer array for the drawing routines that
// take one (polygons). It never raises and never reads past stored elements:
// an element that was never written reads as 0.
#pragma once
#include <cstdint>

namespace vx {

struct IntArrayView {
  const int32_t* stored;  // the elements held so far (nil when none)
  int32_t storedCount;    // how many of them lie within the bound
  int32_t upperBound;     // the array's last index; -1 when empty
};

// False for a nil array, one with other than one dimension, or one whose
// elements are not 32-bit words; the view is then empty.
bool ViewIntArray(const void* array, IntArrayView* view);

}  // namespace vx
