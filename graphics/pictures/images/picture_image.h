// The image behind a Picture: a counted native bitmap of one of three kinds
// (stored in the application image, made from a packed bitmap, drawable),
// with what every kind answers: its size, drawing a part of it into a device
// context, a packed copy of its pixels, and, for drawable images only, pixel
// access and a drawing target.
#pragma once
#include <windows.h>

#include <cstdint>

#include "graphics/pictures/copy_rects.h"

struct RuntimeString;

namespace vx {

class DrawingTarget;

class PictureImage {
 public:
  PictureImage(const PictureImage&) = delete;
  PictureImage& operator=(const PictureImage&) = delete;

  void Retain() { ++refCount_; }
  void Release();

  int32_t ImageWidth() const { return width_; }
  int32_t ImageHeight() const { return height_; }
  // False when the bitmap could not be made: the image has a size but draws
  // nothing and has no pixels.
  virtual bool HasBitmap() = 0;
  // Copies r (already cut to the image) into dc.
  virtual void Draw(HDC dc, const CopyRects& r, bool transparent) = 0;
  // A new movable global block holding a packed bitmap of the pixels (the
  // caller owns it), or nil.
  virtual HGLOBAL CopyPackedBitmap() = 0;
  // Drawable images give their depth, pixel address and row bytes.
  virtual bool LockPixels(int32_t* bits, uint8_t** pixels, int32_t* rowBytes) { return false; }
  virtual void UnlockPixels() {}
  // What a Graphics over the image draws into; nil for kinds that cannot be
  // drawn into.
  virtual DrawingTarget* Target() { return nullptr; }
  virtual int32_t Depth() const { return 0; }

  // The drawable image Mask made for this image (kept with it), or nil.
  PictureImage* companionMask = nullptr;
  // An image imported from a file of several images: the file's path and
  // the count; nil and 0 otherwise.
  RuntimeString* sourcePath = nullptr;
  int32_t sourceCount = 0;
  // Set when the image is converted for export: a 16-bit drawable image
  // then packs itself at 24 bits.
  bool export24 = false;

 protected:
  PictureImage(int32_t width, int32_t height) : width_(width), height_(height) {}
  virtual ~PictureImage();

  uint16_t refCount_ = 1;
  int32_t width_, height_;
};

// A top-down DIB section with `count` colours (none for deep pixels); its
// pixel address in *pixels. nil when GDI refuses.
HBITMAP TopDownSection(int32_t width, int32_t height, int32_t bits, const RGBQUAD* colors, int32_t count,
                       uint8_t** pixels);

// A new packed bitmap block (zero-filled, locked; the caller unlocks it): a
// 40-byte header of the size and depth with a positive height, 2834 pixels a
// metre, the `count` colours, and room for the rows, bottom row first, at
// *rows. nil when memory runs out.
HGLOBAL NewPackedBlock(int32_t width, int32_t height, int32_t bits, const RGBQUAD* colors, int32_t count,
                       uint8_t** rows);

// A new movable global block of n bytes, zero-filled, locked into *p (the
// caller unlocks it); nil when memory runs out.
HGLOBAL AllocPacked(size_t n, uint8_t** p);

}  // namespace vx
