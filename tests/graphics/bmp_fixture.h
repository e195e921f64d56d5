// Bitmap files written for the tests, independently of the reader: a grid
// of colours encoded at a depth, rows bottom-up or top-down, with or without
// a palette, plainly or run-length encoded, with a 12- or 40-byte header.
#pragma once
#include <cstdint>
#include <vector>

namespace vxtest {

struct BmpSpec {
  int32_t width = 0, height = 0;
  int32_t bits = 24;
  bool topDown = false;
  uint32_t compression = 0;  // 0 plain, 1 RLE8, 2 RLE4, 3 bit fields (5-6-5 or 8-8-8)
  bool coreHeader = false;   // the 12-byte header with 3-byte palette entries
  int32_t paletteCount = 0;  // entries written (0: none, or 2^bits when needed)
  std::vector<uint32_t> palette;  // 0x00RRGGBB
  std::vector<uint32_t> pixels;   // width * height: palette indices up to 8 bits, else 0x00RRGGBB
};

inline void Put16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
inline void Put32(std::vector<uint8_t>& b, uint32_t v) {
  Put16(b, v);
  Put16(b, v >> 16);
}

// Encodes one row (indices) with runs of repeated values and, where values
// change, literal stretches of three or more.
inline void RleRow(std::vector<uint8_t>& out, const uint32_t* row, int32_t width, bool four) {
  int32_t x = 0;
  while (x < width) {
    int32_t run = 1;
    // In 4-bit runs the two nibbles alternate; runs here repeat one value.
    while (x + run < width && row[x + run] == row[x] && run < 255) ++run;
    if (run >= 2 || width - x < 3) {
      out.push_back(uint8_t(run));
      out.push_back(uint8_t(four ? (row[x] << 4 | row[x]) : row[x]));
      x += run;
      continue;
    }
    int32_t lit = 0;
    while (x + lit < width && lit < 255 && !(x + lit + 1 < width && row[x + lit + 1] == row[x + lit])) ++lit;
    if (lit < 3) {
      out.push_back(1);
      out.push_back(uint8_t(four ? (row[x] << 4 | row[x]) : row[x]));
      ++x;
      continue;
    }
    out.push_back(0);
    out.push_back(uint8_t(lit));
    size_t start = out.size();
    for (int32_t k = 0; k < lit; ++k) {
      if (!four) {
        out.push_back(uint8_t(row[x + k]));
      } else if (k % 2 == 0) {
        out.push_back(uint8_t(row[x + k] << 4));
      } else {
        out.back() = uint8_t(out.back() | row[x + k]);
      }
    }
    if ((out.size() - start) & 1) out.push_back(0);
    x += lit;
  }
  out.push_back(0);
  out.push_back(0);
}

inline std::vector<uint8_t> MakeBmp(const BmpSpec& s) {
  std::vector<uint8_t> pixels;
  int32_t row = ((s.width * s.bits + 31) / 32) * 4;
  bool rle = s.compression == 1 || s.compression == 2;
  for (int32_t i = 0; i < s.height; ++i) {
    int32_t y = s.topDown ? i : s.height - 1 - i;
    const uint32_t* src = &s.pixels[size_t(y) * s.width];
    if (rle) {
      RleRow(pixels, src, s.width, s.compression == 2);
      continue;
    }
    std::vector<uint8_t> line(size_t(row), 0);
    for (int32_t x = 0; x < s.width; ++x) {
      uint32_t v = src[x];
      uint32_t r = (v >> 16) & 255, g = (v >> 8) & 255, b = v & 255;
      switch (s.bits) {
        case 1: line[x / 8] |= uint8_t((v & 1) << (7 - x % 8)); break;
        case 4: line[x / 2] |= uint8_t((v & 15) << (x % 2 ? 0 : 4)); break;
        case 8: line[x] = uint8_t(v); break;
        case 16: {
          uint32_t p = s.compression == 3 ? ((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3))
                                          : ((r >> 3) << 10 | (g >> 3) << 5 | (b >> 3));
          line[2 * x] = uint8_t(p);
          line[2 * x + 1] = uint8_t(p >> 8);
          break;
        }
        case 24:
          line[3 * x] = uint8_t(b);
          line[3 * x + 1] = uint8_t(g);
          line[3 * x + 2] = uint8_t(r);
          break;
        case 32:
          line[4 * x] = uint8_t(b);
          line[4 * x + 1] = uint8_t(g);
          line[4 * x + 2] = uint8_t(r);
          line[4 * x + 3] = 0;
          break;
      }
    }
    pixels.insert(pixels.end(), line.begin(), line.end());
  }
  if (rle) {
    pixels.push_back(0);
    pixels.push_back(1);
  }
  uint32_t headerSize = s.coreHeader ? 12 : 40;
  uint32_t masks = s.compression == 3 ? 12 : 0;
  uint32_t entry = s.coreHeader ? 3 : 4;
  uint32_t offset = 14 + headerSize + masks + uint32_t(s.paletteCount) * entry;
  std::vector<uint8_t> f;
  f.push_back('B');
  f.push_back('M');
  Put32(f, offset + uint32_t(pixels.size()));
  Put32(f, 0);
  Put32(f, offset);
  Put32(f, headerSize);
  if (s.coreHeader) {
    Put16(f, uint32_t(s.width));
    Put16(f, uint32_t(s.height));
    Put16(f, 1);
    Put16(f, uint32_t(s.bits));
  } else {
    Put32(f, uint32_t(s.width));
    Put32(f, uint32_t(s.topDown ? -s.height : s.height));
    Put16(f, 1);
    Put16(f, uint32_t(s.bits));
    Put32(f, s.compression);
    Put32(f, uint32_t(pixels.size()));
    Put32(f, 2834);
    Put32(f, 2834);
    Put32(f, uint32_t(s.bits <= 8 && s.paletteCount == (1 << s.bits) ? 0 : s.paletteCount));
    Put32(f, 0);
  }
  if (s.compression == 3) {
    if (s.bits == 16) {
      Put32(f, 0xF800);
      Put32(f, 0x07E0);
      Put32(f, 0x001F);
    } else {
      Put32(f, 0xFF0000);
      Put32(f, 0x00FF00);
      Put32(f, 0x0000FF);
    }
  }
  for (int32_t i = 0; i < s.paletteCount; ++i) {
    uint32_t c = s.palette[size_t(i)];
    f.push_back(uint8_t(c));
    f.push_back(uint8_t(c >> 8));
    f.push_back(uint8_t(c >> 16));
    if (!s.coreHeader) f.push_back(0);
  }
  f.insert(f.end(), pixels.begin(), pixels.end());
  return f;
}

}  // namespace vxtest
