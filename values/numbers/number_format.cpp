// Formatting doubles for StringStr, StringFormat and the conversions.
//
// The C library's "%.Nf" and "%.Ne" print the exact binary value rounded to
// nearest, ties to even. For the common sizes (up to 17 digits after the
// point, digits that fit in 64 bits, a scale of at most 10^19 either way) that
// is done here in integer arithmetic, digit for digit what the library prints
// and several times faster; everything else, and any rounding mode but the
// default, goes to the library itself.
#include "values/numbers/number_format.h"

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace vx {
namespace num {

namespace {

// Some C libraries print three exponent digits ("1e+006"); keep two unless the
// exponent needs more. Returns the new length.
size_t trimExponent(char* s, size_t n) {
  const char* found = static_cast<const char*>(std::memchr(s, 'e', n));
  if (!found) found = static_cast<const char*>(std::memchr(s, 'E', n));
  if (!found) return n;
  size_t digits = static_cast<size_t>(found - s) + 1;
  if (digits < n && (s[digits] == '+' || s[digits] == '-')) ++digits;
  size_t zeros = 0;
  while (n - digits - zeros > 2 && s[digits + zeros] == '0') ++zeros;
  std::memmove(s + digits, s + digits + zeros, n - digits - zeros);
  return n - zeros;
}

constexpr uint64_t kPowersOfTen[20] = {1ull,
                                       10ull,
                                       100ull,
                                       1000ull,
                                       10000ull,
                                       100000ull,
                                       1000000ull,
                                       10000000ull,
                                       100000000ull,
                                       1000000000ull,
                                       10000000000ull,
                                       100000000000ull,
                                       1000000000000ull,
                                       10000000000000ull,
                                       100000000000000ull,
                                       1000000000000000ull,
                                       10000000000000000ull,
                                       100000000000000000ull,
                                       1000000000000000000ull,
                                       10000000000000000000ull};

// Where the part dropped by a scaling lies against one half of a unit.
enum class Rest { Below, Half, Above };

struct Wide {
  uint64_t hi, lo;
};

Wide multiply(uint64_t a, uint64_t b) {
  uint64_t a0 = uint32_t(a), a1 = a >> 32, b0 = uint32_t(b), b1 = b >> 32;
  uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
  uint64_t mid = (p00 >> 32) + uint32_t(p01) + uint32_t(p10);
  return {p11 + (p01 >> 32) + (p10 >> 32) + (mid >> 32), (mid << 32) | uint32_t(p00)};
}

// The rest r of a division by d (r < d) against d / 2, with `fraction` the
// part below the units (bits of a binary fraction, top bit worth 1/2) when
// there is one.
Rest restOf(uint64_t r, uint64_t d, uint64_t fraction, int fractionBits) {
  uint64_t a = d - r;
  if (r > a) return Rest::Above;
  if (r == a) return fraction ? Rest::Above : Rest::Half;
  if (a - r >= 2 || !fraction) return Rest::Below;
  // 2r + 1 = d: the fraction decides.
  uint64_t half = 1ull << (fractionBits - 1);
  return fraction < half ? Rest::Below : fraction == half ? Rest::Half : Rest::Above;
}

// floor(value * 10^t) of a finite value >= 0 into *q, and where the rest lies;
// false when that needs more than 64 bits or a scale beyond 10^19.
bool scale(double value, int t, uint64_t* q, Rest* rest) {
  uint64_t bits;
  std::memcpy(&bits, &value, 8);
  int biased = int(bits >> 52) & 0x7FF;
  uint64_t m = bits & ((1ull << 52) - 1);
  int e = -1074;
  if (biased) {
    m |= 1ull << 52;
    e = biased - 1075;
  }
  if (t > 19 || t < -19) return false;
  if (t >= 0) {
    Wide p = multiply(m, kPowersOfTen[t]);
    if (e >= 0) {
      if (p.hi || e >= 64 || (e && (p.lo >> (64 - e)))) return false;
      *q = p.lo << e;
      *rest = Rest::Below;
      return true;
    }
    int k = -e;
    if (k >= 128) {  // p < 2^117: below half a unit
      *q = 0;
      *rest = Rest::Below;
      return true;
    }
    uint64_t dropHi, dropLo;  // the k low bits of p
    if (k >= 64) {
      *q = k == 64 ? p.hi : p.hi >> (k - 64);
      dropHi = k == 64 ? 0 : p.hi & ((1ull << (k - 64)) - 1);
      dropLo = p.lo;
    } else {
      if (p.hi >> k) return false;
      *q = (p.lo >> k) | (p.hi << (64 - k));
      dropHi = 0;
      dropLo = p.lo & ((1ull << k) - 1);
    }
    // Bit k - 1 is worth one half; any bit below it makes the rest more.
    bool halfBit, below;
    if (k - 1 >= 64) {
      halfBit = (dropHi >> (k - 65)) & 1;
      below = (dropHi & ((1ull << (k - 65)) - 1)) != 0 || dropLo != 0;
    } else {
      halfBit = (dropLo >> (k - 1)) & 1;
      below = (dropLo & ((1ull << (k - 1)) - 1)) != 0;
    }
    *rest = !halfBit ? Rest::Below : below ? Rest::Above : Rest::Half;
    return true;
  }
  uint64_t d = kPowersOfTen[-t];
  if (e >= 0) {
    if (e > 11) return false;  // m << e stays below 2^64
    uint64_t n = m << e;
    *q = n / d;
    *rest = restOf(n % d, d, 0, 0);
    return true;
  }
  if (-e >= 64) return false;
  int k = -e;
  uint64_t whole = m >> k, fraction = m & ((1ull << k) - 1);
  *q = whole / d;
  *rest = restOf(whole % d, d, fraction, k);
  return true;
}

uint64_t roundToEven(uint64_t q, Rest rest) { return q + (rest == Rest::Above || (rest == Rest::Half && (q & 1))); }

// The decimal digits of q, at least `width` of them (leading zeros), at out;
// returns their count. out has room for 20.
size_t digitsOf(uint64_t q, size_t width, char* out) {
  char tmp[20];
  size_t n = 0;
  while (q > 0xFFFFFFFFu) {
    uint64_t high = q / 1000000000u;
    uint32_t low = uint32_t(q - high * 1000000000u);
    for (int i = 0; i < 9; ++i, low /= 10) tmp[n++] = char('0' + low % 10);
    q = high;
  }
  for (uint32_t low = uint32_t(q); low; low /= 10) tmp[n++] = char('0' + low % 10);
  while (n < width) tmp[n++] = '0';
  for (size_t i = 0; i < n; ++i) out[i] = tmp[n - 1 - i];
  return n;
}

// "%.Nf" and "%.Ne" of a finite value in integer arithmetic, or 0 when it is
// not one of the sizes done here. out has room for kExactTextSize bytes.
constexpr size_t kExactTextSize = 32;
size_t exactText(double value, int precision, char conversion, char* out) {
  if (!std::isfinite(value) || precision > 17) return 0;
  size_t at = 0;
  if (std::signbit(value)) {  // "-0.00" too, as the library prints it
    out[at++] = '-';
    value = -value;
  }
  uint64_t q;
  Rest rest;
  char digits[20];
  size_t n;
  if (conversion == 'f') {
    if (!scale(value, precision, &q, &rest) || q == ~0ull) return 0;
    q = roundToEven(q, rest);
    n = digitsOf(q, size_t(precision) + 1, digits);
    size_t whole = n - size_t(precision);
    std::memcpy(out + at, digits, whole);
    at += whole;
    if (precision > 0) {
      out[at++] = '.';
      std::memcpy(out + at, digits + whole, size_t(precision));
      at += size_t(precision);
    }
    return at;
  }
  // d.ddd e±XX: precision + 1 digits, the first not 0 unless the value is.
  int exponent10 = 0;
  if (value == 0) {
    q = 0;
  } else {
    uint64_t bits;
    std::memcpy(&bits, &value, 8);
    int biased = int(bits >> 52) & 0x7FF;
    if (!biased) return 0;                           // subnormals: the library
    // floor(log10 2^e): the value's decimal exponent or one less; checked
    // below against the digits it gives.
    exponent10 = ((biased - 1023) * 78913) >> 18;
    for (int tries = 0;; ++tries) {
      if (tries == 3 || !scale(value, precision - exponent10, &q, &rest)) return 0;
      if (q >= kPowersOfTen[precision + 1]) ++exponent10;
      else if (q < kPowersOfTen[precision]) --exponent10;
      else break;
    }
    q = roundToEven(q, rest);
    if (q == kPowersOfTen[precision + 1]) {
      q = kPowersOfTen[precision];
      ++exponent10;
    }
  }
  n = digitsOf(q, size_t(precision) + 1, digits);
  out[at++] = digits[0];
  if (precision > 0) {
    out[at++] = '.';
    std::memcpy(out + at, digits + 1, n - 1);
    at += n - 1;
  }
  out[at++] = 'e';
  out[at++] = exponent10 < 0 ? '-' : '+';
  unsigned power = unsigned(exponent10 < 0 ? -exponent10 : exponent10);
  if (power >= 100) out[at++] = char('0' + power / 100);
  out[at++] = char('0' + power / 10 % 10);
  out[at++] = char('0' + power % 10);
  return at;
}

// The integer path rounds to nearest; under another rounding mode the library
// rounds as that mode says.
bool roundsToNearest() { return std::fegetround() == FE_TONEAREST; }

const char* pattern(char conversion) { return conversion == 'e' ? "%.*e" : "%.*f"; }

int clampedPrecision(int precision) { return precision < 0 ? 0 : precision > 100000 ? 100000 : precision; }

// The text at out when it fits in size bytes (else nothing useful there), and
// its length in any case; negative when the library fails.
int shortText(double value, int precision, char conversion, char* out, size_t size) {
  if (size >= kExactTextSize && roundsToNearest()) {
    size_t n = exactText(value, precision, conversion, out);
    if (n) return int(n);
  }
  int n = std::snprintf(out, size, pattern(conversion), precision, value);
  if (n >= 0 && size_t(n) < size && conversion == 'e') n = int(trimExponent(out, size_t(n)));
  return n;
}

}  // namespace

size_t FormatDouble(double value, int precision, char conversion, char* out, size_t size) {
  int n = shortText(value, clampedPrecision(precision), conversion, out, size);
  return n < 0 || size_t(n) >= size ? 0 : size_t(n);
}

std::string FormatDouble(double value, int precision, char conversion) {
  precision = clampedPrecision(precision);
  char small[64];
  int n = shortText(value, precision, conversion, small, sizeof small);
  if (n < 0) return std::string();
  if (size_t(n) < sizeof small) return std::string(small, size_t(n));
  std::string out(size_t(n) + 1, '\0');
  std::snprintf(&out[0], out.size(), pattern(conversion), precision, value);
  out.resize(conversion == 'e' ? trimExponent(&out[0], size_t(n)) : size_t(n));
  return out;
}

size_t FormatNumber(double value, char* out, size_t size) {
  if (value == 0) value = 0;  // both zeros print as 0
  double a = std::fabs(value);
  bool fixed = a == 0 || (a >= 0.00001 && a <= 1000000.0);
  size_t len = FormatDouble(value, 7, fixed ? 'f' : 'e', out, size);
  if (len == 0) return 0;
  if (fixed) {
    while (len > 0 && out[len - 1] == '0') --len;
    if (len > 0 && out[len - 1] == '.') --len;
  }
  out[len] = 0;
  return len;
}

std::string FormatNumber(double value) {
  char buf[kNumberTextSize];
  size_t n = FormatNumber(value, buf, sizeof buf);
  return std::string(buf, n);
}

}  // namespace num
}  // namespace vx
