// Reads arbitrary bytes as a bitmap file and as a packed bitmap: a file the
// checks accept has its packed form written within the size they answer
// (the sanitizers catch any read past the input or write past the output),
// and that packed form passes the packed-bitmap check with the same layout.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "graphics/pictures/bmp_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vx::BmpLayout layout;
  if (vx::CheckBmpFile(data, size, &layout)) {
    if (layout.PackedSize() <= 0 || layout.imageBytes > vx::kBmpMaxPixelBytes) std::abort();
    std::vector<uint8_t> packed(size_t(layout.PackedSize()));
    vx::WritePackedBitmap(data, size, layout, packed.data());
    vx::BmpLayout again;
    if (!vx::CheckPackedBitmap(packed.data(), packed.size(), &again)) std::abort();
    if (again.width != layout.width || again.imageBytes != layout.imageBytes ||
        again.PackedSize() != layout.PackedSize()) {
      std::abort();
    }
    uint8_t header[vx::kBmpFileHeaderSize];
    vx::WriteBmpFileHeader(again, header);
  }
  if (vx::CheckPackedBitmap(data, size, &layout)) {
    std::vector<uint8_t> packed(size_t(layout.PackedSize()));
    vx::WritePackedBitmap(data, size, layout, packed.data());
  }
  return 0;
}
