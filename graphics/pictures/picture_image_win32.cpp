// What every kind of picture image shares: its reference count, the companion
// mask and multi-image source it lets go of, and the packed blocks it hands out.
#include "graphics/pictures/picture_image.h"

#include <cstring>

#include "base/strings/string.h"

namespace vx {

PictureImage::~PictureImage() {
  if (companionMask) companionMask->Release();
  str::release(sourcePath);
}

void PictureImage::Release() {
  if (--refCount_ == 0) delete this;
}

HGLOBAL AllocPacked(size_t n, uint8_t** p) {
  *p = nullptr;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, n);
  if (block == nullptr) return nullptr;
  *p = static_cast<uint8_t*>(GlobalLock(block));
  if (*p == nullptr) {
    GlobalFree(block);
    return nullptr;
  }
  return block;
}

}  // namespace vx
