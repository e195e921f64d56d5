// The order in which getVolume numbers the drives: C: to Z: first, in letter
// order, then A: and B: (so the first volume is C: whenever it exists).
#pragma once
#include <cstdint>

namespace vx {

// The letter (0 for A:) of the index-th drive set in the logical-drive mask,
// or -1 when there is no such drive.
inline int VolumeLetterAt(uint32_t mask, int32_t index) {
  if (index < 0) return -1;
  for (int k = 0; k < 26; ++k) {
    int letter = (k + 2) % 26;
    if ((mask & (1u << letter)) && index-- == 0) return letter;
  }
  return -1;
}

}  // namespace vx
