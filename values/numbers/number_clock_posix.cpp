// The host build's millisecond clock: milliseconds since boot, wrapping at 2^32
// as the Windows tick count does.
#include <time.h>

#include "values/numbers/numbers.h"

uint32_t vx::num::PlatformMillisecondTicks() {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<uint32_t>(static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u);
}
