// Formatting doubles for StringStr, StringFormat and the conversions.
#include "values/numbers/number_format.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace vx {
namespace num {

namespace {
// Some C libraries print three exponent digits ("1e+006"); keep two unless the
// exponent needs more.
void trimExponent(std::string& s) {
  size_t e = s.find_first_of("eE");
  if (e == std::string::npos) return;
  // The exponent's leading zeros are erased in place after stepping over its sign: "1.5e+006"
  // becomes "1.5e+06", while "1e+100" keeps its three digits. Text without an exponent returned
  // above is left as it is.
  size_t digits = e + 1;
  if (digits < s.size() && (s[digits] == '+' || s[digits] == '-')) ++digits;
  while (s.size() - digits > 2 && s[digits] == '0') s.erase(digits, 1);
}
}  // namespace

std::string FormatDouble(double value, int precision, char conversion) {
  if (precision < 0) precision = 0;
  if (precision > 100000) precision = 100000;
  const char* pattern = conversion == 'e' ? "%.*e" : "%.*f";
  char small[64];
  // snprintf returns the full length the number needs even when the buffer cuts it short, so this
  // first call also measures long results.
  int n = std::snprintf(small, sizeof small, pattern, precision, value);
  std::string out;
  if (n < 0) return out;
  if (static_cast<size_t>(n) < sizeof small) {
    out.assign(small, static_cast<size_t>(n));
  } else {
    // The extra byte is for the terminator snprintf writes; the second resize drops it again, so
    // the string's size is the text alone.
    out.resize(static_cast<size_t>(n) + 1);
    std::snprintf(&out[0], out.size(), pattern, precision, value);
    out.resize(static_cast<size_t>(n));
  }
  if (conversion == 'e') trimExponent(out);
  return out;
}

size_t FormatNumber(double value, char* out, size_t size) {
  if (value == 0) value = 0;  // both zeros print as 0
  double a = std::fabs(value);
  // Infinity and not-a-number fail these tests and take the scientific pattern; their printed
  // names hold no exponent for trimExponent to change.
  bool fixed = a == 0 || (a >= 0.00001 && a <= 1000000.0);
  int n = std::snprintf(out, size, fixed ? "%.7f" : "%.7e", value);
  if (n < 0 || static_cast<size_t>(n) >= size) return 0;
  size_t len = static_cast<size_t>(n);
  // The decimal point stops the zero stripping, which protects whole numbers: 100 prints as
  // "100.0000000", shrinks to "100." and then to "100".
  if (fixed) {
    while (len > 0 && out[len - 1] == '0') --len;
    if (len > 0 && out[len - 1] == '.') --len;
  } else {
    // Trimming can only shorten the text, so the copy back into out always fits.
    std::string s(out, len);
    trimExponent(s);
    len = s.size();
    std::memcpy(out, s.data(), len);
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
