// What a Graphics draws into: a drawing target lends a device context and takes
// it back, reports its bounds, and takes part in the focusing of targets (at
// most one is focused). Window panes, canvases, pictures and printer pages are
// targets; DeviceContextTarget is the plain one over a device context that
// someone else owns.
#pragma once
#include <windows.h>

#include <cstdint>

#include "graphics/shapes/shape_geometry.h"

namespace vx {

class DrawingTarget {
 public:
  virtual ~DrawingTarget() = default;
  // In the coordinates of the device context the target lends: drawing adds
  // the left and top to every coordinate.
  virtual Rect16 Bounds() = 0;
  virtual int32_t Width() = 0;
  virtual int32_t Height() = 0;
  // A device context to draw into (nil when none can be had); *releaseToken is
  // what ReturnDC is given back with it.
  virtual HDC LendDC(uintptr_t* releaseToken) = 0;
  virtual void ReturnDC(HDC dc, uintptr_t releaseToken) = 0;
  // Printer pages end the page; other targets have no pages.
  virtual void EndPage() {}
  // Told when the target becomes, or stops being, the focused one.
  virtual void Focused() {}
  virtual void Unfocused() {}
};

// Makes t the focused target, unfocusing the one before it (nil: none).
void FocusDrawingTarget(DrawingTarget* t);
DrawingTarget* FocusedDrawingTarget();

// A target over a device context owned by the caller (a window's paint
// context, a memory context), which must outlive it. Bounds are (0, 0,
// height, width) unless an offset is given.
class DeviceContextTarget : public DrawingTarget {
 public:
  DeviceContextTarget(HDC dc, int32_t width, int32_t height, int32_t left = 0, int32_t top = 0)
      : dc_(dc), width_(width), height_(height), left_(left), top_(top) {}
  Rect16 Bounds() override { return RectFromExtent(left_, top_, width_, height_); }
  int32_t Width() override { return width_; }
  int32_t Height() override { return height_; }
  HDC LendDC(uintptr_t* releaseToken) override {
    *releaseToken = 0;
    return dc_;
  }
  void ReturnDC(HDC, uintptr_t) override {}

 private:
  HDC dc_;
  int32_t width_, height_, left_, top_;
};

}  // namespace vx
