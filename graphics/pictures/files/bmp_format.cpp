// Windows bitmap files: the header checks, the packed form and the run-length
// decoders, with no device.
#include "graphics/pictures/files/bmp_format.h"

#include <cstring>

namespace vx {

namespace {
// Reads byte by byte, so p needs no alignment and the result is little-endian on any machine.
uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
// Each byte is widened to unsigned before its shift, since shifting a promoted signed int by 24
// could overflow.
uint32_t U32(const uint8_t* p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24); }
// Stores only the low 16 bits of v and drops the rest, which Put32 relies on when it passes the
// whole value.
void Put16(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}
void Put32(uint8_t* p, uint32_t v) {
  Put16(p, v);
  Put16(p + 2, v >> 16);
}

constexpr uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3;

// The info header at base + infoOffset and what follows it; pixelOffset 0
// means the rows follow the palette (a packed bitmap). The headers, masks
// and palette must lie in the `have` bytes held; the pixels in `size`.
bool CheckInfo(const uint8_t* base, size_t have, size_t size, uint32_t infoOffset, uint32_t pixelOffset,
               BmpLayout* out) {
  // Filled locally and copied to *out only after the last check, so a refused bitmap leaves the
  // caller's layout untouched.
  BmpLayout l;
  if (have > size) have = size;
  // The order matters: infoOffset is known not to exceed have before the subtraction, which would
  // otherwise wrap. The four bytes are the header's own size field, read next.
  if (size > 0x7FFFFFFF || infoOffset > have || have - infoOffset < 4) return false;
  const uint8_t* h = base + infoOffset;
  l.headerSize = U32(h);
  uint32_t planes;
  bool core = l.headerSize == 12;
  if (!core && l.headerSize != 40 && l.headerSize != 52 && l.headerSize != 56 && l.headerSize != 108 &&
      l.headerSize != 124) {
    return false;
  }
  if (have - infoOffset < l.headerSize) return false;
  int32_t fileClrUsed = 0;
  // The 12-byte header has 16-bit sides and no compression, resolution or colour count, so those
  // keep the layout's defaults and the palette is taken as full.
  if (core) {
    l.width = U16(h + 4);
    l.height = U16(h + 6);
    planes = U16(h + 8);
    l.bits = U16(h + 10);
    l.compression = kRgb;
  } else {
    l.width = int32_t(U32(h + 4));
    l.height = int32_t(U32(h + 8));
    planes = U16(h + 12);
    l.bits = U16(h + 14);
    l.compression = U32(h + 16);
    l.pixelBytes = U32(h + 20);
    l.xPerMeter = int32_t(U32(h + 24));
    l.yPerMeter = int32_t(U32(h + 28));
    uint32_t used = U32(h + 32);
    // Bounding the count here, at every depth, also keeps the cast to int32_t and the later
    // palette arithmetic small.
    if (used > 256) return false;
    fileClrUsed = int32_t(used);
  }
  if (planes != 1) return false;
  if (l.bits != 1 && l.bits != 4 && l.bits != 8 && l.bits != 16 && l.bits != 24 && l.bits != 32) return false;
  // The lower bound on height also makes the negation below well defined, as the smallest int32_t
  // never gets that far.
  if (l.width < 1 || l.width > kBmpMaxSide || l.height == 0 || l.height > kBmpMaxSide || l.height < -kBmpMaxSide) {
    return false;
  }
  switch (l.compression) {
    case kRgb: break;
    case kRle8:
    case kRle4:
      // Compressed rows are always stored bottom-up.
      if (l.bits != (l.compression == kRle8 ? 8 : 4) || l.height < 0) return false;
      break;
    case kBitFields:
      if (l.bits != 16 && l.bits != 32) return false;
      break;
    default: return false;
  }
  // Rows are padded to 32 bits: 5 pixels at 24 bits are 120 bits, (120 + 31) / 32 = 4 words, 16
  // bytes. The product is taken in 64 bits because 32767 by 32767 at 32 bits needs over 4 billion
  // bytes; once under the limit it fits int32_t.
  int64_t row = ((int64_t(l.width) * l.bits + 31) / 32) * 4;
  int32_t rows = l.height < 0 ? -l.height : l.height;
  if (row * rows > kBmpMaxPixelBytes) return false;
  l.rowBytes = int32_t(row);
  l.imageBytes = int32_t(row * rows);

  // From here next is the end of the parts accounted for so far, measured from base: header, then
  // separate masks, then palette.
  uint64_t next = uint64_t(infoOffset) + l.headerSize;
  if (l.compression == kBitFields) {
    // A 40-byte header is followed by the three masks; larger ones hold them.
    l.masksOffset = uint32_t(infoOffset + 40);
    if (l.headerSize == 40) next += 12;
    if (next > have) return false;
    const uint8_t* m = base + l.masksOffset;
    uint32_t r = U32(m), g = U32(m + 4), b = U32(m + 8);
    // Each channel needs at least one bit and no two may share one; at 16 bits the masks must also
    // stay within the low half.
    if (r == 0 || g == 0 || b == 0 || (r & g) || (r & b) || (g & b)) return false;
    if (l.bits == 16 && ((r | g | b) >> 16)) return false;
  }
  int32_t full = l.bits <= 8 ? (1 << l.bits) : 0;
  if (l.bits <= 8) {
    // A count of zero means a full palette. A 4-bit file that says 10 has 10 entries read, while
    // the packed form still gets 16.
    l.filePaletteEntries = fileClrUsed == 0 ? full : fileClrUsed;
    if (l.filePaletteEntries > full) return false;
  } else {
    // Deeper files may carry a palette for old devices; it is skipped.
    l.filePaletteEntries = fileClrUsed;
  }
  l.paletteEntries = full;
  l.paletteOffset = uint32_t(next);
  // Palette entries take 3 bytes after the 12-byte header and 4 after the others.
  next += uint64_t(l.filePaletteEntries) * (core ? 3 : 4);
  if (next > have) return false;
  if (pixelOffset == 0) pixelOffset = uint32_t(next);
  // The pixels may start later than the palette's end, leaving a gap, but never inside the
  // headers. Starting exactly at size passes here and is left to the length checks below.
  if (pixelOffset < next || pixelOffset > size) return false;
  l.pixelOffset = pixelOffset;
  uint64_t available = size - pixelOffset;
  if (l.compression == kRle8 || l.compression == kRle4) {
    // The header's stream length is only a hint: zero or too much becomes everything up to the
    // end, so the decoder never reads past size.
    if (l.pixelBytes == 0 || l.pixelBytes > available) l.pixelBytes = uint32_t(available);
    // A run of two bytes fills at most 255 pixels: rows far beyond what the
    // stream can fill are a header asking for memory, not a picture.
    if (uint64_t(l.imageBytes) > uint64_t(l.pixelBytes) * 256 + 65536) return false;
  } else {
    // Plain rows must be there in full, and the length the header gives is replaced by the
    // computed one.
    if (uint64_t(l.imageBytes) > available) return false;
    l.pixelBytes = uint32_t(l.imageBytes);
  }
  // Whatever header the file had, the packed form has 40 bytes, plus 12 when masks follow them.
  l.packedHeaderBytes = kBmpInfoHeaderSize + (l.compression == kBitFields ? 12 : 0);
  *out = l;
  return true;
}

// Describes the packed form, not the file: run-length input is marked plain because its rows get
// expanded, and the palette count is the full one. The sign of the height is kept, so top-down
// rows stay top-down.
void WriteHeader(uint8_t* out, const BmpLayout& l) {
  std::memset(out, 0, kBmpInfoHeaderSize);
  Put32(out, kBmpInfoHeaderSize);
  Put32(out + 4, uint32_t(l.width));
  Put32(out + 8, uint32_t(l.height));
  Put16(out + 12, 1);
  Put16(out + 14, uint32_t(l.bits));
  Put32(out + 16, l.compression == kBitFields ? kBitFields : kRgb);
  Put32(out + 20, uint32_t(l.imageBytes));
  Put32(out + 24, uint32_t(l.xPerMeter));
  Put32(out + 28, uint32_t(l.yPerMeter));
  Put32(out + 32, uint32_t(l.paletteEntries));
}

// Run-length streams: pairs of a count and a value, or an escape (0) followed
// by end of row (0), end of picture (1), a move (2, dx, dy) or n >= 3 literal
// values padded to a 16-bit boundary. Rows run bottom-up.
class RleDecoder {
 public:
  // Copies nothing: the stream, the layout and the pixels must outlive the decoder.
  RleDecoder(const uint8_t* in, uint32_t n, const BmpLayout& l, uint8_t* pixels)
      : in_(in), n_(n), l_(l), pixels_(pixels) {}

  void Run(bool four) {
    int32_t x = 0, y = 0;  // y counts rows from the bottom
    uint32_t i = 0;
    // A pair needs both bytes, so a lone last byte ends the decoding. Moves can carry y past the
    // top, which ends it too.
    while (i + 1 < n_ && y < l_.height) {
      uint8_t count = in_[i], value = in_[i + 1];
      i += 2;
      if (count > 0) {
        // In the 4-bit form the two halves of the value alternate, high half first: count 3 with
        // 0x5A gives 5, 10, 5.
        for (int32_t k = 0; k < count; ++k, ++x) {
          Put(x, y, four ? ((k & 1) ? (value & 15) : (value >> 4)) : value, four);
        }
        if (x > l_.width) x = l_.width;  // past the row: nothing more lands there
        continue;
      }
      if (value == 0) {
        x = 0;
        ++y;
      } else if (value == 1) {
        return;
      } else if (value == 2) {
        if (i + 1 >= n_) return;
        // A move only goes right and up. The pixels it skips keep what the buffer held, index 0
        // after the clearing in WritePackedRows.
        x += in_[i];
        y += in_[i + 1];
        i += 2;
        if (x > l_.width) x = l_.width;
      } else {
        // Two 4-bit values share a byte, rounded up: 5 values take 3 bytes, and the padding below
        // advances i by 4. i is at most n_ here, so n_ - i cannot wrap.
        uint32_t bytes = four ? (uint32_t(value) + 1) / 2 : value;
        if (bytes > n_ - i) return;
        for (int32_t k = 0; k < value; ++k, ++x) {
          uint8_t b = in_[i + (four ? uint32_t(k) / 2 : uint32_t(k))];
          Put(x, y, four ? ((k & 1) ? (b & 15) : (b >> 4)) : b, four);
        }
        if (x > l_.width) x = l_.width;
        i += bytes + (bytes & 1);
      }
    }
  }

 private:
  // The one place that writes pixels, and it drops whatever lies outside the picture, so Run may
  // let x run past the row within a run. For 4-bit rows v must be 0 to 15, or it would spill into
  // the neighbouring pixel.
  void Put(int32_t x, int32_t y, uint8_t v, bool four) {
    if (x < 0 || x >= l_.width || y < 0 || y >= l_.height) return;
    uint8_t* row = pixels_ + size_t(y) * l_.rowBytes;  // bottom-up, as stored
    if (!four) {
      row[x] = v;
    } else if (x & 1) {
      // Even x is the high half of the byte and odd x the low half; the other half is preserved.
      row[x / 2] = uint8_t((row[x / 2] & 0xF0) | v);
    } else {
      row[x / 2] = uint8_t((row[x / 2] & 0x0F) | (v << 4));
    }
  }
  const uint8_t* in_;
  uint32_t n_;
  const BmpLayout& l_;
  uint8_t* pixels_;
};
}  // namespace

bool CheckBmpHead(const uint8_t* head, size_t have, size_t fileSize, BmpLayout* layout) {
  if (have < kBmpFileHeaderSize || head[0] != 'B' || head[1] != 'M') return false;
  uint32_t pixelOffset = U32(head + 10);
  // Zero is refused here because CheckInfo would take it to mean that the rows follow the palette.
  if (pixelOffset == 0) return false;
  return CheckInfo(head, have, fileSize, kBmpFileHeaderSize, pixelOffset, layout);
}

bool CheckBmpFile(const uint8_t* file, size_t size, BmpLayout* layout) {
  return CheckBmpHead(file, size, size, layout);
}

bool CheckPackedBitmap(const uint8_t* packed, size_t size, BmpLayout* layout) {
  return CheckInfo(packed, size, size, 0, 0, layout);
}

// Offsets in l count from the start of the bytes that were checked, so file must be that same
// start.
void WritePackedHeader(const uint8_t* file, const BmpLayout& l, uint8_t* out) {
  WriteHeader(out, l);
  uint8_t* p = out + kBmpInfoHeaderSize;
  if (l.compression == kBitFields) {
    std::memcpy(p, file + l.masksOffset, 12);
    p += 12;
  }
  // Clearing first makes the entries a short palette lacks black, and leaves the fourth byte of
  // every entry zero, as the loop copies only three.
  std::memset(p, 0, size_t(l.paletteEntries) * 4);
  if (l.bits <= 8) {
    bool core = l.headerSize == 12;
    for (int32_t i = 0; i < l.filePaletteEntries; ++i) {
      const uint8_t* e = file + l.paletteOffset + size_t(i) * (core ? 3 : 4);
      p[i * 4] = e[0];
      p[i * 4 + 1] = e[1];
      p[i * 4 + 2] = e[2];
    }
  }
}

void WritePackedBitmap(const uint8_t* file, size_t size, const BmpLayout& l, uint8_t* out) {
  WritePackedHeader(file, l, out);
  WritePackedRows(file, l, out + l.InfoSize());
}

void WritePackedRows(const uint8_t* file, const BmpLayout& l, uint8_t* p) {
  if (l.compression == kRle8 || l.compression == kRle4) {
    // The stream may skip pixels or end early, so what it never writes must already be index 0.
    std::memset(p, 0, size_t(l.imageBytes));
    RleDecoder(file + l.pixelOffset, l.pixelBytes, l, p).Run(l.compression == kRle4);
  } else {
    std::memcpy(p, file + l.pixelOffset, size_t(l.imageBytes));
  }
}

int32_t PackedPaletteBytes(int32_t bits) {
  switch (bits) {
    case 1: return 8;
    case 2: return 16;
    case 4: return 64;
    case 8: return 1024;
    default: return 0;
  }
}

void WriteBmpFileHeader(const BmpLayout& l, uint8_t out[kBmpFileHeaderSize]) {
  // For a plain 8-bit picture this is 14 + 40 + 256 * 4 = 1078; at 24 bits, with no palette, it is
  // 54.
  uint32_t offset = uint32_t(kBmpFileHeaderSize + l.packedHeaderBytes + l.paletteEntries * 4);
  out[0] = 'B';
  out[1] = 'M';
  Put32(out + 2, offset + uint32_t(l.imageBytes));
  Put32(out + 6, 0);
  Put32(out + 10, offset);
}

}  // namespace vx
