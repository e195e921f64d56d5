// Pictures carried in the application image (project items of kind 1): the
// 16-bit pixel record stays in the loaded image; its bitmap is made on first
// draw, and a transparent draw masks out its white pixels.
#pragma once
#include <windows.h>

#include <cstdint>

#include "graphics/pictures/images/picture_image.h"

namespace vx {

// The pixel record's header: bits per pixel (low 16 bits), width, height and
// the byte count of the rows that follow, top row first.
struct StoredPixelRecord {
  uint32_t bits, width, height, byteCount;
};

class StoredPictureImage final : public PictureImage {
 public:
  // Checks the record against the bytes the image holds after it (`room`);
  // nil when its sizes do not fit. A first word of 0 is a picture without
  // pixels.
  static StoredPictureImage* Make(const uint8_t* record, uint32_t room);

  bool HasBitmap() override;
  void Draw(HDC dc, const CopyRects& r, bool transparent) override;
  HGLOBAL CopyPackedBitmap() override;
  int32_t Depth() const override { return bits_; }

 private:
  StoredPictureImage(int32_t width, int32_t height) : PictureImage(width, height) {}
  ~StoredPictureImage() override;
  void Prepare();
  void PrepareMask(bool transparent);
  void DropBitmap();

  const uint8_t* pixels_ = nullptr;  // inside the loaded image
  int32_t bits_ = 0;
  int32_t rowBytes_ = 0;
  HBITMAP bitmap_ = nullptr;
  uint8_t* bitmapPixels_ = nullptr;
  HBITMAP mask_ = nullptr;
};

// Registers the maker of kind-1 project items.
void InstallStoredPictures();

}  // namespace vx
