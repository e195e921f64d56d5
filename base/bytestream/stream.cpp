// The abstract Stream and what every stream shares.
#include "base/bytestream/stream.h"

namespace vx {

int32_t Stream::Remaining() {
  int32_t len = GetLength(), pos = GetPosition();
  return pos < len ? len - pos : 0;
}

}  // namespace vx
