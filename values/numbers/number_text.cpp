// Conversions between numbers and text: Val, Str, CStr, CDbl, Hex and Oct.
#include <cstdlib>
#include <cstring>
#include <string>

#include "values/numbers/number_format.h"
#include "values/numbers/numbers.h"
#include "values/text/text_locale.h"

namespace vx {
namespace num {

namespace {
bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// &h, &o and &b: every digit of the base shifts in, everything else is skipped.
double radixValue(const unsigned char* p, int32_t n, int shift) {
  // Unsigned, so digits beyond 32 bits push the oldest ones out at the top without undefined
  // overflow.
  uint32_t v = 0;
  const uint32_t base = 1u << shift;
  for (int32_t i = 2; i < n; ++i) {
    unsigned c = p[i], d;
    if (c >= '0' && c <= '9') {
      d = c - '0';
    } else if (c >= 'A' && c <= 'F') {
      d = c - 'A' + 10;
    } else if (c >= 'a' && c <= 'f') {
      d = c - 'a' + 10;
    } else {
      continue;
    }
    // Digits too large for the base are skipped like other characters: "&b1021" reads the digits
    // 1, 0, 1 and gives 5.
    if (d >= base) continue;
    v = (v << shift) | d;
  }
  // The 32 bits are reread as signed before widening, so "&hFFFFFFFF" gives -1, not 4294967295.
  return static_cast<double>(static_cast<int32_t>(v));
}

RuntimeString* makeText(const std::string& s) { return str::make(s.data(), static_cast<int32_t>(s.size())); }

// Digits are taken from the low end and written backwards from the end of buf, without leading
// zeros. The do loop runs once even for 0, which gives "0". Since v is unsigned, a negative
// argument of RuntimeHex or RuntimeOct shows its two's complement bits: -1 gives "FFFFFFFF" or
// "37777777777".
RuntimeString* unsignedDigits(uint32_t v, int shift) {
  char buf[40];
  char* p = buf + sizeof buf;
  const uint32_t mask = (1u << shift) - 1;
  do {
    *--p = "0123456789ABCDEF"[v & mask];
    v >>= shift;
  } while (v);
  return str::make(p, static_cast<int32_t>(buf + sizeof buf - p));
}
}  // namespace

// Scans the text by hand to find where the decimal number ends, then leaves the conversion to
// strtod. p must end in a zero byte, which stops every loop here.
double ParseDecimal(const char* p) {
  while (isSpace(*p)) ++p;
  const char* start = p;
  if (*p == '+' || *p == '-') ++p;
  size_t mantissaDigits = 0;
  while (isDigit(*p)) ++p, ++mantissaDigits;
  if (*p == '.') {
    ++p;
    while (isDigit(*p)) ++p, ++mantissaDigits;
  }
  // Digits on either side of the point are enough, so "5." and ".5" are numbers, while "-" and "."
  // give 0.
  if (mantissaDigits == 0) return 0;
  // The exponent joins the prefix only when a digit follows: "2e+" is read as 2, because p then
  // stays at the "e".
  if (*p == 'e' || *p == 'E') {
    const char* q = p + 1;
    if (*q == '+' || *q == '-') ++q;
    if (isDigit(*q)) {
      while (isDigit(*q)) ++q;
      p = q;
    }
  }
  // Only the accepted prefix counts, so nothing strtod takes beyond decimal
  // text ("0x", "inf", "nan") can. When strtod stops where the prefix ends,
  // its reading of the text in place is the prefix's.
  char* end = nullptr;
  double inPlace = std::strtod(start, &end);
  if (end == p) return inPlace;
  // strtod read a different stretch than the scan accepted, as for "0x1F", where the prefix is
  // just "0". Copying the prefix with its own terminator makes strtod stop there; a long prefix
  // goes to the heap instead of the stack buffer.
  const size_t n = static_cast<size_t>(p - start);
  char small[128];
  if (n < sizeof small) {
    std::memcpy(small, start, n);
    small[n] = 0;
    return std::strtod(small, nullptr);
  }
  std::string copy(start, n);
  return std::strtod(copy.c_str(), nullptr);
}

}  // namespace num
}  // namespace vx

extern "C" {

double StringVal(RuntimeString* s) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(vx::str::text(s));
  const int32_t n = vx::str::length(s);
  // The "&" must be the very first byte; with white space before it the text goes to ParseDecimal,
  // which finds no digit and answers 0.
  if (n >= 2 && p[0] == '&') {
    switch (p[1]) {
      case 'h':
      case 'H':
        return vx::num::radixValue(p, n, 4);
      case 'o':
      case 'O':
        return vx::num::radixValue(p, n, 3);
      case 'b':
      case 'B':
        return vx::num::radixValue(p, n, 1);
      default:
        return 0;
    }
  }
  return vx::num::ParseDecimal(vx::str::text(s));
}

RuntimeString* StringStr(double d) {
  char buf[vx::num::kNumberTextSize];
  size_t n = vx::num::FormatNumber(d, buf, sizeof buf);
  return vx::str::make(buf, static_cast<int32_t>(n));
}

// Unlike StringStr, which keeps the "." of FormatNumber, this puts the locale's decimal separator
// in its place.
RuntimeString* runCStr(double d) {
  std::string s = vx::num::FormatNumber(d);
  size_t point = s.find('.');
  if (point != std::string::npos) s.replace(point, 1, vx::text::Locale().decimal);
  return vx::num::makeText(s);
}

// The locale's thousands separators go, its decimal separator becomes ".".
// An empty separator takes no part.
double runCDbl(RuntimeString* s) {
  const vx::text::LocaleTables& locale = vx::text::Locale();
  std::string t(vx::str::text(s), static_cast<size_t>(vx::str::length(s)));
  const std::string thousands = locale.thousands, decimal = locale.decimal;
  // Thousands separators have to go before the decimal one is changed. With "." for thousands and
  // "," for decimals, "1.234,5" becomes "1234,5" and then "1234.5"; in the other order the new
  // point would be removed too.
  if (!thousands.empty()) {
    std::string kept;
    kept.reserve(t.size());
    for (size_t i = 0; i < t.size();) {
      if (t.compare(i, thousands.size(), thousands) == 0) {
        i += thousands.size();
      } else {
        kept += t[i++];
      }
    }
    t.swap(kept);
  }
  if (!decimal.empty() && decimal != ".") {
    std::string changed;
    changed.reserve(t.size());
    for (size_t i = 0; i < t.size();) {
      if (t.compare(i, decimal.size(), decimal) == 0) {
        changed += '.';
        i += decimal.size();
      } else {
        changed += t[i++];
      }
    }
    t.swap(changed);
  }
  // The Ref releases the temporary string on return, after StringVal has read it. Text made up
  // only of thousands separators becomes nil here and gives 0.
  vx::str::Ref converted(vx::str::make(t.data(), static_cast<int32_t>(t.size())));
  return StringVal(converted.get());
}

RuntimeString* RuntimeHex(int32_t n) { return vx::num::unsignedDigits(static_cast<uint32_t>(n), 4); }

RuntimeString* RuntimeOct(int32_t n) { return vx::num::unsignedDigits(static_cast<uint32_t>(n), 3); }

}  // extern "C"
