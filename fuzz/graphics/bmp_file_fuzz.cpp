// Reads arbitrary bytes as a bitmap file and as a packed bitmap: a file the
// checks accept has its packed form written within the size they answer
// (the sanitizers catch any read past the input or write past the output),
// and that packed form passes the packed-bitmap check with the same layout;
// with only the file's first bytes held (a copy of just those, so a read past
// them is caught), a header check that passes reads nothing beyond them.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "graphics/pictures/files/bmp_format.h"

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
  size_t have = size > 0 ? size_t(data[size - 1]) * 8 % (size + 1) : 0;
  std::vector<uint8_t> head(data, data + have);
  if (vx::CheckBmpHead(head.data(), head.size(), size, &layout)) {
    std::vector<uint8_t> info(size_t(layout.InfoSize()));
    vx::WritePackedHeader(head.data(), layout, info.data());
  }
  if (vx::CheckPackedBitmap(data, size, &layout)) {
    std::vector<uint8_t> packed(size_t(layout.PackedSize()));
    vx::WritePackedBitmap(data, size, layout, packed.data());
  }
  return 0;
}
