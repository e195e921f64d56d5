// Pictures made from a packed device-independent bitmap (bitmap files, the
// clipboard, plug-ins, database columns): the image keeps the checked
// header, masks and palette in a block of its own and the rows in a DIB
// section made with that header; its packed copy is the two put together.
#pragma once
#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "graphics/pictures/files/bmp_format.h"
#include "graphics/pictures/images/picture_image.h"

namespace vx {

class PackedBitmapImage final : public PictureImage {
 public:
  // Takes over a movable block holding the packed form's header, masks and
  // palette (layout.InfoSize() bytes) and makes the section; the caller then
  // writes the rows into Rows(). nil (and the block freed) when no section
  // can be made.
  static PackedBitmapImage* Make(HGLOBAL info, const BmpLayout& layout);
  // A copy of a packed bitmap from outside, checked first; nil when it is not
  // one this runtime takes.
  static PackedBitmapImage* FromPacked(const void* packed, size_t size);

  uint8_t* Rows() { return rows_; }
  bool HasBitmap() override { return section_ != nullptr; }
  void Draw(HDC dc, const CopyRects& r, bool transparent) override;
  HGLOBAL CopyPackedBitmap() override;
  int32_t Depth() const override { return bits_; }

 private:
  PackedBitmapImage(int32_t width, int32_t height) : PictureImage(width, height) {}
  ~PackedBitmapImage() override;

  HGLOBAL info_ = nullptr;
  size_t infoSize_ = 0, imageBytes_ = 0;
  HBITMAP section_ = nullptr;
  uint8_t* rows_ = nullptr;
  int32_t bits_ = 0;
};

}  // namespace vx
