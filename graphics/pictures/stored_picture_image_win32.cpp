// Stored pictures: the checked pixel record, its bitmap and mask, and the
// conversion of its 16-bit pixels into a 24-bit packed bitmap.
#include "graphics/pictures/stored_picture_image.h"

#include <cstring>

#include "graphics/pictures/image_format.h"
#include "graphics/pictures/picture_object.h"
#include "runtime/startup/startup.h"

namespace vx {

namespace {
// Draws pictures whose pixels lie in a stored record and converts them for export. Make checks the
// record and keeps a pointer into it, without copying, so the record must outlive the image. The
// GDI bitmap is built at the first need, and a mask is added at the first transparent draw, which
// also alters the bitmap. The record itself is only read, so it can restore the bitmap and feeds
// the packed copy.
constexpr int32_t kMaxSide = 32767;

// The negative height puts row 0 first in memory. With blackWhite the table holds black, left zero
// by the initialiser, and white at index 1.
HBITMAP TopDownSection(int32_t width, int32_t height, int32_t bits, bool blackWhite, uint8_t** pixels) {
  struct {
    BITMAPINFOHEADER header;
    RGBQUAD colors[2];
  } info{};
  info.header.biSize = sizeof info.header;
  info.header.biWidth = width;
  info.header.biHeight = -height;
  info.header.biPlanes = 1;
  info.header.biBitCount = WORD(bits);
  info.header.biCompression = BI_RGB;
  if (blackWhite) {
    info.header.biClrUsed = 2;
    info.colors[1] = RGBQUAD{255, 255, 255, 0};
  }
  void* p = nullptr;
  HBITMAP b = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &p, nullptr, 0);
  if (b && p == nullptr) {
    DeleteObject(b);
    b = nullptr;
  }
  *pixels = static_cast<uint8_t*>(p);
  return b;
}

// Project item kind 1: the Transparent value, then the pixel record.
bool StoredPictureItem(const uint32_t* words, uint32_t wordCount, RuntimeObject** made) {
  // One word for Transparent and at least four for the record: five words leave Make 16 bytes of
  // room.
  if (wordCount < 5) return false;
  StoredPictureImage* image =
      StoredPictureImage::Make(reinterpret_cast<const uint8_t*>(words + 1), (wordCount - 1) * 4);
  if (image == nullptr) return false;
  *made = NewPictureOver(image, int32_t(words[0]));
  return *made != nullptr;
}
}  // namespace

StoredPictureImage* StoredPictureImage::Make(const uint8_t* record, uint32_t room) {
  if (room < sizeof(StoredPixelRecord)) return nullptr;
  StoredPixelRecord h;
  // Copied out so that the byte pointer needs no particular alignment.
  std::memcpy(&h, record, sizeof h);
  int32_t bits = int32_t(h.bits & 0xFFFF);
  // A depth of 0 means an empty picture, accepted before the size is looked at.
  if (bits == 0) return new StoredPictureImage(0, 0);
  if (h.width < 1 || h.height < 1 || h.width > kMaxSide || h.height > kMaxSide) return nullptr;
  int64_t row = PictureRowBytes(int32_t(h.width), bits);
  // Worked out in 64 bits so that large sides cannot wrap. Rows of 8 bytes and a height of 10 need
  // 80, so a byteCount of 79 is refused, as is one larger than the room after the header.
  uint64_t need = uint64_t(row) * h.height;
  if (bits != 16 || h.byteCount < need || h.byteCount > room - sizeof h) return nullptr;
  StoredPictureImage* image = new StoredPictureImage(int32_t(h.width), int32_t(h.height));
  image->pixels_ = record + sizeof h;
  image->bits_ = bits;
  image->rowBytes_ = int32_t(row);
  return image;
}

StoredPictureImage::~StoredPictureImage() { DropBitmap(); }

void StoredPictureImage::DropBitmap() {
  if (bitmap_) DeleteObject(bitmap_);
  if (mask_) DeleteObject(mask_);
  bitmap_ = mask_ = nullptr;
  bitmapPixels_ = nullptr;
}

// If the section cannot be made bitmap_ stays nil, and the next call tries again. The single copy
// relies on the record's rows being as long as the section's.
void StoredPictureImage::Prepare() {
  if (bitmap_ || pixels_ == nullptr) return;
  bitmap_ = TopDownSection(width_, height_, bits_, false, &bitmapPixels_);
  if (bitmap_) std::memcpy(bitmapPixels_, pixels_, size_t(rowBytes_) * size_t(height_));
}

bool StoredPictureImage::HasBitmap() {
  Prepare();
  return bitmap_ != nullptr;
}

// A transparent draw blackens the white pixels in the bitmap and marks them
// in the mask; an opaque draw after one rebuilds the bitmap from the record.
void StoredPictureImage::PrepareMask(bool transparent) {
  if (!transparent) {
    // A mask exists only after a transparent draw, so it also tells that the bitmap's white pixels
    // have been blackened.
    if (mask_) DropBitmap();
    Prepare();
    return;
  }
  Prepare();
  // Masking must run once per bitmap: a second pass would no longer find the white pixels it has
  // to mark.
  if (mask_ || bitmap_ == nullptr) return;
  uint8_t* maskPixels = nullptr;
  mask_ = TopDownSection(width_, height_, 1, true, &maskPixels);
  // The bitmap is still unaltered here, so Draw falls back to a plain opaque copy.
  if (mask_ == nullptr) return;
  // GDI may still have batched work on the section; it must finish before the pixels are touched
  // directly.
  GdiFlush();
  int32_t maskRow = int32_t(PictureRowBytes(width_, 1));
  for (int32_t y = 0; y < height_; ++y) {
    MaskRow(bitmapPixels_ + size_t(y) * rowBytes_, maskPixels + size_t(y) * maskRow, width_, 16);
  }
}

void StoredPictureImage::Draw(HDC dc, const CopyRects& r, bool transparent) {
  PrepareMask(transparent);
  if (bitmap_ == nullptr || dc == nullptr) return;
  HDC memory = CreateCompatibleDC(dc);
  if (memory == nullptr) return;
  int oldMode = SetStretchBltMode(dc, COLORONCOLOR);
  HGDIOBJ old;
  // SRCAND keeps the destination where the mask is white and clears it where black; SRCPAINT then
  // adds the bitmap. Under white mask and black bitmap, 0x336699 stays 0x336699; a cleared pixel
  // takes the bitmap's colour.
  if (transparent && mask_) {
    COLORREF oldText = SetTextColor(dc, RGB(0, 0, 0));
    COLORREF oldBack = SetBkColor(dc, RGB(255, 255, 255));
    old = SelectObject(memory, mask_);
    StretchBlt(dc, r.dstX, r.dstY, r.dstWidth, r.dstHeight, memory, r.srcX, r.srcY, r.srcWidth, r.srcHeight, SRCAND);
    SelectObject(memory, bitmap_);
    StretchBlt(dc, r.dstX, r.dstY, r.dstWidth, r.dstHeight, memory, r.srcX, r.srcY, r.srcWidth, r.srcHeight,
               SRCPAINT);
    SetTextColor(dc, oldText);
    SetBkColor(dc, oldBack);
  } else {
    old = SelectObject(memory, bitmap_);
    StretchBlt(dc, r.dstX, r.dstY, r.dstWidth, r.dstHeight, memory, r.srcX, r.srcY, r.srcWidth, r.srcHeight,
               SRCCOPY);
  }
  // Deselects our bitmap, because GDI does not delete one that is still selected into a context.
  SelectObject(memory, old);
  DeleteDC(memory);
  SetStretchBltMode(dc, oldMode);
}

HGLOBAL StoredPictureImage::CopyPackedBitmap() {
  if (pixels_ == nullptr) return nullptr;
  // Rows are padded to a multiple of 4 bytes: 5 pixels take 15 bytes, and 18 / 4 * 4 gives 16.
  int32_t row = (3 * width_ + 3) / 4 * 4;
  size_t image = size_t(row) * size_t(height_);
  uint8_t* p = nullptr;
  HGLOBAL block = AllocPacked(sizeof(BITMAPINFOHEADER) + image, &p);
  if (block == nullptr) return nullptr;
  BITMAPINFOHEADER* h = reinterpret_cast<BITMAPINFOHEADER*>(p);
  h->biSize = sizeof *h;
  h->biWidth = width_;
  h->biHeight = height_;
  h->biPlanes = 1;
  h->biBitCount = 24;
  h->biCompression = BI_RGB;
  h->biSizeImage = DWORD(image);
  h->biXPelsPerMeter = h->biYPelsPerMeter = 2834;
  for (int32_t y = 0; y < height_; ++y) {
    // A positive biHeight means the bottom row comes first, so with 3 rows, row 0 goes to slot 2.
    // Reading the record keeps white pixels that a transparent draw blackened in the bitmap.
    Row555To24(pixels_ + size_t(y) * rowBytes_, p + sizeof *h + size_t(height_ - 1 - y) * row, width_);
  }
  GlobalUnlock(block);
  return block;
}

void InstallStoredPictures() { SetProjectItemBuilder(1, &StoredPictureItem); }

}  // namespace vx
