// The product's locale: the user default locale's tables, separators,
// comparison and case conversion.
#include <windows.h>

#include <cstring>

#include "values/text/text_locale.h"

namespace vx {
namespace text {

namespace {
void readSeparator(LCTYPE type, char* out, const char* fallback) {
  char buf[8];
  int n = GetLocaleInfoA(LOCALE_USER_DEFAULT, type, buf, sizeof buf);
  if (n <= 0) {
    std::strcpy(out, fallback);
    return;
  }
  buf[3] = 0;  // at most 3 bytes
  std::strcpy(out, buf);
}
}  // namespace

void PlatformLoadLocale(LocaleTables* t) {
  std::memset(t, 0, sizeof *t);
  for (int c = 0; c < 256; ++c) {
    t->lead[c] = IsDBCSLeadByte(static_cast<BYTE>(c)) != 0;
    if (t->lead[c]) t->dbcs = true;
  }
  // Byte by byte, so that no byte is taken as the follower of a lead byte.
  for (int c = 0; c < 256; ++c) {
    t->upper[c] = t->lower[c] = static_cast<unsigned char>(c);
    if (c == 0 || t->lead[c]) continue;
    char up = static_cast<char>(c), low = static_cast<char>(c), one = static_cast<char>(c);
    CharUpperBuffA(&up, 1);
    CharLowerBuffA(&low, 1);
    t->upper[c] = static_cast<unsigned char>(up);
    t->lower[c] = static_cast<unsigned char>(low);
    WORD type = 0;
    if (GetStringTypeExA(LOCALE_USER_DEFAULT, CT_CTYPE1, &one, 1, &type)) t->space[c] = (type & 0x48) != 0;
  }
  readSeparator(LOCALE_SDECIMAL, t->decimal, ".");
  readSeparator(LOCALE_STHOUSAND, t->thousands, ",");
}

void PlatformUpperInPlace(unsigned char* p, int32_t n) {
  if (n > 0) CharUpperBuffA(reinterpret_cast<char*>(p), static_cast<DWORD>(n));
}

void PlatformLowerInPlace(unsigned char* p, int32_t n) {
  if (n > 0) CharLowerBuffA(reinterpret_cast<char*>(p), static_cast<DWORD>(n));
}

int PlatformCompareLocale(const char* a, int32_t na, const char* b, int32_t nb) {
  int r = CompareStringA(LOCALE_USER_DEFAULT, 0, a, na, b, nb);
  if (r == CSTR_LESS_THAN) return -1;
  if (r == CSTR_GREATER_THAN) return 1;
  return 0;
}

}  // namespace text
}  // namespace vx
