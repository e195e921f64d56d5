// Drawable picture images: the DIB section, its lent memory context, the
// white-pixel mask and the copies into other contexts.
#include "graphics/pictures/images/drawable_image.h"

#include <cstring>

#include "graphics/pictures/files/bmp_format.h"
#include "graphics/pictures/image_format.h"

namespace vx {

namespace {
// The depth's standard palette as a colour table; the number of entries.
int32_t StandardColors(int32_t bits, RGBQUAD* colors) {
  PaletteEntry palette[256];
  int32_t n = StandardPalette(bits, palette);
  for (int32_t i = 0; i < n; ++i) colors[i] = RGBQUAD{palette[i].blue, palette[i].green, palette[i].red, 0};
  return n;
}

// A section of the size and depth with that depth's standard palette (the
// mask's is black, white).
HBITMAP Section(int32_t width, int32_t height, int32_t bits, bool blackWhite, void** pixels) {
  RGBQUAD colors[256];
  int32_t n = StandardColors(bits, colors);
  if (blackWhite) {
    colors[0] = RGBQUAD{0, 0, 0, 0};
    colors[1] = RGBQUAD{255, 255, 255, 0};
  }
  uint8_t* p = nullptr;
  HBITMAP b = TopDownSection(width, height, bits, colors, n, &p);
  *pixels = p;
  return b;
}
}  // namespace

DrawableImage* DrawableImage::Make(int32_t width, int32_t height, int32_t bitsPerPixel) {
  int32_t bits = PictureDepth(bitsPerPixel);
  DrawableImage* image = new DrawableImage(width < 0 ? 0 : width, height < 0 ? 0 : height, bits);
  int64_t row = PictureRowBytes(image->width_, bits);
  // Sizes below 1 would make GDI flip (negative) or refuse (zero) the section;
  // sizes past 2 GB of pixels are refused before GDI sees them.
  if (image->width_ < 1 || image->height_ < 1 || bits < 1 || row <= 0 || row * image->height_ > INT32_MAX) {
    return image;
  }
  image->rowBytes_ = int32_t(row);
  void* pixels = nullptr;
  image->bitmap_ = Section(image->width_, image->height_, bits, false, &pixels);
  image->pixels_ = static_cast<uint8_t*>(pixels);
  if (image->bitmap_) {
    uintptr_t token = 0;
    if (HDC dc = image->LendDC(&token)) {
      RECT all{0, 0, image->width_, image->height_};
      FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
      image->ReturnDC(dc, token);
    }
  }
  return image;
}

DrawableImage::~DrawableImage() {
  if (FocusedDrawingTarget() == this) FocusDrawingTarget(nullptr);
  if (dc_) {
    SelectObject(dc_, displaced_);
    DeleteDC(dc_);
  }
  if (bitmap_) DeleteObject(bitmap_);
  if (mask_) DeleteObject(mask_);
  if (maskedCopy_) DeleteObject(maskedCopy_);
}

Rect16 DrawableImage::Bounds() { return RectFromExtent(0, 0, width_, height_); }

HDC DrawableImage::LendDC(uintptr_t* releaseToken) {
  *releaseToken = 0;
  if (bitmap_ == nullptr) return nullptr;
  if (dc_ == nullptr) {
    HDC screen = GetDC(nullptr);
    dc_ = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    if (dc_ == nullptr) return nullptr;
    displaced_ = SelectObject(dc_, bitmap_);
    SetTextAlign(dc_, TA_BASELINE | TA_LEFT);
  }
  ++dcUses_;
  return dc_;
}

void DrawableImage::ReturnDC(HDC dc, uintptr_t) {
  if (dc == nullptr || dc != dc_ || dcUses_ == 0) return;
  if (--dcUses_ > 0) return;
  SelectObject(dc_, displaced_);
  DeleteDC(dc_);
  dc_ = nullptr;
  displaced_ = nullptr;
}

bool DrawableImage::BuildMask() {
  if (maskBuilt_ && maskChangeCount_ == changeCount_) return true;
  if (!DepthHasMask(bits_)) return false;
  void* pixels = nullptr;
  if (mask_ == nullptr) {
    mask_ = Section(width_, height_, 1, true, &pixels);
    if (mask_ == nullptr) return false;
    maskPixels_ = static_cast<uint8_t*>(pixels);
  }
  if (maskedCopy_ == nullptr) {
    maskedCopy_ = Section(width_, height_, bits_, false, &pixels);
    if (maskedCopy_ == nullptr) return false;
    maskedCopyPixels_ = static_cast<uint8_t*>(pixels);
  }
  GdiFlush();
  std::memcpy(maskedCopyPixels_, pixels_, size_t(rowBytes_) * size_t(height_));
  int32_t maskRow = int32_t(PictureRowBytes(width_, 1));
  for (int32_t y = 0; y < height_; ++y) {
    MaskRow(maskedCopyPixels_ + size_t(y) * rowBytes_, maskPixels_ + size_t(y) * maskRow, width_, bits_);
  }
  maskChangeCount_ = changeCount_;
  // While the image is the drawing target it may be drawn into again without
  // becoming the target anew, so a mask built then is not kept.
  maskBuilt_ = FocusedDrawingTarget() != this;
  return true;
}

void DrawableImage::Draw(HDC dc, const CopyRects& r, bool transparent) {
  if (bitmap_ == nullptr || dc == nullptr) return;
  int oldMode = SetStretchBltMode(dc, COLORONCOLOR);
  if (transparent && BuildMask()) {
    // The mask is black where the image is drawn and white where it is not:
    // ANDed it clears the drawn part, ORed the masked copy fills it. Black and
    // white text and background colours keep the one-bit source as it is.
    HDC memory = CreateCompatibleDC(dc);
    COLORREF oldText = SetTextColor(dc, RGB(0, 0, 0));
    COLORREF oldBack = SetBkColor(dc, RGB(255, 255, 255));
    HGDIOBJ old = SelectObject(memory, mask_);
    StretchBlt(dc, r.dstX, r.dstY, r.dstWidth, r.dstHeight, memory, r.srcX, r.srcY, r.srcWidth, r.srcHeight, SRCAND);
    SelectObject(memory, maskedCopy_);
    StretchBlt(dc, r.dstX, r.dstY, r.dstWidth, r.dstHeight, memory, r.srcX, r.srcY, r.srcWidth, r.srcHeight,
               SRCPAINT);
    SelectObject(memory, old);
    DeleteDC(memory);
    SetTextColor(dc, oldText);
    SetBkColor(dc, oldBack);
  } else {
    uintptr_t token = 0;
    if (HDC source = LendDC(&token)) {
      StretchBlt(dc, r.dstX, r.dstY, r.dstWidth, r.dstHeight, source, r.srcX, r.srcY, r.srcWidth, r.srcHeight,
                 SRCCOPY);
      ReturnDC(source, token);
    }
  }
  SetStretchBltMode(dc, oldMode);
}

bool DrawableImage::LockPixels(int32_t* bits, uint8_t** pixels, int32_t* rowBytes) {
  if (bitmap_ == nullptr) return false;
  GdiFlush();
  *bits = bits_;
  *pixels = pixels_;
  *rowBytes = rowBytes_;
  return true;
}

HGLOBAL DrawableImage::CopyPackedBitmap() {
  if (bitmap_ == nullptr) return nullptr;
  GdiFlush();
  bool to24 = bits_ == 16 && export24;
  int32_t bits = to24 ? 24 : bits_;
  RGBQUAD colors[256];
  int32_t n = StandardColors(bits, colors);
  uint8_t* rows = nullptr;
  HGLOBAL block = NewPackedBlock(width_, height_, bits, colors, n, &rows);
  if (block == nullptr) return nullptr;
  // Packed bitmaps run bottom-up; the image is top-down.
  size_t row = size_t(PictureRowBytes(width_, bits));
  for (int32_t y = 0; y < height_; ++y) {
    const uint8_t* src = pixels_ + size_t(y) * rowBytes_;
    uint8_t* dst = rows + size_t(height_ - 1 - y) * row;
    if (to24) Row555To24(src, dst, width_);
    else std::memcpy(dst, src, row);
  }
  GlobalUnlock(block);
  return block;
}

}  // namespace vx
