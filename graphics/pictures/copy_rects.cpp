// Cutting a picture copy to the picture.
#include "graphics/pictures/copy_rects.h"

namespace vx {

namespace {
// One axis: the source span [src, src + srcLen) cut to [0, limit), and the
// destination edges mapped from the cut source edges at the same scale.
bool ClipAxis(int32_t limit, int32_t* src, int32_t* srcLen, int32_t* dst, int32_t* dstLen) {
  if (*srcLen <= 0 || *dstLen <= 0 || limit <= 0) return false;
  int64_t s0 = *src, s1 = int64_t(*src) + *srcLen;
  int64_t c0 = s0 < 0 ? 0 : s0, c1 = s1 > limit ? limit : s1;
  if (c1 <= c0) return false;
  int64_t d0 = *dst + (c0 - s0) * *dstLen / *srcLen;
  int64_t d1 = *dst + (c1 - s0) * *dstLen / *srcLen;
  if (d1 <= d0) return false;
  *src = int32_t(c0);
  *srcLen = int32_t(c1 - c0);
  *dst = int32_t(d0);
  *dstLen = int32_t(d1 - d0);
  return true;
}
}  // namespace

bool ClipCopyToPicture(int32_t pictureWidth, int32_t pictureHeight, CopyRects* r) {
  return ClipAxis(pictureWidth, &r->srcX, &r->srcWidth, &r->dstX, &r->dstWidth) &&
         ClipAxis(pictureHeight, &r->srcY, &r->srcHeight, &r->dstY, &r->dstHeight);
}

}  // namespace vx
