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
  size_t n;
};

bool equalsIgnoringCase(const char* a, size_t n, const char* b) {
  if (std::strlen(b) != n) return false;
  for (size_t i = 0; i < n; ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (vx::str::kFoldTable[x] != vx::str::kFoldTable[y]) return false;
  }
  return true;
}

// Section index (0-based) of the picture; sections are split at every ";".
Picture section(const char* format, size_t n, int wanted) {
  size_t begin = 0;
  int index = 0;
  for (size_t i = 0; i <= n; ++i) {
    if (i == n || format[i] == ';') {
      if (index == wanted) return {format + begin, i - begin};
      ++index;
      begin = i + 1;
    }
  }
  return {format, 0};
}

// The text being built: on the stack while it is short, in the heap past that
// (a picture may be of any length).
class Output {
 public:
  void append(const char* p, size_t n) {
    if (heap_.empty() && used_ + n <= sizeof small_) {
      std::memcpy(small_ + used_, p, n);
      used_ += n;
      return;
    }
    if (heap_.empty()) heap_.assign(small_, used_);
    heap_.append(p, n);
  }
  Output& operator+=(char c) {
    append(&c, 1);
    return *this;
  }
  Output& operator+=(const char* p) {
    append(p, std::strlen(p));
    return *this;
  }
  Output& operator+=(const std::string& t) {
    append(t.data(), t.size());
    return *this;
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

int sectionCount(const char* format, size_t n) {
  int count = 1;
  for (size_t i = 0; i < n; ++i)
    if (format[i] == ';') ++count;
  return count;
}

}  // namespace

extern "C" RuntimeString* StringFormat(double value, RuntimeString* format) {
  const vx::text::LocaleTables& locale = vx::text::Locale();
  const char* const decimal = locale.decimal;
  const char* const thousands = locale.thousands;
  const char* f = vx::str::text(format);
  const size_t fn = static_cast<size_t>(vx::str::length(format));

  bool negative = false;
  Picture pic;
  if (equalsIgnoringCase(f, fn, "Scientific")) {
    static const char kScientific[] = "-#.000000E+";
    pic = {kScientific, sizeof kScientific - 1};
    if (value < 0) {
      value = -value;
      negative = true;
    }
  } else {
    int sections = sectionCount(f, fn);
    if (value > 0) {
      pic = section(f, fn, 0);
    } else if (value < 0) {
      value = -value;
      negative = true;
      pic = section(f, fn, sections >= 2 ? 1 : 0);
    } else {
      pic = section(f, fn, sections >= 3 ? 2 : 0);
    }
  }
  // Zero and not-a-number print without a sign of their own.
  if (value == 0) value = 0;
  if (std::isnan(value)) value = std::fabs(value);
  if (pic.n == 0) return nullptr;

  // On a double-byte system a character of two bytes is one picture character
  // (its second byte may look like "\\" or "E"): it adds nothing, or itself
  // when escaped.
  auto doubleByteAt = [&](size_t i) {
    return locale.dbcs && i + 1 < pic.n && locale.lead[static_cast<unsigned char>(pic.p[i])];
  };

  // Placeholders before (B) and after (A) the first point, and the markers.
  int32_t before = 0, after = 0;
  bool percent = false, grouping = false, exponent = false, inFraction = false;
  for (size_t i = 0; i < pic.n; ++i) {
    char c = pic.p[i];
    if (doubleByteAt(i)) {
      ++i;
      continue;
    }
    if (c == '\\') {
      i += doubleByteAt(i + 1) ? 2 : 1;
      continue;
    }
    if (c == '#' || c == '0') {
      (inFraction ? after : before) += 1;
    } else if (c == '.') {
      inFraction = true;
    } else if (c == '%') {
      percent = true;
    } else if (c == ',') {
      grouping = true;
    } else if (c == 'E' || c == 'e') {
      exponent = true;
    }
  }
  if (percent) value *= 100;

  std::string digits = vx::num::FormatDouble(value, exponent ? after + 1 : after, exponent ? 'e' : 'f');
  size_t lead = digits.find_first_not_of(' ');
  digits.erase(0, lead == std::string::npos ? digits.size() : lead);

  size_t e = digits.find('e');
  if (after > 0) {
    if (exponent && e != std::string::npos) {
      size_t z = e;
      while (z > 0 && digits[z - 1] == '0') --z;
      digits.erase(z, e - z);
      e = z;
    } else {
      while (!digits.empty() && digits.back() == '0') digits.pop_back();
      e = digits.find('e');
    }
  }
  const bool exponentFound = e != std::string::npos;
  const int64_t E = exponentFound ? static_cast<int64_t>(e) : static_cast<int64_t>(digits.size());
  size_t point = digits.find('.');
  const int64_t P = point == std::string::npos ? static_cast<int64_t>(digits.size()) : static_cast<int64_t>(point);

  Output out;
  int64_t k = 0;
  bool fraction = false, emitted = false;
  auto separatorBefore = [&](int64_t j) {
    if (grouping && emitted && (P - j) % 3 == 0) out += thousands;
  };
  for (size_t i = 0; i < pic.n; ++i) {
    char c = pic.p[i];
    if (doubleByteAt(i)) {
      ++i;
      continue;
    }
    if (c == '\\') {
      if (doubleByteAt(i + 1)) {
        out.append(pic.p + i + 1, 2);
        i += 2;
      } else if (i + 1 < pic.n) {
        out += pic.p[++i];
      }
      continue;
    }
    if ((c == '#' || c == '0') && !fraction) {
      if (k == 0 && P > before) {
        // More integer digits than placeholders: all of them, at once.
        for (int64_t j = 0; j <= P - before; ++j) {
          if (j > 0 && grouping && (P - j) % 3 == 0) out += thousands;
          out += digits[static_cast<size_t>(j)];
        }
        emitted = true;
      } else {
        int64_t j = P - before + k;
        if (j >= 0 && j < E) {
          separatorBefore(j);
          out += digits[static_cast<size_t>(j)];
          emitted = true;
        } else if (c == '0') {
          separatorBefore(j);
          out += '0';
          emitted = true;
        }
      }
      ++k;
    } else if (c == '#' || c == '0') {
      int64_t j = P + 1 + k;
      if (j < E) {
        out += digits[static_cast<size_t>(j)];
      } else if (c == '0') {
        out += '0';
      }
      ++k;
    } else if (c == '.') {
      if (!fraction) {
        out += decimal;
        fraction = true;
        k = 0;
      }
    } else if (c == '+') {
      if (negative) {
        out += '-';
      } else if (value > 0) {
        out += '+';
      }
    } else if (c == '-') {
      if (negative) out += '-';
    } else if (c == '%' || c == '(' || c == ')') {
      out += c;
    } else if (c == 'E' || c == 'e') {
      if (!exponent || !exponentFound) continue;
      out += c;
      std::string power = digits.substr(e + 1);  // sign and digits
      bool hasSign = !power.empty() && (power[0] == '+' || power[0] == '-');
      char next = i + 1 < pic.n ? pic.p[i + 1] : 0;
      if (next == '+') {
        if (!hasSign) out += '+';
        out += power;
        ++i;
      } else if (next == '-') {
        if (hasSign && power[0] == '-') {
          out += power;
        } else {
          out += hasSign ? power.substr(1) : power;
        }
        ++i;
      } else {
        out += power;
      }
    }
  }
  return out.make();
}
