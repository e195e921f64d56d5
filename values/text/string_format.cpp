// StringFormat: a number rendered through a picture of placeholders.
//
// Grouping: thousands separators appear only when the picture has a ",", in
// the leading run of integer digits as everywhere else ("#" of 12345 is
// "12345"; "#,###" of 1234567 is "1,234,567").
#include <cmath>
#include <cstring>
#include <string>

#include "base/strings/string.h"
#include "values/numbers/number_format.h"
#include "values/text/string_functions.h"
#include "values/text/text_locale.h"

namespace {

struct Picture {
  const char* p;
  int32_t n;
};

bool isScientific(const char* a, int32_t n) {
  static const char kWord[] = "Scientific";
  if (n != int32_t(sizeof kWord - 1)) return false;
  for (int32_t i = 0; i < n; ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(kWord[i]);
    if (vx::str::kFoldTable[x] != vx::str::kFoldTable[y]) return false;
  }
  return true;
}

// Section `wanted` (0-based) of the picture, split at every ";", and how many
// sections there are.
Picture section(const char* format, int32_t n, int wanted, int* count) {
  Picture found = {format, 0};
  const char* begin = format;
  const char* end = format + n;
  int index = 0;
  for (;;) {
    const char* semicolon = static_cast<const char*>(std::memchr(begin, ';', size_t(end - begin)));
    const char* stop = semicolon ? semicolon : end;
    if (index == wanted) found = {begin, int32_t(stop - begin)};
    ++index;
    if (!semicolon) break;
    begin = semicolon + 1;
  }
  *count = index;
  return found;
}

// The text being built: on the stack while it is short, in the heap past that
// (a picture may be of any length).
class Output {
 public:
  void append(const char* p, size_t n) {
    if (heap_.empty() && n <= sizeof small_ - used_) {
      std::memcpy(small_ + used_, p, n);
      used_ += n;
      return;
    }
    spill().append(p, n);
  }
  void add(char c) {
    if (heap_.empty() && used_ < sizeof small_) {
      small_[used_++] = c;
      return;
    }
    spill() += c;
  }
  std::string& spill() {
    if (heap_.empty()) heap_.assign(small_, used_);
    return heap_;
  }
  RuntimeString* make() const {
    return heap_.empty() ? vx::str::make(small_, static_cast<int32_t>(used_))
                         : vx::str::make(heap_.data(), static_cast<int32_t>(heap_.size()));
  }

 private:
  char small_[256];
  size_t used_ = 0;
  std::string heap_;
};

// The library's digit text of the value: on the stack unless it is long (a
// huge value in fixed notation, or a long precision).
class DigitText {
 public:
  DigitText(double value, int precision, char conversion) {
    size_t n = vx::num::FormatDouble(value, precision, conversion, small_, sizeof small_);
    if (n) {
      p_ = small_;
    } else {
      heap_ = vx::num::FormatDouble(value, precision, conversion);
      p_ = &heap_[0];
      n = heap_.size();
    }
    n_ = int32_t(n);
    // The conversions print no padding; a library that did would lead with spaces.
    while (n_ > 0 && *p_ == ' ') {
      ++p_;
      --n_;
    }
  }
  char* p_;
  int32_t n_;

 private:
  char small_[64];
  std::string heap_;
};

int32_t find(const DigitText& d, char c) {
  const void* at = std::memchr(d.p_, c, size_t(d.n_));
  return at ? int32_t(static_cast<const char*>(at) - d.p_) : -1;
}

}  // namespace

extern "C" RuntimeString* StringFormat(double value, RuntimeString* format) {
  const vx::text::LocaleTables& locale = vx::text::Locale();
  const char* const decimal = locale.decimal;
  const size_t decimalLength = std::strlen(decimal);
  const char* const thousands = locale.thousands;
  const size_t thousandsLength = std::strlen(thousands);
  const char* f = vx::str::text(format);
  const int32_t fn = vx::str::length(format);

  bool negative = false;
  Picture pic;
  if (isScientific(f, fn)) {
    static const char kScientific[] = "-#.000000E+";
    pic = {kScientific, int32_t(sizeof kScientific - 1)};
    if (value < 0) {
      value = -value;
      negative = true;
    }
  } else {
    int sections = 0;
    if (value > 0) {
      pic = section(f, fn, 0, &sections);
    } else if (value < 0) {
      value = -value;
      negative = true;
      pic = section(f, fn, 1, &sections);
      if (sections < 2) pic = section(f, fn, 0, &sections);
    } else {
      pic = section(f, fn, 2, &sections);
      if (sections < 3) pic = section(f, fn, 0, &sections);
    }
  }
  // Zero and not-a-number print without a sign of their own.
  if (value == 0) value = 0;
  if (std::isnan(value)) value = std::fabs(value);
  if (pic.n == 0) return nullptr;

  // On a double-byte system a character of two bytes is one picture character
  // (its second byte may look like "\\" or "E"): it adds nothing, or itself
  // when escaped.
  const bool dbcs = locale.dbcs;
  auto doubleByteAt = [&](int32_t i) {
    return dbcs && i + 1 < pic.n && locale.lead[static_cast<unsigned char>(pic.p[i])];
  };

  // Placeholders before (B) and after (A) the first point, and the markers.
  int32_t before = 0, after = 0;
  bool percent = false, grouping = false, exponent = false, inFraction = false;
  for (int32_t i = 0; i < pic.n; ++i) {
    char c = pic.p[i];
    if (doubleByteAt(i)) {
      ++i;
      continue;
    }
    switch (c) {
      case '\\':
        i += doubleByteAt(i + 1) ? 2 : 1;
        break;
      case '#':
      case '0':
        (inFraction ? after : before) += 1;
        break;
      case '.':
        inFraction = true;
        break;
      case '%':
        percent = true;
        break;
      case ',':
        grouping = true;
        break;
      case 'E':
      case 'e':
        exponent = true;
        break;
      default:
        break;
    }
  }
  if (percent) value *= 100;

  DigitText digits(value, exponent ? after + 1 : after, exponent ? 'e' : 'f');
  char* const N = digits.p_;

  int32_t e = find(digits, 'e');
  if (after > 0) {
    if (exponent && e >= 0) {
      int32_t z = e;
      while (z > 0 && N[z - 1] == '0') --z;
      std::memmove(N + z, N + e, size_t(digits.n_ - e));
      digits.n_ -= e - z;
      e = z;
    } else {
      while (digits.n_ > 0 && N[digits.n_ - 1] == '0') --digits.n_;
      e = find(digits, 'e');
    }
  }
  const bool exponentFound = e >= 0;
  const int32_t E = exponentFound ? e : digits.n_;
  const int32_t point = find(digits, '.');
  const int32_t P = point >= 0 ? point : digits.n_;

  Output out;
  int32_t k = 0;
  bool fraction = false, emitted = false;
  // A separator goes before an integer digit `distance` places from the end
  // of the integer digits when that is a multiple of 3.
  auto separatorBefore = [&](int32_t distance) {
    if (grouping && emitted && distance % 3 == 0) out.append(thousands, thousandsLength);
  };
  for (int32_t i = 0; i < pic.n; ++i) {
    char c = pic.p[i];
    if (doubleByteAt(i)) {
      ++i;
      continue;
    }
    switch (c) {
      case '\\':
        if (doubleByteAt(i + 1)) {
          out.append(pic.p + i + 1, 2);
          i += 2;
        } else if (i + 1 < pic.n) {
          out.add(pic.p[++i]);
        }
        break;
      case '#':
      case '0':
        if (!fraction) {
          if (k == 0 && P > before) {
            // More integer digits than placeholders: all of them, at once.
            for (int32_t j = 0; j <= P - before; ++j) {
              if (j > 0 && grouping && (P - j) % 3 == 0) out.append(thousands, thousandsLength);
              out.add(N[j]);
            }
            emitted = true;
          } else {
            // Placeholder k stands for digit j = P - before + k, before - k
            // places from the end of the integer digits.
            int32_t j = P - before + k;
            if (j >= 0 && j < E) {
              separatorBefore(before - k);
              out.add(N[j]);
              emitted = true;
            } else if (c == '0') {
              separatorBefore(before - k);
              out.add('0');
              emitted = true;
            }
          }
        } else if (k < E - P - 1) {
          out.add(N[P + 1 + k]);
        } else if (c == '0') {
          out.add('0');
        }
        ++k;
        break;
      case '.':
        if (!fraction) {
          out.append(decimal, decimalLength);
          fraction = true;
          k = 0;
        }
        break;
      case '+':
        if (negative) {
          out.add('-');
        } else if (value > 0) {
          out.add('+');
        }
        break;
      case '-':
        if (negative) out.add('-');
        break;
      case '%':
      case '(':
      case ')':
        out.add(c);
        break;
      case 'E':
      case 'e': {
        if (!exponent || !exponentFound) break;
        out.add(c);
        const char* power = N + e + 1;  // sign and digits
        int32_t powerLength = digits.n_ - e - 1;
        bool hasSign = powerLength > 0 && (power[0] == '+' || power[0] == '-');
        char next = i + 1 < pic.n ? pic.p[i + 1] : 0;
        if (next == '+') {
          if (!hasSign) out.add('+');
          out.append(power, size_t(powerLength));
          ++i;
        } else if (next == '-') {
          if (hasSign && power[0] == '-') {
            out.append(power, size_t(powerLength));
          } else if (hasSign) {
            out.append(power + 1, size_t(powerLength - 1));
          } else {
            out.append(power, size_t(powerLength));
          }
          ++i;
        } else {
          out.append(power, size_t(powerLength));
        }
        break;
      }
      default:
        break;
    }
  }
  return out.make();
}
