// Picture pixel formats without a device: depths, strides, palettes, the
// white-pixel mask of each depth, and cutting a copy to the picture.
#include <gtest/gtest.h>

#include <cstring>

#include "graphics/pictures/copy_rects.h"
#include "graphics/pictures/image_format.h"

namespace {

// Checks the arithmetic behind pictures using plain numbers and byte arrays. Depth decides the row
// size, the palette and which pixel value counts as white; masking then turns white pixels black
// and records them in a separate bit row. Copies are cut to the picture before any pixel is
// touched, with source and destination changed together.
TEST(PictureFormat, DepthsAndStrides) {
  EXPECT_EQ(vx::PictureDepth(2), 4);
  EXPECT_EQ(vx::PictureDepth(32), 24);
  EXPECT_EQ(vx::PictureDepth(8), 8);
  // Rows are padded to 4 bytes: 10 pixels of 24 bits take 30 bytes, so 32. At one bit, 33 pixels
  // need 5 bytes, so 8.
  EXPECT_EQ(vx::PictureRowBytes(10, 24), 32);
  EXPECT_EQ(vx::PictureRowBytes(10, 1), 4);
  EXPECT_EQ(vx::PictureRowBytes(33, 1), 8);
  // The row size would overflow 32 bits, which is reported as -1.
  EXPECT_EQ(vx::PictureRowBytes(0x7FFFFFFF, 32), -1);
}

TEST(PictureFormat, StandardPalettes) {
  vx::PaletteEntry p[256];
  ASSERT_EQ(vx::StandardPalette(8, p), 256);
  EXPECT_EQ(p[0].red + p[0].green + p[0].blue, 0);
  // The colour cube has 6 x 6 x 6 = 216 entries, so 215 is its last. The AND is 255 only if all
  // three channels are.
  EXPECT_EQ(p[215].red & p[215].green & p[215].blue, 255);
  EXPECT_EQ(p[216].red + p[216].green + p[216].blue, 0);
  // Index 36 * red + 6 * green + blue, with six levels 51 apart: green level 2 gives 2 * 51 = 102.
  EXPECT_EQ(p[36 * 1 + 6 * 2 + 3].green, 102);
  ASSERT_EQ(vx::StandardPalette(4, p), 16);
  EXPECT_EQ(p[0].red & p[0].green & p[0].blue, 255);
  EXPECT_EQ(p[6].blue, 212);
  EXPECT_EQ(p[15].red + p[15].green + p[15].blue, 0);
  ASSERT_EQ(vx::StandardPalette(1, p), 2);
  EXPECT_EQ(p[0].red, 255);
  EXPECT_EQ(p[1].red, 0);
  EXPECT_EQ(vx::StandardPalette(24, p), 0);
}

// A row of three pixels: white, some other colour, white. After masking the
// white ones hold the depth's black and their mask bits are set.
struct MaskCase {
  int32_t bits;
  // Room for three pixels at the widest depth, 4 bytes each; shorter rows are zero-filled.
  uint8_t row[12];
  uint8_t masked[12];
};

TEST(PictureFormat, MaskRowLeavesWhiteOutAtEveryDepth) {
  const MaskCase cases[] = {
      {1, {0x40}, {0xE0}},                      // white is bit 0, black bit 1
      {4, {0x07, 0x00}, {0xF7, 0xF0}},          // white index 0, black 15
      {8, {215, 3, 215}, {0, 3, 0}},            // white index 215, black 0
      {16, {0xFF, 0x7F, 0x1F, 0x00, 0xFF, 0xFF}, {0, 0, 0x1F, 0x00, 0, 0}},  // the top bit is not colour
      {24, {255, 255, 255, 255, 255, 254, 255, 255, 255}, {0, 0, 0, 255, 255, 254, 0, 0, 0}},
      {32, {255, 255, 255, 9, 0, 255, 255, 0, 255, 255, 255, 0}, {0, 0, 0, 0, 0, 255, 255, 0, 0, 0, 0, 0}},
  };
  for (const MaskCase& c : cases) {
    uint8_t row[12];
    std::memcpy(row, c.row, sizeof row);
    // The top three bits start as 010 and must end as 101, so each has to be written, whether set
    // or cleared.
    uint8_t mask[4] = {0x5A, 0, 0, 0};
    vx::MaskRow(row, mask, 3, c.bits);
    // All 12 bytes are compared, so a write past the third pixel shows at the narrower depths.
    EXPECT_EQ(std::memcmp(row, c.masked, sizeof row), 0) << c.bits;
    EXPECT_EQ(mask[0] & 0xE0, 0xA0) << c.bits;  // white, not white, white
  }
}

TEST(PictureFormat, OnlyKnownDepthsHaveAMask) {
  for (int32_t bits : {1, 4, 8, 16, 24, 32}) EXPECT_TRUE(vx::DepthHasMask(bits)) << bits;
  for (int32_t bits : {0, 2, 3, 12, 64}) EXPECT_FALSE(vx::DepthHasMask(bits)) << bits;
}

// Each rectangle is x, y, width, height, source before destination. `out` counts only when `draws`
// is true.
struct ClipCase {
  const char* what;
  vx::CopyRects in;
  bool draws;
  vx::CopyRects out;
};

TEST(PictureFormat, CopiesAreCutToThePictureAtTheirScale) {
  const ClipCase cases[] = {
      {"inside", {1, 2, 3, 4, 10, 20, 3, 4}, true, {1, 2, 3, 4, 10, 20, 3, 4}},
      {"larger than the picture", {0, 0, 200, 200, 5, 5, 200, 200}, true, {0, 0, 10, 10, 5, 5, 10, 10}},
      {"left and top outside", {-3, -2, 6, 6, 0, 0, 6, 6}, true, {0, 0, 3, 4, 3, 2, 3, 4}},
      {"right outside, doubled", {6, 0, 8, 10, 0, 0, 16, 20}, true, {6, 0, 4, 10, 0, 0, 8, 20}},
      {"wholly outside", {10, 0, 5, 5, 0, 0, 5, 5}, false, {}},
      {"zero source width", {0, 0, 0, 5, 0, 0, 5, 5}, false, {}},
      {"zero destination height", {0, 0, 5, 5, 0, 0, 5, 0}, false, {}},
      {"negative destination width", {0, 0, 5, 5, 10, 0, -5, 5}, false, {}},
      {"negative source height", {0, 5, 5, -5, 0, 0, 5, 5}, false, {}},
  };
  // In the doubled case, source columns 6 to 13 meet a picture 10 wide, so 4 of 8 remain and the
  // destination shrinks from 16 to 8. Cutting 3 columns on the left also moves the destination
  // right by 3.
  for (const ClipCase& c : cases) {
    vx::CopyRects r = c.in;
    ASSERT_EQ(vx::ClipCopyToPicture(10, 10, &r), c.draws) << c.what;
    // After a refusal the contents of the rectangles are not checked.
    if (!c.draws) continue;
    EXPECT_EQ(r.srcX, c.out.srcX) << c.what;
    EXPECT_EQ(r.srcY, c.out.srcY) << c.what;
    EXPECT_EQ(r.srcWidth, c.out.srcWidth) << c.what;
    EXPECT_EQ(r.srcHeight, c.out.srcHeight) << c.what;
    EXPECT_EQ(r.dstX, c.out.dstX) << c.what;
    EXPECT_EQ(r.dstY, c.out.dstY) << c.what;
    EXPECT_EQ(r.dstWidth, c.out.dstWidth) << c.what;
    EXPECT_EQ(r.dstHeight, c.out.dstHeight) << c.what;
  }
}

TEST(PictureFormat, AnEmptyPictureCopiesNothing) {
  vx::CopyRects r{0, 0, 5, 5, 0, 0, 5, 5};
  // One zero side is enough to refuse, even with a height of 10.
  EXPECT_FALSE(vx::ClipCopyToPicture(0, 10, &r));
}

}  // namespace
