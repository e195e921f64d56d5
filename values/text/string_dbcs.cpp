// The double-byte forms of the slicing and character-code functions: on a
// double-byte system positions count characters (a lead byte and its follower
// once); elsewhere each equals its byte form. A lone lead byte at the end is a
// character of one byte.
#include "values/text/string_functions.h"
#include "values/text/text_locale.h"

namespace {
const vx::text::LocaleTables& locale() { return vx::text::Locale(); }
const unsigned char* bytes(RuntimeString* s) { return reinterpret_cast<const unsigned char*>(vx::str::text(s)); }

// The byte offset of character k (0-based), the length for k past the end.
int32_t byteOfChar(RuntimeString* s, int64_t k) {
  const unsigned char* p = bytes(s);
  const int32_t n = vx::str::length(s);
  int32_t b = 0;
  while (k > 0 && b < n) {
    b += vx::text::CharLength(locale(), p + b, p + n);
    --k;
  }
  return b;
}
}  // namespace

extern "C" {

int32_t StringDBCSLen(RuntimeString* s) {
  if (!locale().dbcs) return StringLen(s);
  const unsigned char* p = bytes(s);
  const int32_t n = vx::str::length(s);
  int32_t count = 0;
  for (int32_t b = 0; b < n; b += vx::text::CharLength(locale(), p + b, p + n)) ++count;
  return count;
}

RuntimeString* StringDBCSLeft(RuntimeString* s, int32_t n) {
  if (!locale().dbcs) return StringLeft(s, n);
  if (n < 1) return nullptr;
  return vx::str::left(s, byteOfChar(s, n));
}

RuntimeString* StringDBCSRight(RuntimeString* s, int32_t n) {
  if (!locale().dbcs) return StringRight(s, n);
  if (n < 1) return nullptr;
  int32_t total = StringDBCSLen(s);
  if (n >= total) return vx::str::handOut(s);
  return vx::str::tail(s, byteOfChar(s, total - n));
}

RuntimeString* StringDBCSMid2(RuntimeString* s, int32_t start) {
  if (!locale().dbcs) return StringMid2(s, start);
  if (start < 1) return vx::str::handOut(s);
  return vx::str::tail(s, byteOfChar(s, static_cast<int64_t>(start) - 1));
}

RuntimeString* StringDBCSMid3(RuntimeString* s, int32_t start, int32_t count) {
  if (!locale().dbcs) return StringMid3(s, start, count);
  int64_t first = static_cast<int64_t>(start) - 1;
  int64_t chars = count;
  if (first < 0) {
    chars += first;
    first = 0;
  }
  if (chars < 1) return nullptr;
  int32_t begin = byteOfChar(s, first);
  int32_t end = byteOfChar(s, first + chars);
  return vx::str::mid(s, begin, end - begin);
}

int32_t StringDBCSAsc(RuntimeString* s) {
  if (!s) return 0;
  const unsigned char* p = bytes(s);
  if (locale().dbcs && vx::text::CharLength(locale(), p, p + vx::str::length(s)) == 2) return p[0] * 256 + p[1];
  return p[0];
}

RuntimeString* StringDBCSChr(int32_t n) {
  if (!locale().dbcs || n < 256) return StringChr(n);
  unsigned char two[2] = {static_cast<unsigned char>((n >> 8) & 0xFF), static_cast<unsigned char>(n & 0xFF)};
  return vx::str::make(two, 2);
}

}  // extern "C"
