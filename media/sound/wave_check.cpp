// The wave file check: the RIFF chunks walked within the file's length.
#include "media/sound/wave_check.h"

#include <cstdint>
#include <cstring>

#include "base/bytestream/stream.h"

namespace vx {

namespace {
uint32_t U32(const uint8_t* p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24); }
uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }

// A short read counts as failure, so a file that ends early is refused and no caller looks at a
// partly filled buffer.
bool ReadAll(Stream* in, void* buffer, int32_t n) {
  int32_t got = 0;
  return in->Read(buffer, n, &got) && got == n;
}

// PCM, IEEE float, and the extensible tag that carries either.
bool KnownFormat(const uint8_t* fmt) {
  uint16_t tag = U16(fmt), channels = U16(fmt + 2), align = U16(fmt + 12), bits = U16(fmt + 14);
  uint32_t rate = U32(fmt + 4);
  if (tag != 1 && tag != 3 && tag != 0xFFFE) return false;
  if (channels < 1 || channels > 8 || rate < 1000 || rate > 384000) return false;
  if (bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
  // The frame size must agree with the other fields: 16-bit stereo needs 2 * 16 / 8 = 4.
  return align == channels * bits / 8;
}
}  // namespace

bool IsPlayableWave(Stream* in) {
  if (in == nullptr || !in->SetPosition(0)) return false;
  int64_t length = in->GetLength();
  uint8_t head[12];
  if (length < 12 || !ReadAll(in, head, 12)) return false;
  if (std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0) return false;
  bool format = false;
  int64_t at = 12;
  // A bounded walk: every chunk moves forward at least 8 bytes.
  while (at + 8 <= length) {
    uint8_t chunk[8];
    if (!in->SetPosition(int32_t(at)) || !ReadAll(in, chunk, 8)) return false;
    uint32_t size = U32(chunk + 4);
    // Compared in 64 bits, so a size near 4 GB cannot wrap and pass as a small one.
    if (int64_t(size) > length - at - 8) return false;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      uint8_t fmt[16];
      // Fields past the first 16 bytes are left unread; the next pass seeks by the chunk's size.
      if (size < 16 || !ReadAll(in, fmt, 16) || !KnownFormat(fmt)) return false;
      format = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      // The format chunk must come before the data. The first data chunk settles the answer, and
      // its samples are not read.
      return format && size > 0;
    }
    // Chunks are padded to even length: one of 5 bytes at 12 puts the next at 12 + 8 + 5 + 1 = 26.
    at += 8 + int64_t(size) + (size & 1);
  }
  return false;
}

}  // namespace vx
