// Pictures against the system's own calls on the same data: OpenAsPicture of
// a 24-bit 4000 x 3000 bitmap file against LoadImage of the same file into a
// DIB section, and a 1000 x 1000 24-bit picture drawn 1,000 times into an
// off-screen context, opaque and with its white left out, against BitBlt
// from a selected DIB section and the same AND/OR blits of a ready mask.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench.h"
#include "files/folderitem/folder_item.h"
#include "graphics/pictures/files/picture_files.h"
#include "graphics/pictures/picture_object.h"
#include "graphics/port/graphics_object.h"
#include "runtime/objects/objects.h"

namespace {

constexpr int kNotGiven = -10000;
constexpr int kSide = 1000, kDraws = 1000;

std::string WriteBigBmp() {
  const int w = 4000, h = 3000, row = (w * 3 + 3) / 4 * 4;
  char dir[MAX_PATH];
  GetTempPathA(sizeof dir, dir);
  std::string path = std::string(dir) + "vxbench_big.bmp";
  BITMAPFILEHEADER f{};
  BITMAPINFOHEADER i{};
  i.biSize = sizeof i;
  i.biWidth = w;
  i.biHeight = h;
  i.biPlanes = 1;
  i.biBitCount = 24;
  i.biSizeImage = DWORD(row) * h;
  f.bfType = 0x4D42;
  f.bfOffBits = sizeof f + sizeof i;
  f.bfSize = f.bfOffBits + i.biSizeImage;
  std::vector<unsigned char> pixels(i.biSizeImage);
  for (size_t k = 0; k < pixels.size(); ++k) pixels[k] = (unsigned char)(k * 7);
  FILE* out = std::fopen(path.c_str(), "wb");
  std::fwrite(&f, sizeof f, 1, out);
  std::fwrite(&i, sizeof i, 1, out);
  std::fwrite(pixels.data(), 1, pixels.size(), out);
  std::fclose(out);
  return path;
}

struct Offscreen {
  HDC dc;
  HBITMAP bitmap;
  HGDIOBJ old;
  void* bits = nullptr;
  Offscreen(int w, int h, int depth, const RGBQUAD* palette = nullptr) {
    struct {
      BITMAPINFOHEADER header;
      RGBQUAD colors[2];
    } info{};
    info.header.biSize = sizeof info.header;
    info.header.biWidth = w;
    info.header.biHeight = -h;
    info.header.biPlanes = 1;
    info.header.biBitCount = WORD(depth);
    if (palette) {
      info.header.biClrUsed = 2;
      info.colors[0] = palette[0];
      info.colors[1] = palette[1];
    }
    dc = CreateCompatibleDC(nullptr);
    bitmap = CreateDIBSection(dc, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0);
    old = SelectObject(dc, bitmap);
    PatBlt(dc, 0, 0, w, h, WHITENESS);
  }
  ~Offscreen() {
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
};

}  // namespace

int main() {
  vx::InstallFolderItemClass();
  vx::InstallPictures();

  std::string path = WriteBigBmp();
  RuntimeObject* f = vx::NewFolderItem(path);
  double t = bench::Time([&] {
    RuntimeObject* p = FolderItemOpenImage(f);
    bench::Keep(pictureWidthGetter(p, 0));
    vx::ReleaseObject(p);
  });
  double q = bench::Time([&] {
    HANDLE b = LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION);
    bench::Keep(b);
    DeleteObject(b);
  });
  bench::Report("pictures: open a 24-bit 4000x3000 bitmap file", t, "LoadImage", q);
  vx::ReleaseObject(f);
  DeleteFileA(path.c_str());

  // A picture half white, half red: the mask leaves half of it out.
  RuntimeObject* pic = newPicture(kSide, kSide, 24);
  RuntimeObject* pg = pictureGraphicsGetter(pic, 0);
  graphicsForeColorSetter(pg, 0, 0xFF0000);
  RuntimeGraphicsFillRect(pg, 0, 0, kSide / 2, kSide);
  vx::ReleaseObject(pg);
  Offscreen ours(kSide, kSide, 32), theirs(kSide, kSide, 32);
  RuntimeObject* g = vx::NewGraphicsForDC(ours.dc, kSide, kSide);
  Offscreen source(kSide, kSide, 24);
  RECT left{0, 0, kSide / 2, kSide};
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  FillRect(source.dc, &left, red);
  DeleteObject(red);

  auto draw = [&] {
    for (int i = 0; i < kDraws; ++i) {
      RuntimeGraphicsDrawPicture(g, pic, 0, 0, kNotGiven, kNotGiven, kNotGiven, kNotGiven, kNotGiven, kNotGiven);
    }
    vx::ReleaseDrawing();
    GdiFlush();
  };
  t = bench::Time(draw, 3);
  q = bench::Time([&] {
    for (int i = 0; i < kDraws; ++i) BitBlt(theirs.dc, 0, 0, kSide, kSide, source.dc, 0, 0, SRCCOPY);
    GdiFlush();
  }, 3);
  bench::Report("pictures: draw 1000x1000 1,000 times", t, "BitBlt", q);

  // The peer's mask and masked copy are made once, as ours are (the picture
  // does not change between draws).
  pictureTransparentSetter(pic, 0, 1);
  const RGBQUAD blackWhite[2] = {{0, 0, 0, 0}, {255, 255, 255, 0}};
  Offscreen mask(kSide, kSide, 1, blackWhite), copy(kSide, kSide, 24);
  RECT right{kSide / 2, 0, kSide, kSide};
  FillRect(mask.dc, &left, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  BitBlt(copy.dc, 0, 0, kSide, kSide, source.dc, 0, 0, SRCCOPY);
  FillRect(copy.dc, &right, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  t = bench::Time(draw, 3);
  q = bench::Time([&] {
    SetTextColor(theirs.dc, RGB(0, 0, 0));
    SetBkColor(theirs.dc, RGB(255, 255, 255));
    for (int i = 0; i < kDraws; ++i) {
      BitBlt(theirs.dc, 0, 0, kSide, kSide, mask.dc, 0, 0, SRCAND);
      BitBlt(theirs.dc, 0, 0, kSide, kSide, copy.dc, 0, 0, SRCPAINT);
    }
    GdiFlush();
  }, 3);
  bench::Report("pictures: draw 1000x1000 1,000 times with a mask", t, "the same mask blits", q);

  vx::ReleaseObject(g);
  vx::ReleaseObject(pic);
  return 0;
}
