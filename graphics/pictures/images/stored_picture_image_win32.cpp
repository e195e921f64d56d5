// Stored pictures: the checked pixel record, its bitmap and mask, and the
// conversion of its 16-bit pixels into a 24-bit packed bitmap.
#include "graphics/pictures/images/stored_picture_image.h"

#include <cstring>

#include "graphics/pictures/image_format.h"
#include "graphics/pictures/picture_object.h"
#include "runtime/startup/startup.h"

namespace vx {

namespace {
// A project item becomes a Picture here: the builder reads the Transparent value, has the record
// behind it checked, and wraps the resulting image. The image keeps a pointer into that record,
// which must outlive it, and copies the rows into a DIB section when first needed. A transparent
// draw alters the section and adds a one-bit mask, but the record stays untouched, so an opaque
// draw can start again from it and packed copies keep the stored pixels.
constexpr int32_t kMaxSide = 32767;

const RGBQUAD kBlackWhite[2] = {{0, 0, 0, 0}, {255, 255, 255, 0}};

// Project item kind 1: the Transparent value, then the pixel record.
bool StoredPictureItem(const uint32_t* words, uint32_t wordCount, RuntimeObject** made) {
  // One word for Transparent and four for the record's header: five words leave a room of 16
  // bytes, just enough for a picture without pixels.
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
  std::memcpy(&h, record, sizeof h);
  int32_t bits = int32_t(h.bits & 0xFFFF);
  // This image has no size and its pixels_ stays null, so Prepare never makes a bitmap and draws
  // do nothing.
  if (bits == 0) return new StoredPictureImage(0, 0);
  if (h.width < 1 || h.height < 1 || h.width > kMaxSide || h.height > kMaxSide) return nullptr;
  int64_t row = PictureRowBytes(int32_t(h.width), bits);
  uint64_t need = uint64_t(row) * h.height;
  // The first test in Make guarantees room for the header, so the subtraction cannot wrap. Bytes
  // beyond what the rows need are accepted and ignored.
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

void StoredPictureImage::Prepare() {
  if (bitmap_ || pixels_ == nullptr) return;
  bitmap_ = TopDownSection(width_, height_, bits_, nullptr, 0, &bitmapPixels_);
  // One block copy is enough because record and section both have the top row first; it relies on
  // rowBytes_ matching the section's own row length.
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
    // A mask is the sign that the bitmap's white pixels have been blackened, so both go and
    // Prepare copies the record again.
    if (mask_) DropBitmap();
    Prepare();
    return;
  }
  Prepare();
  // An existing mask means the bitmap is already blackened. If the mask cannot be made, the bitmap
  // is still unaltered and Draw copies it opaquely.
  if (mask_ || bitmap_ == nullptr) return;
  uint8_t* maskPixels = nullptr;
  mask_ = TopDownSection(width_, height_, 1, kBlackWhite, 2, &maskPixels);
  if (mask_ == nullptr) return;
  // GDI may batch its drawing, so it has to finish before the pixels are touched directly.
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
  // ANDing keeps the destination where the mask is white and clears it where black. ORing the
  // bitmap then fills the cleared pixels, while its blackened ones add nothing: d OR 0 is d.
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
  SelectObject(memory, old);
  DeleteDC(memory);
  SetStretchBltMode(dc, oldMode);
}

HGLOBAL StoredPictureImage::CopyPackedBitmap() {
  if (pixels_ == nullptr) return nullptr;
  uint8_t* rows = nullptr;
  HGLOBAL block = NewPackedBlock(width_, height_, 24, nullptr, 0, &rows);
  if (block == nullptr) return nullptr;
  size_t row = size_t(PictureRowBytes(width_, 24));
  for (int32_t y = 0; y < height_; ++y) {
    // Packed rows run bottom to top: with a height of 10, stored row 0 goes to slot 9 and row 9 to
    // slot 0.
    Row555To24(pixels_ + size_t(y) * rowBytes_, rows + size_t(height_ - 1 - y) * row, width_);
  }
  GlobalUnlock(block);
  return block;
}

void InstallStoredPictures() { SetProjectItemBuilder(1, &StoredPictureItem); }

}  // namespace vx
