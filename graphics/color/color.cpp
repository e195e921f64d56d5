// The colour routines of the language: RGB, HSV and CMY in, channels,
// hue/saturation/value and cyan/magenta/yellow out.
#include "graphics/color/color.h"

#include <cmath>

namespace vx {

namespace {
int32_t ClampChannel(int32_t c) { return c < 0 ? 0 : c > 255 ? 255 : c; }

// v * 255 truncated toward zero and clamped. Done in floating point first so a
// value far outside 0 ... 1 (or not a number) cannot overflow the integer.
int32_t UnitToChannel(double v) {
  double scaled = v * 255.0;
  if (!(scaled > 0.0)) return 0;  // negative, zero or not a number
  if (scaled >= 255.0) return 255;
  // The cast drops the fraction, so 0.5 gives 127.5 and then 127, not 128.
  return int32_t(scaled);
}
}  // namespace

// Clamping has to come before MakeColor, which only masks to 8 bits: unclamped, 256 would wrap to
// 0 and -1 would become 255.
Color ColorFromChannels(int32_t red, int32_t green, int32_t blue) {
  return MakeColor(ClampChannel(red), ClampChannel(green), ClampChannel(blue));
}

Color ColorFromUnitChannels(double red, double green, double blue) {
  return MakeColor(UnitToChannel(red), UnitToChannel(green), UnitToChannel(blue));
}

Color ColorFromHSV(double h, double s, double v) {
  if (s == 0.0) return ColorFromUnitChannels(v, v, v);
  // A hue outside the range is not wrapped but becomes 0: both 1.0 and 1.25 count as red. The
  // negated test also catches NaN, which must not reach the cast to int.
  if (!(h >= 0.0 && h < 1.0)) h = 0.0;
  double scaled = h * 6.0;
  int i = int(scaled);
  if (i > 5) i = 5;  // keeps the table safe from rounding just below 1
  double f = scaled - i;
  // Within a sixth of the circle p is the lowest channel, q falls from v to p and t rises from p
  // to v. For h 0.25, s 1 and v 1, scaled is 1.5, so i is 1, f is 0.5, and the channels (0.5, 1,
  // 0) give 127, 255, 0.
  double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  switch (i) {
    case 0: return ColorFromUnitChannels(v, t, p);
    case 1: return ColorFromUnitChannels(q, v, p);
    case 2: return ColorFromUnitChannels(p, v, t);
    case 3: return ColorFromUnitChannels(p, q, v);
    case 4: return ColorFromUnitChannels(t, p, v);
    default: return ColorFromUnitChannels(v, p, q);
  }
}

namespace {
struct Extremes {
  double r, g, b, max, min;
};
Extremes ExtremesOf(Color c) {
  Extremes e{ColorRed(c) / 255.0, ColorGreen(c) / 255.0, ColorBlue(c) / 255.0, 0, 0};
  e.max = std::fmax(e.r, std::fmax(e.g, e.b));
  e.min = std::fmin(e.r, std::fmin(e.g, e.b));
  return e;
}
}  // namespace

double ColorValue(Color c) { return ExtremesOf(c).max; }

double ColorSaturation(Color c) {
  Extremes e = ExtremesOf(c);
  // Black has a maximum of 0, so it is answered before the division.
  return e.max == 0.0 ? 0.0 : (e.max - e.min) / e.max;
}

double ColorHue(Color c) {
  Extremes e = ExtremesOf(c);
  // Greys have no hue, and their d would be a zero divisor below.
  if (e.max == 0.0 || e.max == e.min) return 0.0;
  double d = e.max - e.min, h;
  // Exact comparison works because max is a copy of one of the channels. On a tie red wins over
  // green, and green over blue.
  if (e.r == e.max) {
    h = (e.g - e.b) / d;
  } else if (e.g == e.max) {
    h = 2 + (e.b - e.r) / d;
  } else {
    h = 4 + (e.r - e.g) / d;
  }
  h /= 6;
  // Only the red branch can go negative, when blue exceeds green: 0xFF0080 gives about -0.084,
  // which becomes 0.916.
  return h < 0 ? h + 1 : h;
}

}  // namespace vx

extern "C" {

uint32_t RuntimeRGB(int32_t red, int32_t green, int32_t blue) { return vx::ColorFromChannels(red, green, blue); }
uint32_t RuntimeHSV(double hue, double saturation, double value) { return vx::ColorFromHSV(hue, saturation, value); }
uint32_t RuntimeCMY(double cyan, double magenta, double yellow) {
  // Each ink is the complement of a channel, so cyan 0.25 becomes red 191, which readColorCyan
  // reads back as 64 / 255, about 0.251.
  return vx::ColorFromUnitChannels(1 - cyan, 1 - magenta, 1 - yellow);
}

int32_t readColorRed(uint32_t color) { return int32_t(vx::ColorRed(color)); }
int32_t readColorGreen(uint32_t color) { return int32_t(vx::ColorGreen(color)); }
int32_t readColorBlue(uint32_t color) { return int32_t(vx::ColorBlue(color)); }
double readColorHue(uint32_t color) { return vx::ColorHue(color); }
double readColorSaturation(uint32_t color) { return vx::ColorSaturation(color); }
double readColorValue(uint32_t color) { return vx::ColorValue(color); }
double readColorCyan(uint32_t color) { return (255 - int32_t(vx::ColorRed(color))) / 255.0; }
double readColorMagenta(uint32_t color) { return (255 - int32_t(vx::ColorGreen(color))) / 255.0; }
double readColorYellow(uint32_t color) { return (255 - int32_t(vx::ColorBlue(color))) / 255.0; }

}
