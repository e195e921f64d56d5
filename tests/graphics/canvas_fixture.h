// An off-screen 32-bit bitmap in a memory device context, white at the start,
// with a Graphics over it and pixel counting for the drawing tests.
#pragma once
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>

#include "graphics/port/graphics_object.h"
#include "runtime/objects/objects.h"

namespace vxtest {

class OffscreenCanvas {
 public:
  OffscreenCanvas(int32_t width, int32_t height) : width_(width), height_(height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    dc_ = CreateCompatibleDC(nullptr);
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    bits_ = static_cast<uint32_t*>(bits);
    old_ = SelectObject(dc_, bitmap_);
    Clear(0xFFFFFF);
    vx::InstallGraphics();
    graphics_ = vx::NewGraphicsForDC(dc_, width, height);
  }
  ~OffscreenCanvas() {
    vx::ReleaseObject(graphics_);
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  RuntimeObject* g() { return graphics_; }
  HDC dc() { return dc_; }

  void Clear(uint32_t color) {
    GdiFlush();
    for (int32_t i = 0; i < width_ * height_; ++i) bits_[i] = color;
  }
  // 0x00RRGGBB, as a Color (a 32-bit DIB stores blue in the low byte).
  uint32_t At(int32_t x, int32_t y) {
    GdiFlush();
    return bits_[y * width_ + x] & 0xFFFFFF;
  }
  int32_t Count(uint32_t color) {
    GdiFlush();
    int32_t n = 0;
    for (int32_t i = 0; i < width_ * height_; ++i) n += (bits_[i] & 0xFFFFFF) == color;
    return n;
  }
  int32_t CountNot(uint32_t color) { return width_ * height_ - Count(color); }
  // The smallest rectangle holding every pixel not of `color`: left, top,
  // right and bottom inclusive; all -1 when there is none.
  RECT Extent(uint32_t background) {
    RECT r{-1, -1, -1, -1};
    GdiFlush();
    for (int32_t y = 0; y < height_; ++y) {
      for (int32_t x = 0; x < width_; ++x) {
        if ((bits_[y * width_ + x] & 0xFFFFFF) == background) continue;
        if (r.left < 0 || x < r.left) r.left = x;
        if (r.right < x) r.right = x;
        if (r.top < 0) r.top = y;
        r.bottom = y;
      }
    }
    return r;
  }

 private:
  int32_t width_, height_;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
  uint32_t* bits_ = nullptr;
  RuntimeObject* graphics_ = nullptr;
};

}  // namespace vxtest
