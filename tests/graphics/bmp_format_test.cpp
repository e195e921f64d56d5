// The bitmap file checks and packed form without a device: which headers are
// taken, where the parts lie, how compressed rows expand, the header a save
// writes, the save paths and the RGBSurface pixel formats.
#include <gtest/gtest.h>

#include <vector>

#include "graphics/pictures/files/bmp_format.h"
#include "graphics/pictures/files/picture_paths.h"
#include "graphics/pictures/image_format.h"
#include "tests/graphics/bmp_fixture.h"

namespace {

using vxtest::BmpSpec;
using vxtest::MakeBmp;

// Bitmap files are built in memory and taken through the same steps a reader follows. MakeBmp
// turns a spec into file bytes, a check fills a BmpLayout, PackedSize gives the size of the output
// buffer, and WritePackedBitmap fills that buffer. The layout is used only after its check has
// passed. The packed result is a 40-byte header, a palette of four-byte entries and bottom-up rows
// padded to four bytes, which is where the offsets below come from. Save paths and surface pixels
// are tested apart from this at the end.
BmpSpec Indexed(int32_t w, int32_t h, int32_t bits, uint32_t compression = 0) {
  BmpSpec s;
  s.width = w;
  s.height = h;
  s.bits = bits;
  s.compression = compression;
  s.paletteCount = 1 << bits;
  for (int32_t i = 0; i < s.paletteCount; ++i) s.palette.push_back(uint32_t(i * 0x010203));
  for (int32_t i = 0; i < w * h; ++i) s.pixels.push_back(uint32_t((i * 7) % (1 << bits)));
  return s;
}

TEST(BmpFormat, APlainFilesPartsAndItsPackedForm) {
  std::vector<uint8_t> f = MakeBmp(Indexed(5, 3, 8));
  vx::BmpLayout l;
  ASSERT_TRUE(vx::CheckBmpFile(f.data(), f.size(), &l));
  EXPECT_EQ(l.width, 5);
  EXPECT_EQ(l.height, 3);
  // Five one-byte pixels round up to 8, the next multiple of 4, so three rows take the 24 bytes
  // counted in the packed size.
  EXPECT_EQ(l.rowBytes, 8);
  EXPECT_EQ(l.paletteEntries, 256);
  EXPECT_EQ(l.PackedSize(), 40 + 1024 + 24);
  EXPECT_EQ(l.pixelOffset, 14u + 40 + 1024);
  // The headers alone are enough to check it, given the file's size.
  vx::BmpLayout head;
  ASSERT_TRUE(vx::CheckBmpHead(f.data(), 14 + 40 + 1024, f.size(), &head));
  EXPECT_EQ(head.PackedSize(), l.PackedSize());
  // 256 entries of four bytes need 1024 bytes after the headers, so 1000 leaves the palette
  // incomplete even though the stated file size is right.
  EXPECT_FALSE(vx::CheckBmpHead(f.data(), 14 + 40 + 1000, f.size(), &head)) << "a palette not held";
  EXPECT_FALSE(vx::CheckBmpHead(f.data(), 14 + 40 + 1024, f.size() - 1, &head)) << "rows past the end";
  // The same bytes after the file header pass as a packed bitmap.
  vx::BmpLayout packed;
  ASSERT_TRUE(vx::CheckPackedBitmap(f.data() + 14, f.size() - 14, &packed));
  EXPECT_EQ(packed.PackedSize(), l.PackedSize());
  uint8_t header[14];
  vx::WriteBmpFileHeader(packed, header);
  // The file header is rebuilt from the packed layout alone, so its size and pixel offset must
  // come out as MakeBmp wrote them.
  EXPECT_EQ(std::vector<uint8_t>(header, header + 14), std::vector<uint8_t>(f.begin(), f.begin() + 14));
}

TEST(BmpFormat, ShortPalettesAndCoreHeadersAreWidenedToTheFullPalette) {
  BmpSpec s = Indexed(4, 2, 4);
  s.paletteCount = 3;
  // Keeps every index below 3, inside the shortened palette.
  for (uint32_t& p : s.pixels) p %= 3;
  std::vector<uint8_t> f = MakeBmp(s);
  vx::BmpLayout l;
  ASSERT_TRUE(vx::CheckBmpFile(f.data(), f.size(), &l));
  std::vector<uint8_t> out(size_t(l.PackedSize()));
  vx::WritePackedBitmap(f.data(), f.size(), l, out.data());
  EXPECT_EQ(out[32], 16);  // colours used: all sixteen
  EXPECT_EQ(out[40 + 4 * 2 + 0], 0x06);  // entry 2 (0x020406) in blue, green, red
  EXPECT_EQ(out[40 + 4 * 2 + 2], 0x02);
  EXPECT_EQ(out[40 + 4 * 3 + 2], 0);  // past the file's three: black

  s = Indexed(4, 2, 8);
  // The core header is 12 bytes long with three-byte palette entries, so the palette has to be
  // widened as well as the header replaced.
  s.coreHeader = true;
  f = MakeBmp(s);
  ASSERT_TRUE(vx::CheckBmpFile(f.data(), f.size(), &l));
  EXPECT_EQ(l.headerSize, 12u);
  out.assign(size_t(l.PackedSize()), 0);
  vx::WritePackedBitmap(f.data(), f.size(), l, out.data());
  EXPECT_EQ(out[0], 40);
  EXPECT_EQ(out[40 + 4 * 255 + 1], uint8_t((255 * 0x010203) >> 8));
}

TEST(BmpFormat, RunLengthRowsExpandToTheirIndices) {
  for (uint32_t compression : {1u, 2u}) {
    int32_t bits = compression == 1 ? 8 : 4;
    // i / 3 gives runs of three and every fifth value is one higher, which breaks them up: 1, 0,
    // 0, 1, 1, 2 and so on. The highest value is 14, so it fits four bits too.
    BmpSpec s = Indexed(11, 4, bits, compression);
    // Runs, literals and lone values mixed.
    for (int32_t i = 0; i < 44; ++i) s.pixels[size_t(i)] = uint32_t((i / 3 + (i % 5 == 0)) % (1 << bits));
    std::vector<uint8_t> f = MakeBmp(s);
    vx::BmpLayout l;
    ASSERT_TRUE(vx::CheckBmpFile(f.data(), f.size(), &l)) << compression;
    std::vector<uint8_t> out(size_t(l.PackedSize()));
    vx::WritePackedBitmap(f.data(), f.size(), l, out.data());
    const uint8_t* rows = out.data() + 40 + 4 * (1 << bits);
    for (int32_t y = 0; y < 4; ++y) {
      for (int32_t x = 0; x < 11; ++x) {
        // The spec lists the top row first and the packed form stores the bottom row first, so y =
        // 0 is found at stored row 3.
        const uint8_t* row = rows + size_t(3 - y) * l.rowBytes;
        // At four bits the even x is the high half of its byte and the odd x the low half: x = 5
        // is the low half of byte 2.
        uint32_t v = bits == 8 ? row[x] : (x % 2 ? row[x / 2] & 15 : row[x / 2] >> 4);
        EXPECT_EQ(v, s.pixels[size_t(y * 11 + x)]) << compression << " " << x << "," << y;
      }
    }
    EXPECT_EQ(out[16], 0) << "the packed form is uncompressed";
  }
}

TEST(BmpFormat, RunLengthStreamsThatRunPastThePictureStopAtItsEdges) {
  BmpSpec s = Indexed(3, 2, 8, 1);
  std::vector<uint8_t> f = MakeBmp(s);
  uint32_t offset = f[10] | f[11] << 8;
  // Drops the encoded rows MakeBmp wrote, so that the hand-made stream starts exactly at the pixel
  // offset.
  f.resize(offset);
  // 255 values in a 3-pixel row, a move far past the top, literals cut short.
  for (uint8_t b : {255, 7, 0, 2, 200, 200, 9, 9, 0, 200, 1}) f.push_back(b);
  vx::BmpLayout l;
  ASSERT_TRUE(vx::CheckBmpFile(f.data(), f.size(), &l));
  std::vector<uint8_t> out(size_t(l.PackedSize()));
  vx::WritePackedBitmap(f.data(), f.size(), l, out.data());
  const uint8_t* rows = out.data() + 40 + 1024;
  EXPECT_EQ(rows[0], 7);
  EXPECT_EQ(rows[2], 7);
  EXPECT_EQ(rows[3], 0) << "row padding untouched";
  // The first byte of the next row up. The 252 values left over from the run must be dropped, not
  // carried on into this row.
  EXPECT_EQ(rows[4], 0);
}

TEST(BmpFormat, HeadersOutsideTheFileOrTheLimitsAreRefused) {
  std::vector<uint8_t> good = MakeBmp(Indexed(2, 2, 8));
  // Returns a copy of the good file with one little-endian 32-bit field replaced, so each refusal
  // has a single cause.
  auto with = [&](size_t at, uint32_t v) {
    std::vector<uint8_t> f = good;
    for (int i = 0; i < 4; ++i) f[at + size_t(i)] = uint8_t(v >> (8 * i));
    return f;
  };
  vx::BmpLayout l;
  ASSERT_TRUE(vx::CheckBmpFile(good.data(), good.size(), &l));
  // In order: pixel offset 0, pixel offset one past the end, width 32768, height -32768, 300
  // colours at 8 bits and a header size of 64.
  for (const auto& f : {with(10, 0), with(10, uint32_t(good.size()) + 1), with(18, 32768), with(22, 0xFFFF8000u),
                        with(46, 300), with(14, 64)}) {
    EXPECT_FALSE(vx::CheckBmpFile(f.data(), f.size(), &l));
  }
  // 32767 by 32767 at 32 bits is 4 GB of pixels: past the limit whatever the file.
  BmpSpec big;
  big.width = 1;
  big.height = 1;
  big.bits = 32;
  big.pixels = {0};
  std::vector<uint8_t> f = MakeBmp(big);
  // Writes 32767 into width and height as the bytes FF 7F 00 00.
  for (int i = 0; i < 4; ++i) f[18 + i] = f[22 + i] = uint8_t(32767 >> (8 * i));
  EXPECT_FALSE(vx::CheckBmpFile(f.data(), f.size(), &l));
  EXPECT_FALSE(vx::CheckPackedBitmap(good.data(), 3, &l));
  // A run-length file of a few bytes cannot ask for rows of 100 MB.
  BmpSpec rle = Indexed(2, 2, 8, 1);
  std::vector<uint8_t> r = MakeBmp(rle);
  // The small file passes first, so the refusal below comes from the new sides alone.
  ASSERT_TRUE(vx::CheckBmpFile(r.data(), r.size(), &l));
  for (int i = 0; i < 4; ++i) r[18 + i] = r[22 + i] = uint8_t(10000 >> (8 * i));
  EXPECT_FALSE(vx::CheckBmpFile(r.data(), r.size(), &l));
}

TEST(BmpFormat, SavePathsKeepAListedExtensionAndAddTheDefault) {
  EXPECT_EQ(vx::PathWithExtension("C:\\a\\shot", "bmp", "bmp"), "C:\\a\\shot.bmp");
  EXPECT_EQ(vx::PathWithExtension("C:\\a\\shot.BMP", "bmp", "bmp"), "C:\\a\\shot.BMP");
  EXPECT_EQ(vx::PathWithExtension("x.jpeg", "jpg;jpeg;jpe", "jpg"), "x.jpeg");
  EXPECT_EQ(vx::PathWithExtension("x.Jpe", "jpg;jpeg;jpe", "jpg"), "x.Jpe");
  // An extension outside the list counts as part of the name, so the default goes after it.
  EXPECT_EQ(vx::PathWithExtension("x.bmp", "jpg;jpeg;jpe", "jpg"), "x.bmp.jpg");
  EXPECT_EQ(vx::PathWithExtension("xjpg", "jpg", "jpg"), "xjpg.jpg");
  // The result is cut to 1024 characters, so a name this long loses its added extension.
  EXPECT_EQ(vx::PathWithExtension(std::string(2000, 'a'), "bmp", "bmp").size(), 1024u);
  EXPECT_EQ(vx::FolderOfPath("C:\\a\\b.bmp"), "C:\\a");
  EXPECT_EQ(vx::FolderOfPath("b.bmp"), ".");
}

TEST(BmpFormat, SurfacePixelsAtEachDepth) {
  uint8_t p[4] = {};
  vx::WriteSurfacePixel(p, 16, 0x00FF00);
  EXPECT_EQ(p[0] | p[1] << 8, 31 << 5);
  // Green keeps five bits, and 31 comes back as 31 * 8 = 248, or 0xF8, not 0xFF.
  EXPECT_EQ(vx::ReadSurfacePixel(p, 16), 0x00F800u);
  vx::WriteSurfacePixel(p, 24, 0x123456);
  EXPECT_EQ(p[0], 0x56);
  EXPECT_EQ(vx::ReadSurfacePixel(p, 24), 0x123456u);
  vx::WriteSurfacePixel(p, 32, 0xAB123456);
  // At 32 bits the top byte is kept as well.
  EXPECT_EQ(vx::ReadSurfacePixel(p, 32), 0xAB123456u);
  EXPECT_EQ(vx::ReadSurfacePixel(p, 8), 0u);
  uint8_t row[6] = {0xFF, 0x7F, 0x00, 0x7C, 0x1F, 0x00};
  uint8_t out[9];
  vx::Row555To24(row, out, 3);
  // The words are 0x7FFF, 0x7C00 and 0x001F: white, red and blue, written out blue byte first.
  // Here a full channel of 31 becomes 255, unlike the 248 ReadSurfacePixel gives.
  EXPECT_EQ(std::vector<uint8_t>(out, out + 9), (std::vector<uint8_t>{255, 255, 255, 0, 0, 255, 255, 0, 0}));
}

}  // namespace
