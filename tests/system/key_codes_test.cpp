// Key codes to virtual keys, and the cursor planes of a pool entry.
#include <gtest/gtest.h>

#include "system/cursors/cursors.h"
#include "system/input/key_codes.h"

TEST(KeyCodes, TableAndUpperCodes) {
  struct Case {
    int32_t code, vk;
  };
  const Case cases[] = {{0, 0x41}, {10, 0}, {56, 0xA0}, {59, 0xA2}, {126, 0x26}, {127, 0}, {-1, 0},
                        {(0x70 + 1) << 16, 0x70}, {128, 0}, {36, 0x0D}, {76, 0x0D}};
  for (const Case& c : cases) EXPECT_EQ(vx::VirtualKeyOfKeyCode(c.code), c.vk) << c.code;
  EXPECT_EQ(vx::KeyCodeOfModifierBit(0x200), 56);
  EXPECT_EQ(vx::KeyCodeOfModifierBit(0x1000), 59);
  EXPECT_EQ(vx::KeyCodeOfModifierBit(0x4), -1);
}

TEST(CursorPlanes, MaskAndImageGiveTheFourPixelKinds) {
  unsigned char e[68] = {};
  e[0] = 0xC0;       // image: pixels 0 and 1 of row 0
  e[32] = 0xA0;      // mask: pixels 0 and 2 of row 0
  e[65] = 3;         // hot spot vertical 3
  e[67] = 5;         // horizontal 5
  unsigned char a[128], x[128];
  int hx = 0, hy = 0;
  ASSERT_TRUE(vx::CursorPlanesFromEntry(e, 68, a, x, &hx, &hy));
  EXPECT_EQ(hx, 5);
  EXPECT_EQ(hy, 3);
  // pixel 0 black (AND 0, XOR 0), 1 inverted (1, 1), 2 white (0, 1), 3 transparent (1, 0)
  EXPECT_EQ(a[0] & 0xF0, 0x50);
  EXPECT_EQ(x[0] & 0xF0, 0x60);
  EXPECT_EQ(a[127], 0xFF);
  EXPECT_EQ(x[127], 0x00);
  EXPECT_FALSE(vx::CursorPlanesFromEntry(e, 67, a, x, &hx, &hy));
}
