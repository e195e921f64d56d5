// rnd, the minimal standard generator, and the two clocks.
#include "values/numbers/numbers.h"

namespace {
// The one process-wide seed; 0 until the first rnd.
int32_t gSeed = 0;
}  // namespace

namespace vx {
namespace num {
void SetRandomSeedForTesting(int32_t seed) { gSeed = seed; }
}  // namespace num
}  // namespace vx

extern "C" {

// seed = 16807 * seed mod (2^31 - 1) by Schrage's decomposition; the result is
// the low 20 bits over 2^20, so never 1.
double rnd() {
  if (gSeed == 0) {
    gSeed = static_cast<int32_t>(vx::num::PlatformMillisecondTicks() & 0x7FFFFFFF);
    if (gSeed == 0) gSeed = 1;
  }
  const int32_t q = 127773, r = 2836;
  int32_t next = 16807 * (gSeed % q) - r * (gSeed / q);
  if (next <= 0) next += 2147483647;
  gSeed = next;
  return static_cast<double>(gSeed & 0xFFFFF) / 1048576.0;
}

// Units of 16 milliseconds.
int32_t RuntimeTicks() { return static_cast<int32_t>(vx::num::PlatformMillisecondTicks() >> 4); }

double RuntimeMicroseconds() { return static_cast<double>(vx::num::PlatformMillisecondTicks()) * 1000.0; }

}  // extern "C"
