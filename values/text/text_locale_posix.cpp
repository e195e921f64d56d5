// The host build's locale: a single-byte Western one, byte order for comparison.
#include <cstring>

#include "values/text/text_locale.h"

namespace vx {
namespace text {

void PlatformLoadLocale(LocaleTables* t) { FillWesternLocale(t); }

void PlatformUpperInPlace(unsigned char* p, int32_t n) {
  const LocaleTables& t = Locale();
  for (int32_t i = 0; i < n; ++i) p[i] = t.upper[p[i]];
}

void PlatformLowerInPlace(unsigned char* p, int32_t n) {
  const LocaleTables& t = Locale();
  for (int32_t i = 0; i < n; ++i) p[i] = t.lower[p[i]];
}

int PlatformCompareLocale(const char* a, int32_t na, const char* b, int32_t nb) {
  int32_t n = na < nb ? na : nb;
  int r = std::memcmp(a, b, static_cast<size_t>(n));
  if (r != 0) return r < 0 ? -1 : 1;
  return na < nb ? -1 : (na > nb ? 1 : 0);
}

}  // namespace text
}  // namespace vx
