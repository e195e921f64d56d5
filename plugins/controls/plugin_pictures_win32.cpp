// The picture routines of the plug-in interface: a Picture from a plug-in's
// device-independent bitmap, a picture's size under a held reference to its
// image, and drawing a picture whole into a plug-in's device context.
#include <windows.h>

#include "graphics/pictures/picture_object.h"

using namespace vx;

namespace {
PictureImage* ImageOf(RuntimeObject* picture) {
  PictureObject* p = picture ? AsPicture(picture) : nullptr;
  return p ? p->image : nullptr;
}
}  // namespace

extern "C" {

RuntimeObject* VOXABuildPictureFromDIB(void* dib, uint32_t freeIt) {
  HGLOBAL h = static_cast<HGLOBAL>(dib);
  if (!h) return nullptr;
  RuntimeObject* picture = nullptr;
  if (const void* bytes = GlobalLock(h)) {
    picture = NewPictureFromPackedBitmap(bytes, GlobalSize(h));
    GlobalUnlock(h);
  }
  if (freeIt & 0xFF) GlobalFree(h);
  return picture;
}

void lockPictureDescription(RuntimeObject* picture, void* description) {
  PictureImage* image = ImageOf(picture);
  if (!image || !description) return;
  image->Retain();
  int32_t* d = static_cast<int32_t*>(description);
  d[0] = 0;
  d[1] = 0;
  d[2] = image->ImageWidth();
  d[3] = image->ImageHeight();
}

void unlockPictureDescription(RuntimeObject* picture) {
  if (PictureImage* image = ImageOf(picture)) image->Release();
}

// The rectangle is top, left, bottom, right (signed 16-bit numbers).
void drawPicturePrimitive(void* dc, RuntimeObject* picture, const void* rectangle, uint32_t transparent) {
  PictureImage* image = ImageOf(picture);
  if (!dc || !image || !rectangle) return;
  const int16_t* r = static_cast<const int16_t*>(rectangle);
  CopyRects rects = {0, 0, image->ImageWidth(), image->ImageHeight(), r[1], r[0], r[3] - r[1], r[2] - r[0]};
  if (!ClipCopyToPicture(image->ImageWidth(), image->ImageHeight(), &rects)) return;
  image->Draw(static_cast<HDC>(dc), rects, transparent & 0xFF);
}

}  // extern "C"
