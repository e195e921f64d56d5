// The Picture class: its record, making pictures, their properties and what
// their destruction gives back.
#include "runtime/objects/class_records.h"

#include "base/strings/string.h"
#include "graphics/pictures/files/picture_codecs.h"
#include "graphics/pictures/files/picture_files.h"
#include "graphics/pictures/images/drawable_image.h"
#include "graphics/pictures/images/packed_bitmap_image.h"
#include "graphics/pictures/images/stored_picture_image.h"
#include "graphics/pictures/picture_object.h"
#include "graphics/pictures/rgb_surface.h"
#include "graphics/port/graphics_object.h"
#include "runtime/objects/objects.h"
#include "runtime/startup/startup.h"

namespace vx {

namespace {
// Pairs a runtime object with a reference-counted image and answers the application's questions
// about it: size, transparency, image count, drawing and mask. The entry points that take a
// picture pass it through AsPicture, so nil or an object of another class gets a neutral answer
// instead of a wrong cast. An image may be shared between pictures, while the cached Graphics and
// mask picture belong to one picture and are made on first request. The class record must exist
// before the first picture, so creation goes through PictureClass.
ClassRecord* gPictureClass = nullptr;

// Gives back the picture's one reference to each of mask, Graphics and image. The Graphics is
// detached before the image goes, because its port points at a drawing target obtained from that
// image.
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
  // Another picture may share this image through pictureIndexedImage, so one reference is dropped
  // and the image is not deleted outright.
  if (p->image) p->image->Release();
  p->image = nullptr;
}
}  // namespace

// The class record doubles as the "already installed" mark, so PictureClass can call this on every
// use.
void InstallPictures() {
  if (gPictureClass) return;
  InstallGraphics();
  gPictureClass = AttachBuiltInClass("Picture", sizeof(PictureObject), &PictureDestructor);
  InstallRGBSurfaces();
  InstallStoredPictures();
}

ClassRecord* PictureClass() {
  InstallPictures();
  return gPictureClass;
}

// Until the class is installed no object can be a picture, so the answer is nil and nothing gets
// installed by asking.
PictureObject* AsPicture(RuntimeObject* object) {
  if (object == nullptr || gPictureClass == nullptr || !ObjectIsa(object, gPictureClass)) return nullptr;
  return reinterpret_cast<PictureObject*>(object);
}

int32_t PictureImageDepth(RuntimeObject* picture) {
  PictureObject* p = AsPicture(picture);
  return p && p->image ? p->image->Depth() : 0;
}

// Takes over the caller's reference to the image: stored without a Retain on success, released
// when no object can be made. A nil image gives nil, so the makers below can hand on a failed
// decode unchecked.
RuntimeObject* NewPictureOver(PictureImage* image, int32_t transparent) {
  if (image == nullptr) return nullptr;
  RuntimeObject* object = CreateInstance(PictureClass());
  if (object == nullptr) {
    image->Release();
    return nullptr;
  }
  PictureObject* p = reinterpret_cast<PictureObject*>(object);
  p->image = image;
  p->transparent = transparent;
  return object;
}

// Source and destination have the same size, so nothing is scaled: a 40 by 30 image at (10, 5)
// ends at (50, 35).
void DrawPictureAt(HDC dc, RuntimeObject* picture, int32_t x, int32_t y) {
  PictureObject* p = AsPicture(picture);
  if (dc == nullptr || p == nullptr || p->image == nullptr || !p->image->HasBitmap()) return;
  int32_t w = p->image->ImageWidth(), h = p->image->ImageHeight();
  p->image->Draw(dc, CopyRects{0, 0, w, h, x, y, w, h}, p->transparent != 0);
}

RuntimeObject* NewPictureFromPackedBitmap(const void* packed, size_t size) {
  return NewPictureOver(PackedBitmapImage::FromPacked(packed, size));
}

RuntimeObject* NewPictureFromImageBytes(const void* bytes, size_t size) {
  return NewPictureOver(DecodeBytes(bytes, size));
}

bool PictureJpegBytes(RuntimeObject* picture, std::string* out) {
  PictureObject* p = AsPicture(picture);
  return p && p->image && EncodeJpegBytes(p->image, out);
}

HGLOBAL PicturePackedBitmap(RuntimeObject* picture) {
  PictureObject* p = AsPicture(picture);
  return p && p->image ? p->image->CopyPackedBitmap() : nullptr;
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
  return picture && picture->image ? picture->image->ImageWidth() : 0;
}

int32_t pictureHeightGetter(RuntimeObject* p, int32_t) {
  PictureObject* picture = AsPicture(p);
  return picture && picture->image ? picture->image->ImageHeight() : 0;
}

// An image without a bitmap has nothing to draw into, so it gives no
// Graphics; nor do the kinds that cannot be drawn into.
RuntimeObject* pictureGraphicsGetter(RuntimeObject* p, int32_t) {
  PictureObject* picture = AsPicture(p);
  if (picture == nullptr || picture->image == nullptr || !picture->image->HasBitmap()) return nullptr;
  vx::DrawingTarget* target = picture->image->Target();
  if (target == nullptr) return nullptr;
  // The port does not own the target (false), since the target comes from the image and must not
  // be deleted with the Graphics.
  if (picture->graphics == nullptr) picture->graphics = vx::NewGraphics(target, false);
  // The field keeps the first reference; this one is for the caller. Repeated calls therefore
  // return the same Graphics, with its pen and font settings intact.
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

int32_t pictureImageCountGetter(RuntimeObject* p, int32_t) {
  PictureObject* picture = AsPicture(p);
  if (picture == nullptr || picture->image == nullptr) return 0;
  // An image that records no source count still counts as one: 0 gives 1, while 3 gives 3.
  return picture->image->sourceCount > 0 ? picture->image->sourceCount : 1;
}

// A fresh import of that image of a multi-image file; otherwise the same
// image shared. The new picture may have no image when the import fails.
RuntimeObject* pictureIndexedImage(RuntimeObject* p, int32_t index) {
  PictureObject* picture = AsPicture(p);
  if (picture == nullptr) return nullptr;
  vx::PictureImage* image = picture->image;
  RuntimeObject* made = vx::CreateInstance(vx::PictureClass());
  if (made == nullptr || image == nullptr) return made;
  if (image->sourcePath) {
    // Built with an explicit length, so the path does not depend on a terminating zero.
    std::string path(vx::str::text(image->sourcePath), size_t(vx::str::length(image->sourcePath)));
    reinterpret_cast<PictureObject*>(made)->image = vx::LoadPictureImage(path, index);
  } else {
    // Both pictures will release the image when destroyed, so the second needs its own reference.
    // The index plays no part here.
    image->Retain();
    reinterpret_cast<PictureObject*>(made)->image = image;
  }
  return made;
}

// Made once per image: an 8-bit drawable picture of the same size, black at
// first, which the application draws into; drawing the picture ignores it.
RuntimeObject* pictureMaskGetter(RuntimeObject* p, int32_t) {
  PictureObject* picture = AsPicture(p);
  if (picture == nullptr || picture->image == nullptr) return nullptr;
  if (picture->mask == nullptr) {
    vx::PictureImage* image = picture->image;
    // The mask pixels hang on the image and the mask picture on this picture, so pictures sharing
    // an image get different mask objects over the same pixels.
    if (image->companionMask == nullptr) {
      vx::DrawableImage* mask = vx::DrawableImage::Make(image->ImageWidth(), image->ImageHeight(), 8);
      uintptr_t token = 0;
      if (HDC dc = mask->LendDC(&token)) {
        RECT all{0, 0, mask->ImageWidth(), mask->ImageHeight()};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        mask->ReturnDC(dc, token);
      }
      image->companionMask = mask;
    }
    // NewPictureOver consumes a reference, and the image must keep its own.
    image->companionMask->Retain();
    picture->mask = vx::NewPictureOver(image->companionMask);
  }
  // One reference stays in the field until the picture is destroyed; the caller gets another.
  if (picture->mask) vx::RetainObject(picture->mask);
  return picture->mask;
}

RuntimeObject* RuntimePictureReference(int32_t number) { return RuntimeProjectObject(number); }

}
