// The pixel formats of drawable pictures: depths, strides, the standard
// palettes, and the transparency mask (pure white is not drawn) built from
// pixel rows. Device-free, so both builds test it.
#pragma once
#include <cstdint>

namespace vx {

struct PaletteEntry {
  uint8_t red, green, blue;
};

// 2 bits become 4 and 32 become 24; other depths are kept as asked.
int32_t PictureDepth(int32_t bitsPerPixel);
// The standard bitmap stride, ((width * bits + 31) / 32) * 4; -1 when it would
// not fit in 32 bits.
int64_t PictureRowBytes(int32_t width, int32_t bitsPerPixel);
// Entries of the standard palette of a depth (0 for depths without one),
// written to out (room for 256).
int32_t StandardPalette(int32_t bitsPerPixel, PaletteEntry* out);

// Depths whose white pixels can be masked out: 1, 4, 8, 16, 24 and 32.
bool DepthHasMask(int32_t bitsPerPixel);
// One row: every transparent (white) pixel of `copy` becomes black in `copy`
// and sets its bit in `mask` (1 bit a pixel, most significant first); every
// other pixel clears its bit. `copy` holds the image's row on entry.
void MaskRow(uint8_t* copy, uint8_t* mask, int32_t width, int32_t bitsPerPixel);

// One row of 16-bit pixels (red in bits 10 to 14, green 5 to 9, blue 0 to 4)
// as 24-bit blue, green, red bytes; each channel c becomes c * 255 / 31.
void Row555To24(const uint8_t* src, uint8_t* dst, int32_t width);

// RGBSurface pixels: a Color (0x00RRGGBB) read from or written to the pixel
// at p in a 16 (5-5-5), 24 (blue, green, red) or 32-bit (as it stands) row;
// other depths read 0 and write nothing.
uint32_t ReadSurfacePixel(const uint8_t* p, int32_t bitsPerPixel);
void WriteSurfacePixel(uint8_t* p, int32_t bitsPerPixel, uint32_t color);

}  // namespace vx
