// The language's Picture object: a runtime object of the class "Picture" over
// one counted image, with its Transparent value, its one Graphics (made on
// first request) and its mask picture.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "graphics/pictures/images/picture_image.h"
#include "runtime/objects/object_layout.h"

namespace vx {

struct PictureObject {
  RuntimeObject header;
  int32_t transparent;     // drawing leaves white out when not 0
  PictureImage* image;     // one reference, or nil
  RuntimeObject* graphics; // the picture's Graphics, or nil
  RuntimeObject* mask;     // the mask Picture, or nil
};
static_assert(sizeof(PictureObject) == 40, "Picture object size");
static_assert(offsetof(PictureObject, transparent) == 24, "Picture object: transparent");
static_assert(offsetof(PictureObject, image) == 28, "Picture object: image");
static_assert(offsetof(PictureObject, graphics) == 32, "Picture object: graphics");
static_assert(offsetof(PictureObject, mask) == 36, "Picture object: mask");

ClassRecord* PictureClass();
// The Picture fields of an object; nil for nil or an object of another class.
PictureObject* AsPicture(RuntimeObject* object);
// The depth the picture's image has (0 without an image).
int32_t PictureImageDepth(RuntimeObject* picture);
// A new Picture (one reference) over the image, whose reference it takes
// over; an image of nil gives nil.
RuntimeObject* NewPictureOver(PictureImage* image, int32_t transparent = 0);

// Window and canvas backdrops: the whole picture at its own size with its
// top-left corner at (x, y) of dc, leaving white out when its Transparent
// is not 0. Nothing for nil or a picture without pixels.
void DrawPictureAt(HDC dc, RuntimeObject* picture, int32_t x, int32_t y);

// For the clipboard, database picture columns and plug-ins: a Picture made
// from a copy of a packed bitmap (header, palette, rows), checked first; nil
// when it is not one this runtime takes.
RuntimeObject* NewPictureFromPackedBitmap(const void* packed, size_t size);
// For database JPEG columns: a Picture from the bytes of an image file (JPEG
// or any format the system's codecs read), nil when they cannot; and a
// picture's pixels as JPEG bytes, false for nil or a picture without pixels.
RuntimeObject* NewPictureFromImageBytes(const void* bytes, size_t size);
bool PictureJpegBytes(RuntimeObject* picture, std::string* out);
// A new movable global block holding the picture's packed bitmap (the caller
// owns it); nil for nil, a picture without an image or no memory.
HGLOBAL PicturePackedBitmap(RuntimeObject* picture);

void InstallPictures();

}  // namespace vx

extern "C" {
RuntimeObject* newPicture(int32_t width, int32_t height, int32_t bitsPerPixel);
int32_t pictureWidthGetter(RuntimeObject* p, int32_t parameter);
int32_t pictureHeightGetter(RuntimeObject* p, int32_t parameter);
RuntimeObject* pictureGraphicsGetter(RuntimeObject* p, int32_t parameter);
int32_t pictureTransparentGetter(RuntimeObject* p, int32_t parameter);
void pictureTransparentSetter(RuntimeObject* p, int32_t parameter, int32_t value);
int32_t pictureImageCountGetter(RuntimeObject* p, int32_t parameter);
RuntimeObject* pictureIndexedImage(RuntimeObject* p, int32_t index);
RuntimeObject* pictureMaskGetter(RuntimeObject* p, int32_t parameter);
RuntimeObject* RuntimePictureReference(int32_t number);
void RuntimeGraphicsDrawPicture(RuntimeObject* g, RuntimeObject* picture, int32_t x, int32_t y, int32_t width,
                                int32_t height, int32_t sourceX, int32_t sourceY, int32_t sourceWidth,
                                int32_t sourceHeight);
}
