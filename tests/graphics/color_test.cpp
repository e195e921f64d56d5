// Colour routines: channel clamping, the device byte order, the 16-bit round
// trip, hue/saturation/value and cyan/magenta/yellow both ways.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "graphics/color/color.h"

namespace {

TEST(Color, RgbClampsEachChannel) {
  struct Case {
    int32_t r, g, b;
    uint32_t expected;
  } cases[] = {
      {300, -5, 128, 0xFF0080},
      {0, 0, 0, 0x000000},
      {255, 255, 255, 0xFFFFFF},
      {INT32_MIN, INT32_MAX, 1, 0x00FF01},
  };
  for (const Case& c : cases) EXPECT_EQ(RuntimeRGB(c.r, c.g, c.b), c.expected) << c.r << "," << c.g << "," << c.b;
}

TEST(Color, ChannelsAreReadFromTheirBits) {
  EXPECT_EQ(readColorRed(0x123456), 0x12);
  EXPECT_EQ(readColorGreen(0x123456), 0x34);
  EXPECT_EQ(readColorBlue(0x123456), 0x56);
}

TEST(Color, DeviceOrderSwapsRedAndBlue) {
  EXPECT_EQ(vx::ColorToDevice(0x112233), 0x332211u);
  EXPECT_EQ(vx::ColorFromDevice(0x332211), 0x112233u);
}

TEST(Color, SixteenBitChannelsRoundTripEveryByte) {
  for (uint32_t c = 0; c < 256; ++c) {
    uint32_t color = vx::MakeColor(c, 255 - c, c ^ 0x5A);
    EXPECT_EQ(vx::NarrowColor(vx::WideColor(color)), color);
  }
  EXPECT_EQ(vx::WideColor(0xFF0000).red, 0xFFFF);
}

TEST(Color, HueSaturationValueOfPrimaries) {
  EXPECT_DOUBLE_EQ(readColorHue(0x0000FF), 2.0 / 3.0);
  EXPECT_DOUBLE_EQ(readColorHue(0x00FF00), 1.0 / 3.0);
  EXPECT_DOUBLE_EQ(readColorHue(0xFF0000), 0.0);
  EXPECT_DOUBLE_EQ(readColorHue(0xFF00FF), 5.0 / 6.0);  // negative h wraps by one
  EXPECT_DOUBLE_EQ(readColorSaturation(0xFF0000), 1.0);
  EXPECT_DOUBLE_EQ(readColorSaturation(0x000000), 0.0);
  EXPECT_DOUBLE_EQ(readColorSaturation(0x808080), 0.0);
  EXPECT_DOUBLE_EQ(readColorHue(0x808080), 0.0);
  EXPECT_DOUBLE_EQ(readColorValue(0x3366FF), 1.0);
  EXPECT_DOUBLE_EQ(readColorValue(0x000033), 0x33 / 255.0);
}

// Sixths of the hue are not exact in binary, and channels are truncated: a
// channel may come out one step below the exact 255.
void ExpectChannelsNear(uint32_t actual, uint32_t expected, const char* what) {
  EXPECT_NEAR(double(readColorRed(actual)), double(readColorRed(expected)), 1.0) << what;
  EXPECT_NEAR(double(readColorGreen(actual)), double(readColorGreen(expected)), 1.0) << what;
  EXPECT_NEAR(double(readColorBlue(actual)), double(readColorBlue(expected)), 1.0) << what;
}

TEST(Color, HsvBuildsEachSixthOfTheHexcone) {
  ExpectChannelsNear(RuntimeHSV(1.0 / 6, 1.0, 1.0), 0xFFFF00, "yellow");
  ExpectChannelsNear(RuntimeHSV(2.0 / 6, 1.0, 1.0), 0x00FF00, "green");
  ExpectChannelsNear(RuntimeHSV(4.0 / 6, 1.0, 1.0), 0x0000FF, "blue");
  ExpectChannelsNear(RuntimeHSV(5.0 / 6, 1.0, 1.0), 0xFF00FF, "magenta");
  struct Case {
    double h, s, v;
    uint32_t expected;
  } cases[] = {
      {0.0, 1.0, 1.0, 0xFF0000},
      {0.5, 1.0, 1.0, 0x00FFFF},
      {0.25, 1.0, 1.0, 0x7FFF00},  // i = 1, f = 0.5: q = 0.5
      {1.0, 1.0, 1.0, 0xFF0000},   // hue 1 counts as 0
      {-0.5, 1.0, 1.0, 0xFF0000},  // so does a negative one
      {0.0, 0.0, 0.5, 0x7F7F7F},   // grey: v * 255 truncated
      {0.0, 1.0, 0.0, 0x000000},
  };
  for (const Case& c : cases) EXPECT_EQ(RuntimeHSV(c.h, c.s, c.v), c.expected) << c.h << " " << c.s << " " << c.v;
}

// With no saturation every channel is v * 255; a value above 1 used to run
// past the channel into its neighbours. It is clamped like RGB now.
TEST(Color, HsvGreyWithValueAboveOneClamps) {
  EXPECT_EQ(RuntimeHSV(0.0, 0.0, 2.0), 0xFFFFFFu);
  EXPECT_EQ(RuntimeHSV(0.0, 0.0, 1e300), 0xFFFFFFu);
  EXPECT_EQ(RuntimeHSV(0.0, 0.0, -3.0), 0x000000u);
  EXPECT_EQ(RuntimeHSV(0.0, 0.0, std::numeric_limits<double>::quiet_NaN()), 0x000000u);
  EXPECT_EQ(RuntimeHSV(0.0, 2.0, 1.5), 0xFF0000u);  // p below 0 clamps too
}

TEST(Color, HsvRoundTripsThroughTheReaders) {
  const uint32_t colors[] = {0x3366CC, 0xFF8000, 0x10E0A0, 0x000000, 0xFFFFFF};
  for (uint32_t c : colors) {
    // Truncation may lose at most one step per channel.
    uint32_t back = RuntimeHSV(readColorHue(c), readColorSaturation(c), readColorValue(c) + 1e-9);
    EXPECT_NEAR(double(readColorRed(back)), double(readColorRed(c)), 1.0) << std::hex << c;
    EXPECT_NEAR(double(readColorGreen(back)), double(readColorGreen(c)), 1.0) << std::hex << c;
    EXPECT_NEAR(double(readColorBlue(back)), double(readColorBlue(c)), 1.0) << std::hex << c;
  }
}

TEST(Color, CmyIsTheComplementScaledLikeHsv) {
  EXPECT_EQ(RuntimeCMY(0.0, 0.0, 0.0), 0xFFFFFFu);
  EXPECT_EQ(RuntimeCMY(1.0, 0.0, 1.0), 0x00FF00u);
  EXPECT_EQ(RuntimeCMY(0.5, 2.0, -1.0), 0x7F00FFu);
  EXPECT_DOUBLE_EQ(readColorCyan(0x00FF80), 1.0);
  EXPECT_DOUBLE_EQ(readColorMagenta(0x00FF80), 0.0);
  EXPECT_DOUBLE_EQ(readColorYellow(0x00FF80), (255 - 0x80) / 255.0);
}

}  // namespace
