// The user's locale as the string and number functions see it: the lead-byte,
// case and white-space tables, the decimal and thousands separators, and the
// locale's comparison and case conversion of whole texts.
#pragma once
#include <cstdint>

namespace vx {
namespace text {

struct LocaleTables {
  bool dbcs;                  // some byte value starts a double-byte character
  bool lead[256];             // starts a double-byte character
  unsigned char upper[256];   // single-byte upper case
  unsigned char lower[256];   // single-byte lower case
  bool space[256];            // space or blank character type
  char decimal[4];            // at most 3 bytes and a zero
  char thousands[4];          // may be empty
};

// Built from the user's locale on first use.
const LocaleTables& Locale();

// Tests: use these tables instead of the user's locale (nil goes back to it).
// Case conversion and comparison then use the tables as well.
void SetLocaleForTesting(const LocaleTables* tables);

// The default tables of a single-byte Western locale ("." and ","), also what
// the host build's locale is.
void FillWesternLocale(LocaleTables* t);

// Converts n bytes in place, a double-byte character as one character.
void UpperInPlace(unsigned char* p, int32_t n);
void LowerInPlace(unsigned char* p, int32_t n);

// The locale's comparison with no flags (case counts by the locale's rules):
// -1, 0 or 1, and 0 when the comparison fails.
int CompareLocale(const char* a, int32_t na, const char* b, int32_t nb);

// The bytes of the character starting at p (1, or 2 after a lead byte with a
// follower before end).
inline int32_t CharLength(const LocaleTables& t, const unsigned char* p, const unsigned char* end) {
  return (t.lead[*p] && p + 1 < end) ? 2 : 1;
}

// The OS side (text_locale_win32.cpp / text_locale_posix.cpp).
void PlatformLoadLocale(LocaleTables* t);
void PlatformUpperInPlace(unsigned char* p, int32_t n);
void PlatformLowerInPlace(unsigned char* p, int32_t n);
int PlatformCompareLocale(const char* a, int32_t na, const char* b, int32_t nb);

}  // namespace text
}  // namespace vx
