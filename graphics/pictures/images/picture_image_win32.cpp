// What every kind of picture image shares: its reference count, the companion
// mask and multi-image source it lets go of, and the packed blocks it hands out.
#include "graphics/pictures/images/picture_image.h"

#include <cstring>

#include "base/strings/string.h"

namespace vx {

// An image starts with one reference, and the last Release deletes it, which also lets go of its
// companion mask and source path. The functions below make the raw blocks that images are built
// from: a DIB section whose negative header height puts row 0 on top, and a movable global block
// laid out as header, colours, rows. NewPackedBlock takes its memory from AllocPacked, and both
// return the block still locked, so a caller writes through the pointer first and unlocks
// afterwards.
PictureImage::~PictureImage() {
  if (companionMask) companionMask->Release();
  str::release(sourcePath);
}

void PictureImage::Release() {
  if (--refCount_ == 0) delete this;
}

HBITMAP TopDownSection(int32_t width, int32_t height, int32_t bits, const RGBQUAD* colors, int32_t count,
                       uint8_t** pixels) {
  struct {
    BITMAPINFOHEADER header;
    RGBQUAD colors[256];
  } info;
  std::memset(&info, 0, sizeof info);
  info.header.biSize = sizeof info.header;
  info.header.biWidth = width;
  info.header.biHeight = -height;
  info.header.biPlanes = 1;
  info.header.biBitCount = WORD(bits);
  info.header.biCompression = BI_RGB;
  info.header.biClrUsed = DWORD(count);
  if (count > 0) std::memcpy(info.colors, colors, sizeof(RGBQUAD) * size_t(count));
  void* p = nullptr;
  HBITMAP b = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &p, nullptr, 0);
  // Callers write straight into the pixels, so a section without an address counts as a failure.
  if (b && p == nullptr) {
    DeleteObject(b);
    b = nullptr;
  }
  *pixels = b ? static_cast<uint8_t*>(p) : nullptr;
  return b;
}

HGLOBAL NewPackedBlock(int32_t width, int32_t height, int32_t bits, const RGBQUAD* colors, int32_t count,
                       uint8_t** rows) {
  // Rows are padded to 32 bits: 5 pixels at 24 bits are 120 bits, (120 + 31) / 32 is 4, so 16
  // bytes.
  size_t row = size_t((int64_t(width) * bits + 31) / 32 * 4);
  size_t image = row * size_t(height);
  size_t info = sizeof(BITMAPINFOHEADER) + sizeof(RGBQUAD) * size_t(count);
  uint8_t* p = nullptr;
  HGLOBAL block = AllocPacked(info + image, &p);
  *rows = nullptr;
  if (block == nullptr) return nullptr;
  BITMAPINFOHEADER* h = reinterpret_cast<BITMAPINFOHEADER*>(p);
  h->biSize = sizeof *h;
  h->biWidth = width;
  h->biHeight = height;
  h->biPlanes = 1;
  h->biBitCount = WORD(bits);
  h->biCompression = BI_RGB;
  h->biSizeImage = DWORD(image);
  h->biXPelsPerMeter = h->biYPelsPerMeter = 2834;
  h->biClrUsed = DWORD(count);
  if (count > 0) std::memcpy(p + sizeof *h, colors, sizeof(RGBQUAD) * size_t(count));
  *rows = p + info;
  return block;
}

HGLOBAL AllocPacked(size_t n, uint8_t** p) {
  *p = nullptr;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, n);
  if (block == nullptr) return nullptr;
  *p = static_cast<uint8_t*>(GlobalLock(block));
  if (*p == nullptr) {
    GlobalFree(block);
    return nullptr;
  }
  return block;
}

}  // namespace vx
