// Image files other than Windows bitmaps, through the system's image codecs
// (Windows Imaging Component): reading any format they decode into a 24-bit
// drawable picture, and writing pictures as JPEG.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "graphics/pictures/images/picture_image.h"

namespace vx {

// The image of frame `index` (from 1) of the file, with the file's frame
// count kept when it has several; nil when the codecs are missing, do not
// know the format, or fail.
PictureImage* DecodeWithCodecs(const std::string& path, int32_t index);
// The first image of a file held in memory (a database column); nil as above.
PictureImage* DecodeBytes(const void* bytes, size_t size);
// The image's pixels as a JPEG file at path, written whole or not at all
// (WriteFileReplacing); false on any failure.
bool EncodeJpeg(PictureImage* image, const std::string& path);
// The same JPEG in memory.
bool EncodeJpegBytes(PictureImage* image, std::string* out);

}  // namespace vx
