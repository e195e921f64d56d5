// Packed-bitmap picture images: the kept block, its DIB section and the
// opaque copies into other contexts.
#include "graphics/pictures/images/packed_bitmap_image.h"

#include <cstring>

namespace vx {

PackedBitmapImage* PackedBitmapImage::Make(HGLOBAL info, const BmpLayout& layout) {
  // A negative height marks top-down rows in a bitmap header; the picture itself keeps a positive
  // size.
  int32_t height = layout.height < 0 ? -layout.height : layout.height;
  PackedBitmapImage* image = new PackedBitmapImage(layout.width, height);
  image->info_ = info;
  image->infoSize_ = size_t(layout.InfoSize());
  image->imageBytes_ = size_t(layout.imageBytes);
  image->bits_ = layout.bits;
  if (const void* p = GlobalLock(info)) {
    void* rows = nullptr;
    // The header, masks and palette are read from the block, which must stay locked during the
    // call. The row memory belongs to the section and goes with it, so rows_ is never freed on its
    // own.
    image->section_ = CreateDIBSection(nullptr, static_cast<const BITMAPINFO*>(p), DIB_RGB_COLORS, &rows, nullptr, 0);
    // Callers write through Rows() without checking it, so a section without row memory counts as
    // a failure.
    if (image->section_ && rows == nullptr) {
      DeleteObject(image->section_);
      image->section_ = nullptr;
    }
    image->rows_ = static_cast<uint8_t*>(rows);
    GlobalUnlock(info);
  }
  if (image->section_ == nullptr) {
    // The image already holds the block, so its destructor frees it here and callers must not free
    // it again.
    image->Release();
    return nullptr;
  }
  return image;
}

PackedBitmapImage* PackedBitmapImage::FromPacked(const void* packed, size_t size) {
  BmpLayout layout;
  const uint8_t* in = static_cast<const uint8_t*>(packed);
  if (in == nullptr || !CheckPackedBitmap(in, size, &layout)) return nullptr;
  uint8_t* out = nullptr;
  HGLOBAL info = AllocPacked(size_t(layout.InfoSize()), &out);
  if (info == nullptr) return nullptr;
  WritePackedHeader(in, layout, out);
  // Make locks the block itself and owns it from then on, whether it succeeds or not.
  GlobalUnlock(info);
  PackedBitmapImage* image = Make(info, layout);
  if (image) WritePackedRows(in, layout, image->Rows());
  return image;
}

PackedBitmapImage::~PackedBitmapImage() {
  if (section_) DeleteObject(section_);
  if (info_) GlobalFree(info_);
}

// Always opaque: a packed bitmap has no mask.
void PackedBitmapImage::Draw(HDC dc, const CopyRects& r, bool) {
  if (section_ == nullptr || dc == nullptr) return;
  HDC memory = CreateCompatibleDC(dc);
  if (memory == nullptr) return;
  HGDIOBJ old = SelectObject(memory, section_);
  int oldMode = SetStretchBltMode(dc, COLORONCOLOR);
  // Equal sizes need no scaling, so a plain copy is enough.
  if (r.srcWidth == r.dstWidth && r.srcHeight == r.dstHeight) {
    BitBlt(dc, r.dstX, r.dstY, r.dstWidth, r.dstHeight, memory, r.srcX, r.srcY, SRCCOPY);
  } else {
    StretchBlt(dc, r.dstX, r.dstY, r.dstWidth, r.dstHeight, memory, r.srcX, r.srcY, r.srcWidth, r.srcHeight,
               SRCCOPY);
  }
  SetStretchBltMode(dc, oldMode);
  // The section must leave the context before the context goes, since GDI does not delete a bitmap
  // that is still selected.
  SelectObject(memory, old);
  DeleteDC(memory);
}

HGLOBAL PackedBitmapImage::CopyPackedBitmap() {
  if (section_ == nullptr) return nullptr;
  uint8_t* out = nullptr;
  HGLOBAL copy = AllocPacked(infoSize_ + imageBytes_, &out);
  if (copy == nullptr) return nullptr;
  if (const void* in = GlobalLock(info_)) {
    std::memcpy(out, in, infoSize_);
    GlobalUnlock(info_);
  }
  // GDI may still hold batched drawing; it has to reach the rows before they are read directly.
  GdiFlush();
  // The rows follow the palette without a gap and keep the section's own order, so nothing is
  // flipped.
  std::memcpy(out + infoSize_, rows_, imageBytes_);
  GlobalUnlock(copy);
  return copy;
}

}  // namespace vx
