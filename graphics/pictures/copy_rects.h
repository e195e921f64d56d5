// Where a picture copy lands: the source rectangle cut to the picture, and the
// destination cut in the same proportion, so the scale never changes and no
// pixel from outside the picture is drawn. Device-free.
#pragma once
#include <cstdint>

namespace vx {

struct CopyRects {
  int32_t srcX, srcY, srcWidth, srcHeight;
  int32_t dstX, dstY, dstWidth, dstHeight;
};

// False when nothing is left to copy: a size of zero or less, or a source
// wholly outside the width by height picture.
bool ClipCopyToPicture(int32_t pictureWidth, int32_t pictureHeight, CopyRects* r);

}  // namespace vx
