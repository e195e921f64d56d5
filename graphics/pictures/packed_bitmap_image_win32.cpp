// Packed-bitmap picture images: the kept block, its DIB section and the
// opaque copies into other contexts.
#include "graphics/pictures/packed_bitmap_image.h"

#include <cstring>

namespace vx {

// Both ways in end in Adopt: a block already in packed form comes directly, while outside bytes
// are checked, rewritten into a new block and then passed on. The image owns the block from the
// start, so the destructor frees it after a failure too, and a caller must not free it again.
// Afterwards the pixels exist twice: draws read the section and packed copies read the block.
// Nothing here changes either one later, so they stay equal.
PackedBitmapImage* PackedBitmapImage::Adopt(HGLOBAL block, size_t offset, const BmpLayout& layout) {
  // A negative height marks rows stored top first; the image's size is positive either way, so
  // -480 becomes 480.
  int32_t height = layout.height < 0 ? -layout.height : layout.height;
  PackedBitmapImage* image = new PackedBitmapImage(layout.width, height);
  image->block_ = block;
  image->offset_ = offset;
  image->blockSize_ = size_t(layout.PackedSize());
  image->bits_ = layout.bits;
  const uint8_t* p = static_cast<const uint8_t*>(GlobalLock(block));
  if (p) {
    p += offset;
    void* pixels = nullptr;
    image->section_ = CreateDIBSection(nullptr, reinterpret_cast<const BITMAPINFO*>(p), DIB_RGB_COLORS, &pixels,
                                       nullptr, 0);
    // The section has the block's own header, so its rows are the block's.
    if (image->section_ && pixels) {
      // The pixels follow the header and a palette of 4-byte entries: a 40-byte header with 256
      // entries puts them 1064 bytes after p.
      std::memcpy(pixels, p + layout.packedHeaderBytes + layout.paletteEntries * 4, size_t(layout.imageBytes));
    } else if (image->section_) {
      DeleteObject(image->section_);
      image->section_ = nullptr;
    }
    GlobalUnlock(block);
  }
  if (image->section_ == nullptr) {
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
  HGLOBAL block = AllocPacked(size_t(layout.PackedSize()), &out);
  if (block == nullptr) return nullptr;
  WritePackedBitmap(in, size, layout, out);
  GlobalUnlock(block);
  // The new block has no file header in front, hence offset 0. Its pointer is no longer used once
  // unlocked, since a movable block may move.
  return Adopt(block, 0, layout);
}

PackedBitmapImage::~PackedBitmapImage() {
  if (section_) DeleteObject(section_);
  if (block_) GlobalFree(block_);
}

// Always opaque: a packed bitmap has no mask.
void PackedBitmapImage::Draw(HDC dc, const CopyRects& r, bool) {
  if (section_ == nullptr || dc == nullptr) return;
  HDC memory = CreateCompatibleDC(dc);
  if (memory == nullptr) return;
  HGDIOBJ old = SelectObject(memory, section_);
  int oldMode = SetStretchBltMode(dc, COLORONCOLOR);
  if (r.srcWidth == r.dstWidth && r.srcHeight == r.dstHeight) {
    BitBlt(dc, r.dstX, r.dstY, r.dstWidth, r.dstHeight, memory, r.srcX, r.srcY, SRCCOPY);
  } else {
    StretchBlt(dc, r.dstX, r.dstY, r.dstWidth, r.dstHeight, memory, r.srcX, r.srcY, r.srcWidth, r.srcHeight,
               SRCCOPY);
  }
  SetStretchBltMode(dc, oldMode);
  // The section must leave the context, because GDI cannot delete a bitmap that is still selected
  // when the image goes.
  SelectObject(memory, old);
  DeleteDC(memory);
}

HGLOBAL PackedBitmapImage::CopyPackedBitmap() {
  uint8_t* out = nullptr;
  HGLOBAL copy = AllocPacked(blockSize_, &out);
  if (copy == nullptr) return nullptr;
  if (const uint8_t* in = static_cast<const uint8_t*>(GlobalLock(block_))) {
    // Starting at offset_ leaves out a file header kept in front; blockSize_ counts the packed
    // form alone.
    std::memcpy(out, in + offset_, blockSize_);
    GlobalUnlock(block_);
  }
  GlobalUnlock(copy);
  return copy;
}

}  // namespace vx
