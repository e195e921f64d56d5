// Colours: the 0x00RRGGBB Color value of the language, its conversions to and
// from hue/saturation/value and cyan/magenta/yellow, and the device byte order.
#pragma once
#include <cstdint>

namespace vx {

using Color = uint32_t;  // red bits 16-23, green 8-15, blue 0-7

inline Color MakeColor(uint32_t red, uint32_t green, uint32_t blue) {
  return ((red & 0xFF) << 16) | ((green & 0xFF) << 8) | (blue & 0xFF);
}
inline uint32_t ColorRed(Color c) { return c >> 16; }
inline uint32_t ColorGreen(Color c) { return (c >> 8) & 0xFF; }
inline uint32_t ColorBlue(Color c) { return c & 0xFF; }

// The device orders the same bytes blue, green, red: every hand-over swaps.
inline uint32_t ColorToDevice(Color c) {
  return (ColorBlue(c) << 16) | (ColorGreen(c) << 8) | (ColorRed(c) & 0xFF);
}
inline Color ColorFromDevice(uint32_t ref) {
  return MakeColor(ref & 0xFF, (ref >> 8) & 0xFF, (ref >> 16) & 0xFF);
}

// A port holds each channel in 16 bits: c * 257 one way, C / 257 the other, so
// 8-bit values survive the round trip.
struct Color48 {
  uint16_t red, green, blue;
};
inline Color48 WideColor(Color c) {
  return {uint16_t(ColorRed(c) * 257), uint16_t(ColorGreen(c) * 257), uint16_t(ColorBlue(c) * 257)};
}
inline Color NarrowColor(Color48 c) { return MakeColor(c.red / 257, c.green / 257, c.blue / 257); }

// Each channel clamped to 0 ... 255.
Color ColorFromChannels(int32_t red, int32_t green, int32_t blue);
// Unit channels (0 ... 1) times 255, truncated toward zero, clamped.
Color ColorFromUnitChannels(double red, double green, double blue);
Color ColorFromHSV(double hue, double saturation, double value);
double ColorHue(Color c);
double ColorSaturation(Color c);
double ColorValue(Color c);

}  // namespace vx

extern "C" {
uint32_t RuntimeRGB(int32_t red, int32_t green, int32_t blue);
uint32_t RuntimeHSV(double hue, double saturation, double value);
uint32_t RuntimeCMY(double cyan, double magenta, double yellow);
int32_t readColorRed(uint32_t color);
int32_t readColorGreen(uint32_t color);
int32_t readColorBlue(uint32_t color);
double readColorHue(uint32_t color);
double readColorSaturation(uint32_t color);
double readColorValue(uint32_t color);
double readColorCyan(uint32_t color);
double readColorMagenta(uint32_t color);
double readColorYellow(uint32_t color);
}
