// StringFormat with arbitrary pictures and values: the first 8 bytes are the
// double, the rest the picture. No crash, nothing leaks; and the digit text
// under it is the C library's own for that double (the first picture byte
// chooses the precision).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/memory/memory.h"
#include "base/strings/string.h"
#include "values/numbers/number_format.h"
#include "values/text/string_functions.h"

namespace {
// This C library prints exponents of two digits or more, as FormatDouble does.
void ExpectLibraryDigits(double value, int precision, char conversion) {
  char ours[64], library[512];
  size_t n = vx::num::FormatDouble(value, precision, conversion, ours, sizeof ours);
  int m = std::snprintf(library, sizeof library, conversion == 'e' ? "%.*e" : "%.*f", precision, value);
  if (n && (size_t(m) != n || std::memcmp(ours, library, n) != 0)) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 8 || size > 8 + 4096) return 0;
  int32_t before = RuntimeDebugMemoryUsed();
  double value;
  std::memcpy(&value, data, 8);
  RuntimeString* picture = vx::str::make(data + 8, static_cast<int32_t>(size - 8));
  RuntimeString* out = StringFormat(value, picture);
  vx::str::release(out);
  vx::str::release(picture);
  if (RuntimeDebugMemoryUsed() != before) std::abort();
  int precision = size > 8 ? data[8] % 24 : 2;
  ExpectLibraryDigits(value, precision, 'e');
  ExpectLibraryDigits(value, precision, 'f');
  return 0;
}
