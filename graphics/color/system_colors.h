// The system's interface colours as Colors, read when asked, so they follow a
// change of the user's scheme.
#pragma once
#include <cstdint>

extern "C" {
uint32_t getFrameColor();       // window frames
uint32_t getFillColor();        // window backgrounds
uint32_t getTextColor();        // window text
uint32_t getHilightColor();     // selected items
uint32_t getLightBevelColor();  // the lit edge of raised elements
uint32_t getDarkBevelColor();   // the shaded edge
uint32_t getLightTingeColor();  // the light inner edge
uint32_t getDarkTingeColor();   // the dark outer edge
}
