// The RGBSurface object: a drawable picture's pixels, read and written as
// colours by position.
#pragma once
#include <cstddef>
#include <cstdint>

#include "runtime/objects/object_layout.h"

namespace vx {

// A window onto locked pixels: size, address, row length and depth are copied in when the surface
// is made, so a pixel is found without asking the image again. The address is good only while the
// image stays locked, which lasts until the surface is destroyed.
struct RGBSurfaceObject {
  RuntimeObject header;
  RuntimeObject* picture;  // one reference
  int32_t width, height;
  uint8_t* pixels;
  int32_t rowBytes;
  int32_t bits;
};
// The layout assumes 4-byte pointers: a 24-byte header plus six 4-byte fields makes 48.
static_assert(sizeof(RGBSurfaceObject) == 48, "RGBSurface object size");
static_assert(offsetof(RGBSurfaceObject, picture) == 24, "RGBSurface: picture");
static_assert(offsetof(RGBSurfaceObject, width) == 28, "RGBSurface: width");
static_assert(offsetof(RGBSurfaceObject, height) == 32, "RGBSurface: height");
static_assert(offsetof(RGBSurfaceObject, pixels) == 36, "RGBSurface: pixels");
static_assert(offsetof(RGBSurfaceObject, rowBytes) == 40, "RGBSurface: row bytes");
static_assert(offsetof(RGBSurfaceObject, bits) == 44, "RGBSurface: bits per pixel");

void InstallRGBSurfaces();

}  // namespace vx

extern "C" {
RuntimeObject* pictureRGBSurfaceGetter(RuntimeObject* picture, int32_t parameter);
uint32_t rgbSurfaceGetPixel(RuntimeObject* surface, int32_t x, int32_t y);
void rgbSurfaceSetPixel(RuntimeObject* surface, int32_t x, int32_t y, uint32_t color);
}
