// Trimming white space and comparing strings.
#include <cstring>

#include "values/text/string_functions.h"
#include "values/text/text_locale.h"

namespace {
enum Ends { kLeft = 1, kRight = 2 };

RuntimeString* trim(RuntimeString* s, int ends) {
  if (!s) return nullptr;
  const vx::text::LocaleTables& t = vx::text::Locale();
  const unsigned char* p = reinterpret_cast<const unsigned char*>(vx::str::text(s));
  const int32_t n = vx::str::length(s);
  int32_t begin = 0, end = n;
  if (!t.dbcs) {
    if (ends & kLeft)
      while (begin < end && t.space[p[begin]]) ++begin;
    if (ends & kRight)
      while (end > begin && t.space[p[end - 1]]) --end;
  } else {
    // Whole characters: a double-byte character is never white space, and the
    // end is found walking from the front.
    const unsigned char* stop = p + n;
    int32_t pos = 0;
    bool leading = (ends & kLeft) != 0;
    int32_t lastEnd = 0;
    while (pos < n) {
      int32_t len = vx::text::CharLength(t, p + pos, stop);
      bool white = len == 1 && t.space[p[pos]];
      if (leading && white) {
        begin = pos + len;
      } else {
        leading = false;
        if (!white) lastEnd = pos + len;
      }
      pos += len;
    }
    if (ends & kRight) end = lastEnd < begin ? begin : lastEnd;
  }
  return vx::str::mid(s, begin, end - begin);
}
}  // namespace

extern "C" {

RuntimeString* runTrim(RuntimeString* s) { return trim(s, kLeft | kRight); }
RuntimeString* runLTrim(RuntimeString* s) { return trim(s, kLeft); }
RuntimeString* runRTrim(RuntimeString* s) { return trim(s, kRight); }

// Mode 0 orders the bytes as unsigned values, the shorter first on a common
// prefix; any other mode uses the locale's comparison.
int32_t StringStrCompare(RuntimeString* a, RuntimeString* b, int32_t mode) {
  const int32_t na = vx::str::length(a), nb = vx::str::length(b);
  if (mode != 0) return vx::text::CompareLocale(vx::str::text(a), na, vx::str::text(b), nb);
  int r = std::memcmp(vx::str::text(a), vx::str::text(b), static_cast<size_t>(na < nb ? na : nb));
  if (r != 0) return r < 0 ? -1 : 1;
  return na < nb ? -1 : (na > nb ? 1 : 0);
}

}  // extern "C"
