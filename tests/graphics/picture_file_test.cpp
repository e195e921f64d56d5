// Pictures read from and written to files, as an application sees them:
// bitmap files of every depth and row order give their exact pixels when
// drawn, hostile files give nil, saved pictures read back pixel for pixel and
// replace a file only when complete; JPEG goes through the system's codecs;
// RGBSurface, Mask, ImageCount and IndexedImage; pictures stored in the
// application image and pictures made from packed bitmaps.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/strings/string.h"
#include "files/folderitem/file_dialogs.h"
#include "files/folderitem/folder_item.h"
#include "files/folderitem/folder_item_routines.h"
#include "graphics/pictures/files/picture_files.h"
#include "graphics/pictures/images/stored_picture_image.h"
#include "graphics/pictures/picture_object.h"
#include "graphics/pictures/rgb_surface.h"
#include "runtime/objects/objects.h"
#include "tests/files/temp_folder.h"
#include "tests/graphics/bmp_fixture.h"
#include "tests/graphics/canvas_fixture.h"

namespace {

using vxtest::BmpSpec;
using vxtest::MakeBmp;
using vxtest::OffscreenCanvas;

constexpr int32_t kNotGiven = -10000;
constexpr uint32_t kWhite = 0xFFFFFF, kBlack = 0, kRed = 0xFF0000, kBlue = 0x0000FF;

class PictureFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    vx::InstallFolderItemClass();
    vx::InstallPictures();
  }
  std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::string path = dir_ / name;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    return path;
  }
  std::vector<uint8_t> Read(const std::string& path) {
    std::vector<uint8_t> out;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return out;
    int c;
    while ((c = std::fgetc(f)) != EOF) out.push_back(uint8_t(c));
    std::fclose(f);
    return out;
  }
  // OpenAsPicture of a path (nil or a new reference).
  RuntimeObject* Open(const std::string& path) {
    RuntimeObject* f = vx::NewFolderItem(path);
    RuntimeObject* p = FolderItemOpenImage(f);
    vx::ReleaseObject(f);
    return p;
  }
  // The picture's pixels as drawn into a canvas of its size.
  std::vector<uint32_t> Pixels(RuntimeObject* p) {
    int32_t w = pictureWidthGetter(p, 0), h = pictureHeightGetter(p, 0);
    OffscreenCanvas c(w, h);
    c.Clear(0x123456);
    RuntimeGraphicsDrawPicture(c.g(), p, 0, 0, kNotGiven, kNotGiven, kNotGiven, kNotGiven, kNotGiven, kNotGiven);
    std::vector<uint32_t> out;
    for (int32_t y = 0; y < h; ++y) {
      for (int32_t x = 0; x < w; ++x) out.push_back(c.At(x, y));
    }
    return out;
  }
  filestest::TempFolder dir_;
};

// A 7 by 5 pattern of colours, distinct in each row and column.
std::vector<uint32_t> Pattern(int32_t w, int32_t h, const std::vector<uint32_t>& colours) {
  std::vector<uint32_t> out;
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) out.push_back(colours[size_t((x * 3 + y * 5 + (x * y)) % colours.size())]);
  }
  return out;
}

struct DepthCase {
  int32_t bits;
  bool topDown;
  uint32_t compression;
  bool core;
  int32_t extraPalette;  // entries of a palette a deep file carries anyway
};

TEST_F(PictureFiles, BitmapFilesOfEveryDepthGiveTheirExactPixels) {
  // Colours every depth holds exactly (5-bit channels for 16 bits).
  const std::vector<uint32_t> colours = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000, 0x00FFFF, 0xFF00FF};
  const DepthCase cases[] = {
      {1, false, 0, false, 0},  {1, true, 0, false, 0},  {4, false, 0, false, 0},  {4, true, 0, false, 0},
      {8, false, 0, false, 0},  {8, true, 0, false, 0},  {8, false, 0, true, 0},   {8, false, 1, false, 0},
      {4, false, 2, false, 0},  {16, false, 0, false, 0}, {16, true, 0, false, 0}, {16, false, 3, false, 0},
      {24, false, 0, false, 0}, {24, true, 0, false, 0}, {24, false, 0, false, 16}, {32, false, 0, false, 0},
      {32, true, 0, false, 0},  {32, true, 3, false, 0},
  };
  for (const DepthCase& k : cases) {
    BmpSpec s;
    s.width = 13;  // rows end in padding at every depth
    s.height = 6;
    s.bits = k.bits;
    s.topDown = k.topDown;
    s.compression = k.compression;
    s.coreHeader = k.core;
    std::vector<uint32_t> expected;
    if (k.bits <= 8) {
      int32_t n = 1 << k.bits;
      for (int32_t i = 0; i < n; ++i) s.palette.push_back(colours[size_t(i) % colours.size()]);
      s.paletteCount = n;
      std::vector<uint32_t> indices;
      for (int32_t i = 0; i < n && i < int32_t(colours.size()); ++i) indices.push_back(uint32_t(i));
      s.pixels = Pattern(s.width, s.height, indices);
      for (uint32_t i : s.pixels) expected.push_back(s.palette[i]);
    } else {
      s.paletteCount = k.extraPalette;
      s.palette.assign(size_t(k.extraPalette), 0x00FF00);
      s.pixels = Pattern(s.width, s.height, colours);
      expected = s.pixels;
    }
    std::string name = "d" + std::to_string(k.bits) + (k.topDown ? "t" : "b") + std::to_string(k.compression) +
                       (k.core ? "c" : "") + std::to_string(k.extraPalette) + ".bmp";
    RuntimeObject* p = Open(Write(name, MakeBmp(s)));
    ASSERT_NE(p, nullptr) << name;
    EXPECT_EQ(pictureWidthGetter(p, 0), 13) << name;
    EXPECT_EQ(pictureHeightGetter(p, 0), 6) << name;
    EXPECT_EQ(Pixels(p), expected) << name;
    EXPECT_EQ(pictureImageCountGetter(p, 0), 1);
    EXPECT_EQ(pictureGraphicsGetter(p, 0), nullptr) << "a packed bitmap cannot be drawn into";
    EXPECT_EQ(pictureRGBSurfaceGetter(p, 0), nullptr);
    vx::ReleaseObject(p);
  }
}

TEST_F(PictureFiles, RunLengthMovesAndEarlyEndsLeaveIndexZero) {
  // RLE8 4 by 3: row 0 (bottom) two runs, then a move of (1, 1), a value, and
  // the end of the picture; everything else keeps palette entry 0.
  std::vector<uint8_t> rle = {2, 1, 2, 2, 0, 0, 0, 2, 1, 1, 1, 3, 0, 1};
  BmpSpec s;
  s.width = 4;
  s.height = 3;
  s.bits = 8;
  s.compression = 1;
  s.paletteCount = 256;
  s.palette.assign(256, kBlack);
  s.palette[0] = kWhite;
  s.palette[1] = kRed;
  s.palette[2] = kBlue;
  s.palette[3] = 0x00FF00;
  s.pixels.assign(12, 0);
  std::vector<uint8_t> file = MakeBmp(s);
  uint32_t offset = file[10] | (file[11] << 8);
  file.resize(offset);
  file.insert(file.end(), rle.begin(), rle.end());
  RuntimeObject* p = Open(Write("moves.bmp", file));
  ASSERT_NE(p, nullptr);
  // Top row first: row 2, row 1, row 0 (the bottom).
  std::vector<uint32_t> expected = {kWhite, 0x00FF00, kWhite, kWhite,  //
                                    kWhite, kWhite,   kWhite, kWhite,  //
                                    kRed,   kRed,     kBlue,  kBlue};
  EXPECT_EQ(Pixels(p), expected);
  vx::ReleaseObject(p);
}

TEST_F(PictureFiles, HostileFilesGiveNil) {
  BmpSpec s;
  s.width = 4;
  s.height = 4;
  s.bits = 8;
  s.paletteCount = 256;
  s.palette.assign(256, kRed);
  s.pixels.assign(16, 1);
  const std::vector<uint8_t> good = MakeBmp(s);
  auto with = [&](size_t at, uint32_t v, int bytes) {
    std::vector<uint8_t> f = good;
    for (int i = 0; i < bytes; ++i) f[at + size_t(i)] = uint8_t(v >> (8 * i));
    return f;
  };
  std::vector<uint8_t> truncated = good;
  truncated.resize(truncated.size() - 1);
  std::vector<uint8_t> notBm = good;
  notBm[0] = 'X';
  const std::vector<std::vector<uint8_t>> hostile = {
      {},
      {'B', 'M'},
      notBm,
      truncated,
      with(10, 0xFFFFFF00u, 4),  // pixels far past the end
      with(10, 20, 4),           // pixels inside the header
      with(14, 200, 4),          // an unknown header size
      with(14, 0xFFFFFFFFu, 4),
      with(18, 0, 4),            // width 0
      with(18, 0x80000000u, 4),  // width negative
      with(18, 100000, 4),       // too wide
      with(22, 0, 4),            // height 0
      with(22, 0x80000000u, 4),  // the most negative height
      with(22, 40000, 4),
      with(26, 2, 2),            // two planes
      with(28, 7, 2),            // 7 bits per pixel
      with(28, 0, 2),
      with(30, 4, 4),            // JPEG inside
      with(30, 3, 4),            // bit fields at 8 bits
      with(30, 2, 4),            // RLE4 at 8 bits
      with(46, 257, 4),          // more palette entries than 8 bits hold
      with(46, 0xFFFFFFFFu, 4),
      with(18, 30000, 4),        // 30000 x 4 needs rows the file does not have
  };
  // The good file opens, so each case fails for its one change.
  RuntimeObject* ok = Open(Write("good.bmp", good));
  ASSERT_NE(ok, nullptr);
  vx::ReleaseObject(ok);
  // The header's file size is not trusted for anything: the file's own is.
  ok = Open(Write("huge.bmp", with(2, 0xFFFFFFF0u, 4)));
  ASSERT_NE(ok, nullptr);
  vx::ReleaseObject(ok);
  int n = 0;
  for (const auto& bytes : hostile) {
    EXPECT_EQ(Open(Write("h" + std::to_string(n) + ".bmp", bytes)), nullptr) << "case " << n;
    ++n;
  }
  EXPECT_EQ(Open(dir_ / "missing.bmp"), nullptr);
  EXPECT_EQ(FolderItemOpenImage(nullptr), nullptr);
  // "BM" under another extension is not read as a bitmap; the codecs decide.
  RuntimeObject* upper = Open(Write("x.BMP", notBm));
  EXPECT_EQ(upper, nullptr);
}

TEST_F(PictureFiles, ASavedPictureReadsBackPixelForPixelAtEveryDepth) {
  for (int32_t bits : {1, 4, 8, 16, 24}) {
    RuntimeObject* p = newPicture(11, 7, bits);
    RuntimeObject* g = pictureGraphicsGetter(p, 0);
    graphicsForeColorSetter(g, 0, kBlack);
    RuntimeGraphicsFillRect(g, 1, 1, 4, 3);
    if (bits >= 4) {
      graphicsForeColorSetter(g, 0, kRed);
      RuntimeGraphicsFillRect(g, 6, 2, 3, 4);
    }
    std::string path = dir_ / ("saved" + std::to_string(bits) + ".bmp");
    RuntimeObject* f = vx::NewFolderItem(path);
    EXPECT_EQ(FolderItemSaveAsPicture(f, p), 1);
    RuntimeObject* back = FolderItemOpenImage(f);
    ASSERT_NE(back, nullptr) << bits;
    EXPECT_EQ(Pixels(back), Pixels(p)) << bits;
    // The file: "BM", its own size, the pixel offset after header and palette.
    std::vector<uint8_t> bytes = Read(path);
    ASSERT_GE(bytes.size(), 54u);
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(bytes[1], 'M');
    uint32_t size = bytes[2] | bytes[3] << 8 | bytes[4] << 16 | uint32_t(bytes[5]) << 24;
    uint32_t offset = bytes[10] | bytes[11] << 8;
    EXPECT_EQ(size, bytes.size());
    EXPECT_EQ(offset, 54u + (bits <= 8 ? 4u << bits : 0u)) << bits;
    vx::ReleaseObject(back);
    vx::ReleaseObject(f);
    vx::ReleaseObject(g);
    vx::ReleaseObject(p);
  }
}

TEST_F(PictureFiles, SavingAddsTheExtensionAndReplacesOnlyWithACompleteFile) {
  RuntimeObject* p = newPicture(5, 5, 24);
  RuntimeObject* f = vx::NewFolderItem(dir_ / "shot");
  EXPECT_EQ(FolderItemSaveAsPicture(f, p), 1);
  EXPECT_EQ(vx::FolderItemPath(f), dir_ / "shot.bmp");
  EXPECT_FALSE(Read(dir_ / "shot.bmp").empty());
  vx::ReleaseObject(f);
  f = vx::NewFolderItem(dir_ / "kept.BMP");
  EXPECT_EQ(FolderItemSaveAsPicture(f, p), 1);
  EXPECT_EQ(vx::FolderItemPath(f), dir_ / "kept.BMP");
  vx::ReleaseObject(f);

  // An existing file is replaced whole, and a save that cannot happen leaves
  // it as it was and says so.
  std::string old = Write("old.bmp", {'o', 'l', 'd'});
  f = vx::NewFolderItem(old);
  EXPECT_EQ(FolderItemSaveAsPicture(f, nullptr), 0);
  EXPECT_EQ(Read(old), (std::vector<uint8_t>{'o', 'l', 'd'}));
  RuntimeObject* noBitmap = newPicture(0, 5, 24);
  EXPECT_EQ(FolderItemSaveAsPicture(f, noBitmap), 0);
  EXPECT_EQ(Read(old).size(), 3u);
  EXPECT_EQ(FolderItemSaveAsPicture(f, p), 1);
  EXPECT_EQ(Read(old).size(), 54u + 5 * 16);
  vx::ReleaseObject(f);
  f = vx::NewFolderItem(dir_ / "no such folder\\x.bmp");
  EXPECT_EQ(FolderItemSaveAsPicture(f, p), 0);
  vx::ReleaseObject(f);
  // No temporary file is left behind.
  WIN32_FIND_DATAA found;
  HANDLE h = FindFirstFileA((dir_ / "vxt*").c_str(), &found);
  EXPECT_EQ(h, INVALID_HANDLE_VALUE);
  if (h != INVALID_HANDLE_VALUE) FindClose(h);
  vx::ReleaseObject(noBitmap);
  vx::ReleaseObject(p);
}

TEST_F(PictureFiles, JpegThroughTheSystemCodecs) {
  RuntimeObject* p = newPicture(32, 16, 24);
  RuntimeObject* g = pictureGraphicsGetter(p, 0);
  graphicsForeColorSetter(g, 0, kRed);
  RuntimeGraphicsFillRect(g, 0, 0, 16, 16);
  RuntimeObject* f = vx::NewFolderItem(dir_ / "photo");
  ASSERT_EQ(FolderItemSaveAsJPEG(f, p), 1);
  EXPECT_EQ(vx::FolderItemPath(f), dir_ / "photo.jpg");
  std::vector<uint8_t> bytes = Read(dir_ / "photo.jpg");
  ASSERT_GE(bytes.size(), 4u);
  EXPECT_EQ(bytes[0], 0xFF);
  EXPECT_EQ(bytes[1], 0xD8);
  RuntimeObject* back = FolderItemOpenImage(f);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(pictureWidthGetter(back, 0), 32);
  EXPECT_EQ(pictureHeightGetter(back, 0), 16);
  EXPECT_EQ(pictureImageCountGetter(back, 0), 1);
  // Lossy, but red stays red and white stays white away from the edge.
  RuntimeObject* s = pictureRGBSurfaceGetter(back, 0);
  ASSERT_NE(s, nullptr);
  uint32_t left = rgbSurfaceGetPixel(s, 4, 8), right = rgbSurfaceGetPixel(s, 28, 8);
  EXPECT_GT(left >> 16, 0xE0u);
  EXPECT_LT((left >> 8) & 255, 0x30u);
  EXPECT_GT(right & 255, 0xE0u);
  EXPECT_GT((right >> 8) & 255, 0xE0u);
  vx::ReleaseObject(s);
  for (const char* name : {"a.jpeg", "b.JPE"}) {
    RuntimeObject* k = vx::NewFolderItem(dir_ / name);
    EXPECT_EQ(FolderItemSaveAsJPEG(k, p), 1);
    EXPECT_EQ(vx::FolderItemPath(k), dir_ / name);
    vx::ReleaseObject(k);
  }
  // The same in memory, as database columns keep it.
  std::string jpeg;
  ASSERT_TRUE(vx::PictureJpegBytes(p, &jpeg));
  EXPECT_EQ(uint8_t(jpeg[0]), 0xFF);
  RuntimeObject* fromBytes = vx::NewPictureFromImageBytes(jpeg.data(), jpeg.size());
  ASSERT_NE(fromBytes, nullptr);
  EXPECT_EQ(pictureWidthGetter(fromBytes, 0), 32);
  vx::ReleaseObject(fromBytes);
  EXPECT_EQ(vx::NewPictureFromImageBytes(jpeg.data(), 10), nullptr) << "a cut stream";
  EXPECT_FALSE(vx::PictureJpegBytes(nullptr, &jpeg));
  // A file the codecs do not know gives nil.
  EXPECT_EQ(Open(Write("text.png", {'h', 'e', 'l', 'l', 'o'})), nullptr);
  vx::ReleaseObject(back);
  vx::ReleaseObject(f);
  vx::ReleaseObject(g);
  vx::ReleaseObject(p);
}

bool ChooseExport(const vx::FileDialogRequest& r, std::string* chosen);
std::string gExportPath;
bool ChooseExport(const vx::FileDialogRequest& r, std::string* chosen) {
  if (!r.save || gExportPath.empty()) return false;
  *chosen = gExportPath;
  return true;
}

TEST_F(PictureFiles, ExportWritesWhatTheDialogChose) {
  RuntimeObject* p = newPicture(8, 8, 24);
  vx::SetFileDialogHook(&ChooseExport);
  gExportPath = dir_ / "export.bmp";
  EXPECT_EQ(exportPicture(p), 1);
  EXPECT_EQ(Read(gExportPath).size(), 54u + 8 * 24);
  gExportPath = dir_ / "export.jpg";
  EXPECT_EQ(exportPicture(p), 1);
  EXPECT_EQ(Read(gExportPath)[0], 0xFF);
  gExportPath.clear();
  EXPECT_EQ(exportPicture(p), 0);  // cancelled
  vx::SetFileDialogHook(nullptr);
  vx::ReleaseObject(p);
}

TEST_F(PictureFiles, SurfacesMasksAndIndexedImages) {
  RuntimeObject* p24 = newPicture(10, 10, 32);
  RuntimeObject* s = pictureRGBSurfaceGetter(p24, 0);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(rgbSurfaceGetPixel(s, 0, 0), kWhite);
  EXPECT_EQ(rgbSurfaceGetPixel(s, 9, 9), kWhite);
  EXPECT_EQ(rgbSurfaceGetPixel(s, 10, 0), 0u);
  EXPECT_EQ(rgbSurfaceGetPixel(s, 0, -1), 0u);
  rgbSurfaceSetPixel(s, 3, 4, 0x123456);
  rgbSurfaceSetPixel(s, 10, 4, kBlack);  // outside: nothing
  EXPECT_EQ(rgbSurfaceGetPixel(s, 3, 4), 0x123456u);
  // The surface holds the picture: it outlives the application's reference.
  vx::ReleaseObject(p24);
  EXPECT_EQ(rgbSurfaceGetPixel(s, 3, 4), 0x123456u);
  vx::ReleaseObject(s);

  RuntimeObject* p16 = newPicture(4, 4, 16);
  s = pictureRGBSurfaceGetter(p16, 0);
  ASSERT_NE(s, nullptr);
  rgbSurfaceSetPixel(s, 1, 1, 0x00FF00);
  EXPECT_EQ(rgbSurfaceGetPixel(s, 1, 1), 0x00F800u);
  vx::ReleaseObject(s);
  RuntimeObject* p8 = newPicture(4, 4, 8);
  EXPECT_EQ(pictureRGBSurfaceGetter(p8, 0), nullptr);

  RuntimeObject* m1 = pictureMaskGetter(p16, 0);
  RuntimeObject* m2 = pictureMaskGetter(p16, 0);
  ASSERT_NE(m1, nullptr);
  EXPECT_EQ(m1, m2);
  EXPECT_EQ(vx::PictureImageDepth(m1), 8);
  EXPECT_EQ(pictureWidthGetter(m1, 0), 4);
  {
    OffscreenCanvas c(4, 4);
    RuntimeGraphicsDrawPicture(c.g(), m1, 0, 0, kNotGiven, kNotGiven, kNotGiven, kNotGiven, kNotGiven, kNotGiven);
    EXPECT_EQ(c.Count(kBlack), 16);
  }
  vx::ReleaseObject(m1);
  vx::ReleaseObject(m2);

  RuntimeObject* same = pictureIndexedImage(p16, 1);
  ASSERT_NE(same, nullptr);
  EXPECT_EQ(vx::AsPicture(same)->image, vx::AsPicture(p16)->image);
  EXPECT_EQ(pictureImageCountGetter(same, 0), 1);
  EXPECT_EQ(pictureImageCountGetter(nullptr, 0), 0);
  EXPECT_EQ(pictureMaskGetter(nullptr, 0), nullptr);
  vx::ReleaseObject(same);
  vx::ReleaseObject(p16);
  vx::ReleaseObject(p8);
}

// A stored picture record: 16-bit rows, top row first, padded to 4 bytes.
std::vector<uint32_t> StoredRecord(int32_t w, int32_t h, uint16_t fill, uint16_t spot) {
  int32_t row = (w * 2 + 3) / 4 * 4;
  std::vector<uint8_t> pixels(size_t(row * h), 0);
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      uint16_t v = (x == 1 && y == 1) ? spot : fill;
      pixels[size_t(y * row + 2 * x)] = uint8_t(v);
      pixels[size_t(y * row + 2 * x + 1)] = uint8_t(v >> 8);
    }
  }
  std::vector<uint32_t> words = {16, uint32_t(w), uint32_t(h), uint32_t(pixels.size())};
  words.resize(4 + pixels.size() / 4);
  std::memcpy(&words[4], pixels.data(), pixels.size());
  return words;
}

TEST_F(PictureFiles, StoredPicturesDrawLeaveWhiteOutAndPackAt24Bits) {
  std::vector<uint32_t> record = StoredRecord(3, 3, 0x7FFF, 0x7C00);  // white with one red pixel
  vx::StoredPictureImage* image =
      vx::StoredPictureImage::Make(reinterpret_cast<const uint8_t*>(record.data()), uint32_t(record.size() * 4));
  ASSERT_NE(image, nullptr);
  RuntimeObject* p = vx::NewPictureOver(image);
  EXPECT_EQ(pictureWidthGetter(p, 0), 3);
  EXPECT_EQ(pictureGraphicsGetter(p, 0), nullptr);
  OffscreenCanvas c(3, 3);
  c.Clear(kBlue);
  pictureTransparentSetter(p, 0, 1);
  RuntimeGraphicsDrawPicture(c.g(), p, 0, 0, kNotGiven, kNotGiven, kNotGiven, kNotGiven, kNotGiven, kNotGiven);
  EXPECT_EQ(c.Count(kBlue), 8);
  EXPECT_EQ(c.At(1, 1), kRed);
  pictureTransparentSetter(p, 0, 0);
  RuntimeGraphicsDrawPicture(c.g(), p, 0, 0, kNotGiven, kNotGiven, kNotGiven, kNotGiven, kNotGiven, kNotGiven);
  EXPECT_EQ(c.Count(kWhite), 8) << "an opaque draw brings the white back";
  HGLOBAL packed = vx::PicturePackedBitmap(p);
  ASSERT_NE(packed, nullptr);
  const BITMAPINFOHEADER* h = static_cast<const BITMAPINFOHEADER*>(GlobalLock(packed));
  EXPECT_EQ(h->biBitCount, 24);
  EXPECT_EQ(h->biHeight, 3);
  const uint8_t* rows = reinterpret_cast<const uint8_t*>(h + 1);
  // Bottom-up: the red pixel (1, 1) is in the middle row either way.
  EXPECT_EQ(rows[12 + 3], 0);
  EXPECT_EQ(rows[12 + 5], 255);
  EXPECT_EQ(rows[0], 255);
  GlobalUnlock(packed);
  GlobalFree(packed);
  vx::ReleaseObject(p);

  // Records whose sizes do not fit what follows them are refused.
  std::vector<uint32_t> lying = record;
  lying[3] = 1000;
  EXPECT_EQ(vx::StoredPictureImage::Make(reinterpret_cast<const uint8_t*>(lying.data()), 40), nullptr);
  lying = record;
  lying[1] = 100000;
  EXPECT_EQ(vx::StoredPictureImage::Make(reinterpret_cast<const uint8_t*>(lying.data()), uint32_t(lying.size() * 4)),
            nullptr);
  std::vector<uint32_t> empty = {0, 0, 0, 0};
  vx::StoredPictureImage* none = vx::StoredPictureImage::Make(reinterpret_cast<const uint8_t*>(empty.data()), 16);
  ASSERT_NE(none, nullptr);
  RuntimeObject* q = vx::NewPictureOver(none);
  EXPECT_EQ(pictureWidthGetter(q, 0), 0);
  EXPECT_EQ(vx::PicturePackedBitmap(q), nullptr);
  vx::ReleaseObject(q);
}

TEST_F(PictureFiles, PicturesFromPackedBitmapsAndBackAgain) {
  RuntimeObject* p = newPicture(6, 3, 8);
  RuntimeObject* g = pictureGraphicsGetter(p, 0);
  graphicsForeColorSetter(g, 0, kRed);
  RuntimeGraphicsFillRect(g, 0, 0, 3, 3);
  HGLOBAL packed = vx::PicturePackedBitmap(p);
  ASSERT_NE(packed, nullptr);
  RuntimeObject* copy =
      vx::NewPictureFromPackedBitmap(GlobalLock(packed), GlobalSize(packed));
  GlobalUnlock(packed);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(Pixels(copy), Pixels(p));
  // A block shorter than its header says is refused.
  EXPECT_EQ(vx::NewPictureFromPackedBitmap(GlobalLock(packed), 60), nullptr);
  GlobalUnlock(packed);
  GlobalFree(packed);
  vx::ReleaseObject(copy);
  vx::ReleaseObject(g);
  vx::ReleaseObject(p);
}

}  // namespace
