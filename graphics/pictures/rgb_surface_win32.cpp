// RGBSurface: direct pixel access to a drawable picture of 16 bits or more,
// holding the picture (and so its pixels) while it lives.
#include "runtime/objects/class_records.h"

#include <cstddef>

#include "graphics/pictures/image_format.h"
#include "graphics/pictures/picture_object.h"
#include "graphics/pictures/rgb_surface.h"
#include "runtime/objects/objects.h"

namespace vx {

namespace {
// Turns a picture into a surface whose pixels can be addressed directly. The getter locks the
// image's pixels and retains the picture, and the destructor undoes both, so each surface accounts
// for one lock and one reference. Reads and writes go through AsSurface and then PixelAt, which
// together reject wrong objects and positions outside the image.
ClassRecord* gSurfaceClass = nullptr;

// The unlock comes first: releasing the picture may destroy it, and its image with it.
void SurfaceDestructor(RuntimeObject* object, ClassRecord*) {
  RGBSurfaceObject* s = reinterpret_cast<RGBSurfaceObject*>(object);
  if (PictureObject* p = AsPicture(s->picture)) {
    if (p->image) p->image->UnlockPixels();
  }
  if (s->picture) ReleaseObject(s->picture);
  s->picture = nullptr;
}

ClassRecord* SurfaceClass() {
  if (gSurfaceClass) return gSurfaceClass;
  gSurfaceClass = AttachBuiltInClass("RGBSurface", sizeof(RGBSurfaceObject), &SurfaceDestructor);
  return gSurfaceClass;
}

RGBSurfaceObject* AsSurface(RuntimeObject* o) {
  if (o == nullptr || gSurfaceClass == nullptr || !ObjectIsa(o, gSurfaceClass)) return nullptr;
  return reinterpret_cast<RGBSurfaceObject*>(o);
}

// Accepts nil so callers can pass on AsSurface's result unchecked. The range test also makes the
// casts to size_t sound, as a negative coordinate would become huge. With 16 bits and 8 bytes a
// row, (3, 2) lies at 2 * 8 + 3 * 2 = 22.
uint8_t* PixelAt(RGBSurfaceObject* s, int32_t x, int32_t y) {
  if (s == nullptr || s->pixels == nullptr || x < 0 || y < 0 || x >= s->width || y >= s->height) return nullptr;
  return s->pixels + size_t(y) * size_t(s->rowBytes) + size_t(x) * size_t(s->bits / 8);
}
}  // namespace

void InstallRGBSurfaces() { SurfaceClass(); }

}  // namespace vx

extern "C" {

RuntimeObject* pictureRGBSurfaceGetter(RuntimeObject* picture, int32_t) {
  vx::PictureObject* p = vx::AsPicture(picture);
  if (p == nullptr || p->image == nullptr) return nullptr;
  int32_t bits = 0, rowBytes = 0;
  uint8_t* pixels = nullptr;
  if (!p->image->LockPixels(&bits, &pixels, &rowBytes)) return nullptr;
  // From here on, each exit without a surface has to undo the lock itself, since no destructor
  // will.
  if (bits < 16) {
    p->image->UnlockPixels();
    return nullptr;
  }
  RuntimeObject* object = vx::CreateInstance(vx::SurfaceClass());
  if (object == nullptr) {
    p->image->UnlockPixels();
    return nullptr;
  }
  vx::RGBSurfaceObject* s = reinterpret_cast<vx::RGBSurfaceObject*>(object);
  vx::RetainObject(picture);
  s->picture = picture;
  s->width = p->image->ImageWidth();
  s->height = p->image->ImageHeight();
  s->pixels = pixels;
  s->rowBytes = rowBytes;
  s->bits = bits;
  return object;
}

// Outside the surface the answer is 0, which alone does not tell a missing pixel from one whose
// value is 0.
uint32_t rgbSurfaceGetPixel(RuntimeObject* surface, int32_t x, int32_t y) {
  vx::RGBSurfaceObject* s = vx::AsSurface(surface);
  uint8_t* at = vx::PixelAt(s, x, y);
  return at ? vx::ReadSurfacePixel(at, s->bits) : 0;
}

void rgbSurfaceSetPixel(RuntimeObject* surface, int32_t x, int32_t y, uint32_t color) {
  vx::RGBSurfaceObject* s = vx::AsSurface(surface);
  if (uint8_t* at = vx::PixelAt(s, x, y)) vx::WriteSurfacePixel(at, s->bits, color);
}

}
