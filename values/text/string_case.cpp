// Upper case, lower case and title case, through the locale's case conversion.
#include "values/text/string_functions.h"
#include "values/text/text_locale.h"

namespace {
using vx::text::Locale;

// A private copy of s (one reference), nil for the empty string.
RuntimeString* copyOf(RuntimeString* s) {
  int32_t n = vx::str::length(s);
  return n > 0 ? vx::str::make(vx::str::text(s), n) : nullptr;
}

unsigned char* textOf(RuntimeString* s) { return s->buffer + 1; }
}  // namespace

extern "C" {

RuntimeString* StringUCase(RuntimeString* s) {
  RuntimeString* r = copyOf(s);
  if (r) vx::text::UpperInPlace(textOf(r), vx::str::length(r));
  return r;
}

RuntimeString* StringLCase(RuntimeString* s) {
  RuntimeString* r = copyOf(s);
  if (r) vx::text::LowerInPlace(textOf(r), vx::str::length(r));
  return r;
}

// Each character typed as space or blank starts a word; the first character
// after a word start goes to upper case, later upper-case letters of the word
// to lower case. Any non-space character ends the word start.
RuntimeString* StringTitleCase(RuntimeString* s) {
  RuntimeString* r = copyOf(s);
  if (!r) return nullptr;
  const vx::text::LocaleTables& t = Locale();
  unsigned char* p = textOf(r);
  unsigned char* end = p + vx::str::length(r);
  bool wordStart = true;
  while (p < end) {
    int32_t len = vx::text::CharLength(t, p, end);
    if (len == 1 && t.space[*p]) {
      wordStart = true;
    } else if (wordStart) {
      // Single bytes through the tables (made by the same conversion, byte by
      // byte), double-byte characters through the system.
      if (len == 1) {
        *p = t.upper[*p];
      } else {
        vx::text::UpperInPlace(p, len);
      }
      wordStart = false;
    } else if (len == 1) {
      *p = t.lower[*p];  // lowering changes only what is upper case
    } else {
      vx::text::LowerInPlace(p, len);
    }
    p += len;
  }
  return r;
}

}  // extern "C"
