// Slicing, length and character codes, by bytes.
#include "values/text/string_functions.h"

namespace {
// Read as unsigned so that codes above 127 do not come out negative.
const unsigned char* bytes(RuntimeString* s) { return reinterpret_cast<const unsigned char*>(vx::str::text(s)); }
}  // namespace

extern "C" {

RuntimeString* StringLeft(RuntimeString* s, int32_t n) { return vx::str::left(s, n); }

RuntimeString* StringRight(RuntimeString* s, int32_t n) { return vx::str::right(s, n); }

RuntimeString* StringMid2(RuntimeString* s, int32_t start) {
  // A start before the first position takes the whole string and keeps start - 1 from going
  // negative or wrapping.
  if (start < 1) return vx::str::handOut(s);
  return vx::str::tail(s, start - 1);
}

RuntimeString* StringMid3(RuntimeString* s, int32_t start, int32_t count) {
  if (start < 1) {
    // Positions before the first shorten the count (worked in 64 bits: no wrap).
    int64_t shortened = static_cast<int64_t>(count) - (1 - static_cast<int64_t>(start));
    // For start -1 and count 4, positions -1 and 0 use up two, so shortened is 2 and the first two
    // bytes are taken.
    if (shortened < 1) return nullptr;
    return vx::str::mid(s, 0, static_cast<int32_t>(shortened));
  }
  return vx::str::mid(s, start - 1, count);
}

int32_t StringLen(RuntimeString* s) { return vx::str::length(s); }

// The null test comes first because there is no byte to read; null gives 0.
int32_t StringAsc(RuntimeString* s) { return s ? bytes(s)[0] : 0; }

RuntimeString* StringChr(int32_t n) {
  unsigned char c = static_cast<unsigned char>(n & 0xFF);
  // The length is passed explicitly, so code 0 also makes a string of one byte.
  return vx::str::make(&c, 1);
}

}  // extern "C"
