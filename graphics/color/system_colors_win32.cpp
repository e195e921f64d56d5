// Each interface colour is one Windows system colour, converted from the
// device's byte order.
#include "graphics/color/system_colors.h"

#include <windows.h>

#include "graphics/color/color.h"

namespace {
// A COLORREF keeps red in its low byte, so returning it unconverted would exchange red and blue:
// 0x00D47800 has to become 0x000078D4.
uint32_t SystemColor(int index) { return vx::ColorFromDevice(GetSysColor(index)); }
}  // namespace

extern "C" {
uint32_t getFrameColor() { return SystemColor(COLOR_WINDOWFRAME); }
uint32_t getFillColor() { return SystemColor(COLOR_WINDOW); }
uint32_t getTextColor() { return SystemColor(COLOR_WINDOWTEXT); }
uint32_t getHilightColor() { return SystemColor(COLOR_HIGHLIGHT); }
// The bevels take the 3DHIGHLIGHT and 3DSHADOW pair, the tinges below the 3DLIGHT and 3DDKSHADOW
// pair.
uint32_t getLightBevelColor() { return SystemColor(COLOR_3DHIGHLIGHT); }
uint32_t getDarkBevelColor() { return SystemColor(COLOR_3DSHADOW); }
uint32_t getLightTingeColor() { return SystemColor(COLOR_3DLIGHT); }
uint32_t getDarkTingeColor() { return SystemColor(COLOR_3DDKSHADOW); }
}
