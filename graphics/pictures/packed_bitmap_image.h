// Pictures made from a packed device-independent bitmap (bitmap files, the
// clipboard, plug-ins, database columns): the image keeps its own checked
// copy of the block and a DIB section made with the block's header.
#pragma once
#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "graphics/pictures/bmp_format.h"
#include "graphics/pictures/picture_image.h"

namespace vx {

class PackedBitmapImage final : public PictureImage {
 public:
  // Takes over a movable block holding the packed form of layout (as
  // WritePackedBitmap writes it) from byte `offset` on (a bitmap file read
  // whole keeps its 14-byte file header in front); one reference. Frees the
  // block and answers nil when no section can be made.
  static PackedBitmapImage* Adopt(HGLOBAL block, size_t offset, const BmpLayout& layout);
  // A copy of a packed bitmap from outside, checked first; nil when it is not
  // one this runtime takes.
  static PackedBitmapImage* FromPacked(const void* packed, size_t size);

  bool HasBitmap() override { return section_ != nullptr; }
  void Draw(HDC dc, const CopyRects& r, bool transparent) override;
  HGLOBAL CopyPackedBitmap() override;
  int32_t Depth() const override { return bits_; }

 private:
  PackedBitmapImage(int32_t width, int32_t height) : PictureImage(width, height) {}
  ~PackedBitmapImage() override;

  HGLOBAL block_ = nullptr;
  size_t offset_ = 0;
  size_t blockSize_ = 0;
  HBITMAP section_ = nullptr;
  int32_t bits_ = 0;
};

}  // namespace vx
