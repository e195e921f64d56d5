// The product's millisecond clock.
#include <windows.h>

#include "values/numbers/numbers.h"

uint32_t vx::num::PlatformMillisecondTicks() { return GetTickCount(); }
