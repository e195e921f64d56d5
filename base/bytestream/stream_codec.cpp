// The encodings written and read through a Stream.
#include "base/bytestream/stream_codec.h"

#include "base/strings/string.h"

namespace vx {

namespace {
bool ReadExactly(Stream& s, void* buffer, int32_t count) {
  int32_t got = 0;
  return s.Read(buffer, count, &got) && got == count;
}
}  // namespace

bool ReadU8(Stream& s, uint8_t* v) { return ReadExactly(s, v, 1); }

bool ReadU16(Stream& s, uint16_t* v) {
  uint8_t b[2];
  if (!ReadExactly(s, b, 2)) return false;
  *v = static_cast<uint16_t>(b[0] | b[1] << 8);
  return true;
}

bool ReadU32(Stream& s, uint32_t* v) {
  uint8_t b[4];
  if (!ReadExactly(s, b, 4)) return false;
  *v = b[0] | b[1] << 8 | b[2] << 16 | static_cast<uint32_t>(b[3]) << 24;
  return true;
}

bool ReadI16(Stream& s, int16_t* v) {
  uint16_t u;
  if (!ReadU16(s, &u)) return false;
  *v = static_cast<int16_t>(u);
  return true;
}

bool ReadI32(Stream& s, int32_t* v) {
  uint32_t u;
  if (!ReadU32(s, &u)) return false;
  *v = static_cast<int32_t>(u);
  return true;
}

bool WriteU8(Stream& s, uint8_t v) { return s.Write(&v, 1); }

bool WriteU16(Stream& s, uint16_t v) {
  uint8_t b[2] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
  return s.Write(b, 2);
}

bool WriteU32(Stream& s, uint32_t v) {
  uint8_t b[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                  static_cast<uint8_t>(v >> 24)};
  return s.Write(b, 4);
}

int EncodeCompact(int32_t v, uint8_t* out) {
  // The most negative value is its magnitude 2^31 without the sign bit.
  uint32_t magnitude = v < 0 ? 0u - static_cast<uint32_t>(v) : static_cast<uint32_t>(v);
  uint8_t sign = (v < 0 && v != INT32_MIN) ? 0x40 : 0;
  int n = 0;
  out[n] = static_cast<uint8_t>((magnitude & 0x3F) | sign);
  magnitude >>= 6;
  while (magnitude) {
    out[n++] |= 0x80;
    out[n] = static_cast<uint8_t>(magnitude & 0x7F);
    magnitude >>= 7;
  }
  return n + 1;
}

bool WriteCompact(Stream& s, int32_t v) {
  uint8_t b[kCompactMaxBytes];
  return s.Write(b, EncodeCompact(v, b));
}

bool ReadCompact(Stream& s, int32_t* v) {
  uint8_t b;
  if (!ReadU8(s, &b)) return false;
  bool negative = b & 0x40;
  uint32_t magnitude = b & 0x3F;
  int shift = 6;
  for (int i = 1; b & 0x80; ++i) {
    if (i == kCompactMaxBytes) return false;  // a sixth byte: not a compact integer
    if (!ReadU8(s, &b)) return false;
    magnitude |= static_cast<uint32_t>(b & 0x7F) << shift;  // bits past 31 fall away
    shift += 7;
  }
  if (magnitude == 0x80000000u) *v = INT32_MIN;
  else *v = negative ? -static_cast<int32_t>(magnitude) : static_cast<int32_t>(magnitude);
  return true;
}

bool WriteCountedString(Stream& s, const RuntimeString* text) {
  int32_t n = str::length(text);
  if (!WriteCompact(s, n)) return false;
  return n == 0 || s.Write(str::text(text), n);
}

bool ReadCountedString(Stream& s, RuntimeString** out) {
  *out = nullptr;
  int32_t n;
  if (!ReadCompact(s, &n)) return false;
  if (n < 1) return true;
  if (n > s.Remaining()) return false;  // longer than what is left: damaged
  RuntimeString* r = str::make(nullptr, n);
  if (!r) return false;
  if (!ReadExactly(s, r->buffer + 1, n)) {
    str::release(r);
    return false;
  }
  *out = r;
  return true;
}

bool WriteLine(Stream& s, const char* text, int32_t length) {
  static const char kCr = 13;
  return (length <= 0 || s.Write(text, length)) && s.Write(&kCr, 1);
}

bool WriteLine(Stream& s, const RuntimeString* text) {
  return WriteLine(s, str::text(text), str::length(text));
}

}  // namespace vx
