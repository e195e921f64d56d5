// Strides, palettes and the white-pixel mask of drawable pictures.
#include "graphics/pictures/image_format.h"

namespace vx {

namespace {
// The sixteen colours of 4-bit pictures; entry 0 is white, 15 black.
constexpr PaletteEntry kSixteen[16] = {
    {255, 255, 255}, {252, 243, 5}, {255, 100, 2}, {221, 8, 6},    {242, 8, 132},   {70, 0, 165},
    {0, 0, 212},     {2, 171, 234}, {31, 183, 20}, {0, 100, 17},   {86, 44, 5},     {144, 113, 58},
    {192, 192, 192}, {128, 128, 128}, {64, 64, 64}, {0, 0, 0}};

void SetBit(uint8_t* mask, int32_t x, bool on) {
  // The leftmost pixel is the highest bit: x = 10 falls in byte 1 under the bit 0x20.
  uint8_t bit = uint8_t(0x80u >> (x & 7));
  if (on) {
    mask[x >> 3] |= bit;
  } else {
    mask[x >> 3] &= uint8_t(~bit);
  }
}
}  // namespace

int32_t PictureDepth(int32_t bitsPerPixel) {
  if (bitsPerPixel == 2) return 4;
  if (bitsPerPixel == 32) return 24;
  return bitsPerPixel;
}

int64_t PictureRowBytes(int32_t width, int32_t bitsPerPixel) {
  // The product is taken in 64 bits so that a large width cannot overflow. Rows are padded to four
  // bytes: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 = 3 units, so 12 bytes for 9 bytes of
  // pixels.
  int64_t bytes = (int64_t(width) * bitsPerPixel + 31) / 32 * 4;
  return bytes > INT32_MAX ? -1 : bytes;
}

int32_t StandardPalette(int32_t bitsPerPixel, PaletteEntry* out) {
  switch (bitsPerPixel) {
    case 1:
      out[0] = {255, 255, 255};
      out[1] = {0, 0, 0};
      return 2;
    case 4:
      for (int32_t i = 0; i < 16; ++i) out[i] = kSixteen[i];
      return 16;
    case 8:
      // The colour cube below fills only entries 0 to 215; this leaves 216 to 255 black instead of
      // unset.
      for (int32_t i = 0; i < 256; ++i) out[i] = {0, 0, 0};
      for (int32_t r = 0; r < 6; ++r) {
        for (int32_t g = 0; g < 6; ++g) {
          for (int32_t b = 0; b < 6; ++b) {
            // Six levels a channel, 51 apart, with blue running fastest. Entry 0 is black and
            // entry 36 * 5 + 6 * 5 + 5 = 215 is white; MaskRow relies on both positions, so a
            // change of order here must be made there too.
            out[36 * r + 6 * g + b] = {uint8_t(51 * r), uint8_t(51 * g), uint8_t(51 * b)};
          }
        }
      }
      return 256;
    default:
      return 0;
  }
}

bool DepthHasMask(int32_t bitsPerPixel) {
  switch (bitsPerPixel) {
    case 1: case 4: case 8: case 16: case 24: case 32:
      return true;
    default:
      return false;
  }
}

void MaskRow(uint8_t* copy, uint8_t* mask, int32_t width, int32_t bitsPerPixel) {
  for (int32_t x = 0; x < width; ++x) {
    bool white = false;
    switch (bitsPerPixel) {
      case 1: {  // index 0 is white, index 1 black
        uint8_t bit = uint8_t(0x80u >> (x & 7));
        white = (copy[x >> 3] & bit) == 0;
        if (white) copy[x >> 3] |= bit;
        break;
      }
      case 4: {  // index 0 is white, index 15 black
        uint8_t& b = copy[x >> 1];
        // The left pixel of each pair is in the high four bits, so an even x shifts by 4.
        int shift = (x & 1) ? 0 : 4;
        white = ((b >> shift) & 0xF) == 0;
        if (white) b = uint8_t(b | (0xF << shift));
        break;
      }
      case 8:  // index 215 is white, index 0 black
        white = copy[x] == 215;
        if (white) copy[x] = 0;
        break;
      case 16: {  // 5-5-5, the top bit unused
        uint8_t* p = copy + 2 * x;
        // The top bit is masked off before the test, so 0x7FFF and 0xFFFF both count as white.
        white = ((p[0] | (p[1] << 8)) & 0x7FFF) == 0x7FFF;
        if (white) p[0] = p[1] = 0;
        break;
      }
      case 24: {
        uint8_t* p = copy + 3 * x;
        // Only exact white is left out; 254, 255, 255 is still drawn. White turns to black because
        // DrawableImage::Draw ORs this copy onto the target, where zero bits change nothing.
        white = p[0] == 255 && p[1] == 255 && p[2] == 255;
        if (white) p[0] = p[1] = p[2] = 0;
        break;
      }
      case 32: {
        uint8_t* p = copy + 4 * x;
        // The fourth byte has no say in whether the pixel is white, but it is cleared with the
        // rest.
        white = p[0] == 255 && p[1] == 255 && p[2] == 255;
        if (white) p[0] = p[1] = p[2] = p[3] = 0;
        break;
      }
      default:
        // The mask row stays unwritten at other depths, which is why BuildMask asks DepthHasMask
        // first.
        return;
    }
    SetBit(mask, x, white);
  }
}

void Row555To24(const uint8_t* src, uint8_t* dst, int32_t width) {
  for (int32_t x = 0; x < width; ++x) {
    uint32_t v = uint32_t(src[2 * x]) | (uint32_t(src[2 * x + 1]) << 8);
    // The division drops the fraction: 31 gives 255 and 16 gives 4080 / 31 = 131.
    dst[3 * x] = uint8_t((v & 31) * 255 / 31);
    dst[3 * x + 1] = uint8_t(((v >> 5) & 31) * 255 / 31);
    dst[3 * x + 2] = uint8_t(((v >> 10) & 31) * 255 / 31);
  }
}

uint32_t ReadSurfacePixel(const uint8_t* p, int32_t bitsPerPixel) {
  switch (bitsPerPixel) {
    case 32: return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
    case 24: return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16);
    case 16: {
      uint32_t v = uint32_t(p[0]) | (uint32_t(p[1]) << 8);
      // Each channel moves to the top five bits of its byte and the low three stay zero, so white
      // reads as 0xF8F8F8, not 0xFFFFFF as the scaling in Row555To24 would give.
      return (((v >> 10) & 31) << 19) | (((v >> 5) & 31) << 11) | ((v & 31) << 3);
    }
    default: return 0;
  }
}

void WriteSurfacePixel(uint8_t* p, int32_t bitsPerPixel, uint32_t color) {
  switch (bitsPerPixel) {
    case 32:
      for (int i = 0; i < 4; ++i) p[i] = uint8_t(color >> (8 * i));
      break;
    case 24:
      for (int i = 0; i < 3; ++i) p[i] = uint8_t(color >> (8 * i));
      break;
    case 16: {
      // The low three bits of each channel are dropped, so a colour read by ReadSurfacePixel
      // writes back the same fifteen bits.
      uint32_t v = (((color >> 19) & 31) << 10) | (((color >> 11) & 31) << 5) | ((color >> 3) & 31);
      p[0] = uint8_t(v);
      p[1] = uint8_t(v >> 8);
      break;
    }
    default: break;
  }
}

}  // namespace vx
