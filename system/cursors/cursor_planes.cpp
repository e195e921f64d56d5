// Building a cursor's planes from a resource pool entry.
#include "system/cursors/cursors.h"

#include <cstring>

namespace vx {

// An entry holds 32 image bytes, 32 mask bytes and the hot spot, y before x: 68 bytes in all. The
// 16 by 16 picture lands in the top left corner of the 32 by 32 planes, whose rows take 4 bytes.
bool CursorPlanesFromEntry(const unsigned char* e, uint32_t size, unsigned char andPlane[128],
                           unsigned char xorPlane[128], int* hotX, int* hotY) {
  std::memset(andPlane, 0xFF, 128);  // transparent
  std::memset(xorPlane, 0x00, 128);
  if (!e || size < 68) return false;
  for (int row = 0; row < 16; ++row) {
    for (int b = 0; b < 2; ++b) {
      unsigned char image = e[row * 2 + b];
      unsigned char mask = e[32 + row * 2 + b];
      andPlane[row * 4 + b] = static_cast<unsigned char>(~mask);
      xorPlane[row * 4 + b] = static_cast<unsigned char>(image ^ mask);
    }
  }
  *hotY = (e[64] << 8) | e[65];
  *hotX = (e[66] << 8) | e[67];
  if (*hotX > 31) *hotX = 31;
  if (*hotY > 31) *hotY = 31;
  return true;
}

}  // namespace vx
