// The string functions on arbitrary text, on a single-byte and on a
// double-byte locale: byte 0 picks the locale, byte 1 the function, and the
// rest is split at its first zero byte into the text and its argument. No
// crash, nothing leaks, positions within the text.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "base/memory/memory.h"
#include "base/strings/string.h"
#include "values/text/string_functions.h"
#include "values/text/text_locale.h"

namespace {
vx::text::LocaleTables gWestern, gDoubleByte;
bool gReady = false;

void prepare() {
  if (gReady) return;
  vx::text::FillWesternLocale(&gWestern);
  vx::text::FillWesternLocale(&gDoubleByte);
  gDoubleByte.dbcs = true;
  for (int c = 0x81; c <= 0x9F; ++c) gDoubleByte.lead[c] = true;
  for (int c = 0xE0; c <= 0xFC; ++c) gDoubleByte.lead[c] = true;
  gReady = true;
}

// A found position lies in the text; an empty find answers the start itself.
void check(int32_t position, RuntimeString* s, RuntimeString* find, int32_t start) {
  if (!s) {
    if (position != 0) std::abort();
  } else if (!find) {
    if (position != start) std::abort();
  } else if (position < 0 || position > vx::str::length(s)) {
    std::abort();
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2 || size > 8192) return 0;
  prepare();
  vx::text::SetLocaleForTesting(data[0] & 1 ? &gDoubleByte : &gWestern);
  int32_t before = RuntimeDebugMemoryUsed();
  const uint8_t* rest = data + 2;
  size_t n = size - 2;
  const uint8_t* zero = static_cast<const uint8_t*>(std::memchr(rest, 0, n));
  size_t first = zero ? static_cast<size_t>(zero - rest) : n;
  RuntimeString* s = vx::str::make(rest, static_cast<int32_t>(first));
  RuntimeString* a = zero ? vx::str::make(zero + 1, static_cast<int32_t>(n - first - 1)) : nullptr;
  const int32_t k = static_cast<int32_t>(data[0] >> 1) - 20;
  RuntimeString* r = nullptr;
  switch (data[1] % 12) {
    case 0:
      check(StringInStr(k, s, a), s, a, k);
      check(StringInStrB(k, s, a), s, a, k);
      check(StringDBCSInStr(k, s, a), s, a, k);
      break;
    case 1:
      r = StringReplaceAll(s, a, s);
      break;
    case 2:
      r = StringReplace(s, a, a);
      break;
    case 3:
      StringCountFields(s, a);
      r = StringNthField(s, a, k);
      break;
    case 4:
      r = runTrim(s);
      vx::str::release(r);
      r = runRTrim(s);
      break;
    case 5:
      r = StringTitleCase(s);
      break;
    case 6:
      r = StringDBCSMid3(s, k, static_cast<int32_t>(data[1]) - 100);
      break;
    case 7:
      r = StringDBCSRight(s, k);
      vx::str::release(r);
      r = StringDBCSLeft(s, k);
      break;
    case 8:
      StringDBCSLen(s);
      StringDBCSAsc(s);
      r = StringUCase(s);
      break;
    case 9: {
      double v = 0;
      if (vx::str::length(a) >= 8) std::memcpy(&v, vx::str::text(a), 8);
      r = StringFormat(v, s);
      break;
    }
    case 10:
      StringStrCompare(s, a, k & 1);
      r = StringDBCSMid2(s, k);
      break;
    default:
      r = StringMid3(s, k, static_cast<int32_t>(data[1]) - 100);
      break;
  }
  vx::str::release(r);
  vx::str::release(a);
  vx::str::release(s);
  vx::text::SetLocaleForTesting(nullptr);
  if (RuntimeDebugMemoryUsed() != before) std::abort();
  return 0;
}
