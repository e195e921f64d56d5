// The image behind a picture made by newPicture: a DIB section in the
// picture's depth that is also a drawing target, shared by reference count.
// It lends a memory context over its bitmap, counts how often it has become
// the drawing target, and copies itself into other device contexts, opaque or
// with its white pixels left out through a mask rebuilt after each change.
#pragma once
#include <windows.h>

#include <cstdint>

#include "graphics/pictures/copy_rects.h"
#include "graphics/pictures/images/picture_image.h"
#include "graphics/port/drawing_target.h"

namespace vx {

class DrawableImage final : public PictureImage, public DrawingTarget {
 public:
  // One reference. A size below 1 or a depth GDI cannot make leaves the
  // image without a bitmap: it has a size but draws nothing.
  static DrawableImage* Make(int32_t width, int32_t height, int32_t bitsPerPixel);

  bool HasBitmap() override { return bitmap_ != nullptr; }
  int32_t Depth() const override { return bits_; }
  uint32_t ChangeCount() const { return changeCount_; }
  HGLOBAL CopyPackedBitmap() override;
  bool LockPixels(int32_t* bits, uint8_t** pixels, int32_t* rowBytes) override;
  DrawingTarget* Target() override { return this; }

  Rect16 Bounds() override;
  int32_t Width() override { return width_; }
  int32_t Height() override { return height_; }
  HDC LendDC(uintptr_t* releaseToken) override;
  void ReturnDC(HDC dc, uintptr_t releaseToken) override;
  void Focused() override { ++changeCount_; }

  // Transparent leaves the image's white pixels out where the depth allows a
  // mask.
  void Draw(HDC dc, const CopyRects& r, bool transparent) override;

 private:
  DrawableImage(int32_t width, int32_t height, int32_t bits) : PictureImage(width, height), bits_(bits) {}
  ~DrawableImage() override;
  bool BuildMask();

  int32_t bits_;
  int32_t rowBytes_ = 0;
  HBITMAP bitmap_ = nullptr;
  uint8_t* pixels_ = nullptr;
  HBITMAP mask_ = nullptr;
  uint8_t* maskPixels_ = nullptr;
  HBITMAP maskedCopy_ = nullptr;
  uint8_t* maskedCopyPixels_ = nullptr;
  uint32_t maskChangeCount_ = 0;
  bool maskBuilt_ = false;
  HDC dc_ = nullptr;
  HGDIOBJ displaced_ = nullptr;
  int32_t dcUses_ = 0;
  uint32_t changeCount_ = 0;
};

}  // namespace vx
