// The Picture class: its record, making pictures, their properties and what
// their destruction gives back.
// Before windows.h, whose RegisterClass macro would rename the registry call.
#include "runtime/objects/class_records.h"

#include "graphics/pictures/picture_object.h"
#include "graphics/port/graphics_object.h"
#include "runtime/objects/objects.h"
#include "runtime/startup/startup.h"

// The runtime's class registry, not the Win32 window-class call of that name.
#undef RegisterClass

namespace vx {

namespace {
ClassRecord* gPictureClass = nullptr;

void PictureDestructor(RuntimeObject* object, ClassRecord*) {
  PictureObject* p = reinterpret_cast<PictureObject*>(object);
  if (p->mask) ReleaseObject(p->mask);
  p->mask = nullptr;
  // A Graphics the application still holds outlives the image: it stops
  // drawing instead of drawing into freed memory.
  if (p->graphics) {
    DetachPortTarget(PortOf(p->graphics));
    ReleaseObject(p->graphics);
    p->graphics = nullptr;
  }
  if (p->image) p->image->Release();
  p->image = nullptr;
}
}  // namespace

void InstallPictures() {
  if (gPictureClass) return;
  InstallGraphics();
  ClassRecord* cls = FindClassC("Picture");
  if (cls == nullptr) {
    cls = NewClassRecord("Picture");
    cls->builtIn = 1;
    RegisterClass(cls);
  }
  cls->instanceSize = sizeof(PictureObject);
  cls->destructor = &PictureDestructor;
  gPictureClass = cls;
}

ClassRecord* PictureClass() {
  InstallPictures();
  return gPictureClass;
}

PictureObject* AsPicture(RuntimeObject* object) {
  if (object == nullptr || gPictureClass == nullptr || !ObjectIsa(object, gPictureClass)) return nullptr;
  return reinterpret_cast<PictureObject*>(object);
}

int32_t PictureImageDepth(RuntimeObject* picture) {
  PictureObject* p = AsPicture(picture);
  return p && p->image ? p->image->Depth() : 0;
}

}  // namespace vx

using vx::AsPicture;
using vx::PictureObject;

extern "C" {

RuntimeObject* newPicture(int32_t width, int32_t height, int32_t bitsPerPixel) {
  RuntimeObject* object = vx::CreateInstance(vx::PictureClass());
  reinterpret_cast<PictureObject*>(object)->image = vx::DrawableImage::Make(width, height, bitsPerPixel);
  return object;
}

int32_t pictureWidthGetter(RuntimeObject* p, int32_t) {
  PictureObject* picture = AsPicture(p);
  return picture && picture->image ? picture->image->Width() : 0;
}

int32_t pictureHeightGetter(RuntimeObject* p, int32_t) {
  PictureObject* picture = AsPicture(p);
  return picture && picture->image ? picture->image->Height() : 0;
}

// An image without a bitmap has nothing to draw into, so it gives no Graphics.
RuntimeObject* pictureGraphicsGetter(RuntimeObject* p, int32_t) {
  PictureObject* picture = AsPicture(p);
  if (picture == nullptr || picture->image == nullptr || !picture->image->HasBitmap()) return nullptr;
  if (picture->graphics == nullptr) picture->graphics = vx::NewGraphics(picture->image, false);
  vx::RetainObject(picture->graphics);
  return picture->graphics;
}

int32_t pictureTransparentGetter(RuntimeObject* p, int32_t) {
  PictureObject* picture = AsPicture(p);
  return picture ? picture->transparent : 0;
}

void pictureTransparentSetter(RuntimeObject* p, int32_t, int32_t value) {
  if (PictureObject* picture = AsPicture(p)) picture->transparent = value;
}

}
