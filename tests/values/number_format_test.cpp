// The digit texts of StringFormat and StringStr: what the C library's "%.Nf"
// and "%.Ne" print (exponents of at least two digits), for the values and
// precisions done in integer arithmetic and for those left to the library,
// under every rounding mode.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "values/numbers/number_format.h"

namespace {

// The library's own text, its exponent cut to two digits unless it needs more.
std::string Library(double value, int precision, char conversion) {
  std::vector<char> buf(2048);
  int n = std::snprintf(buf.data(), buf.size(), conversion == 'e' ? "%.*e" : "%.*f", precision, value);
  std::string s(buf.data(), size_t(n));
  size_t e = s.find('e');
  if (e != std::string::npos) {
    size_t d = e + 1 + (s[e + 1] == '+' || s[e + 1] == '-');
    while (s.size() - d > 2 && s[d] == '0') s.erase(d, 1);
  }
  return s;
}

struct Values {
  std::mt19937_64 rng{20240105};
  uint64_t next() { return rng(); }
  // Values of every kind a program formats: any bit pattern, decimals, exact
  // binary halves (the ties), powers of ten and their neighbours, runs of 9s.
  std::vector<double> sample() {
    std::vector<double> out;
    uint64_t bits = next();
    double any;
    std::memcpy(&any, &bits, 8);
    if (!std::isnan(any)) out.push_back(std::fabs(any));
    out.push_back(double(next() % 100000000) / std::pow(10.0, double(next() % 12)));
    out.push_back(std::ldexp(double(next() % 1000000), -int(next() % 30)));
    double ten = std::pow(10.0, double(int(next() % 40) - 20));
    out.push_back(ten);
    out.push_back(std::nextafter(ten, 0));
    out.push_back(std::nextafter(ten, 1e300));
    out.push_back(std::pow(10.0, double(next() % 10)) - std::ldexp(1, -int(next() % 40)));
    return out;
  }
};

void ExpectLibraryText(double value, int precision, char conversion) {
  std::string ours = vx::num::FormatDouble(value, precision, conversion);
  ASSERT_EQ(ours, Library(value, precision, conversion)) << value << " %." << precision << conversion;
  char buf[64];
  size_t n = vx::num::FormatDouble(value, precision, conversion, buf, sizeof buf);
  if (n) ASSERT_EQ(std::string(buf, n), ours);
}

}  // namespace

TEST(NumberFormat, EdgesOfTheIntegerPath) {
  const double values[] = {0,
                           0.5,
                           1.5,
                           2.5,
                           0.125,
                           0.375,
                           2.675,
                           9.5,
                           99.5,
                           999.9995,
                           0.05,
                           0.15,
                           1e-5,
                           1e19,
                           1.8446744073709552e19,
                           9.999999999999999e18,
                           1e23,
                           5e-324,
                           2.2250738585072014e-308,
                           1.7976931348623157e308,
                           std::ldexp(1.0, 63),
                           std::ldexp(1.0, 64),
                           std::ldexp(1.0, -64),
                           std::ldexp(1.0, -128),
                           HUGE_VAL,
                           -HUGE_VAL,
                           std::nan(""),
                           -1.5,
                           -0.0};
  for (double v : values)
    for (int p = 0; p <= 20; ++p)
      for (char c : {'f', 'e'}) ExpectLibraryText(v, p, c);
}

TEST(NumberFormat, SampledValuesAndPrecisions) {
  Values values;
  for (int i = 0; i < 20000; ++i) {
    int p = int(values.next() % 20);
    for (double v : values.sample()) {
      ExpectLibraryText(v, p, 'e');
      if (v < 1e30) ExpectLibraryText(v, p, 'f');
    }
  }
}

// Under another rounding mode the library rounds as that mode says.
TEST(NumberFormat, OtherRoundingModes) {
  for (int mode : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
    ASSERT_EQ(std::fesetround(mode), 0);
    for (double v : {0.125, 2.5, 1.0 / 3, 2.675, 123456.789})
      for (int p : {0, 2, 5}) {
        ExpectLibraryText(v, p, 'f');
        ExpectLibraryText(v, p, 'e');
      }
    std::fesetround(FE_TONEAREST);
  }
}

TEST(NumberFormat, BufferTooSmallAsksForTheLongForm) {
  char buf[8];
  EXPECT_EQ(vx::num::FormatDouble(1234.5, 2, 'f', buf, sizeof buf), 7u);
  EXPECT_EQ(std::string(buf, 7), "1234.50");
  EXPECT_EQ(vx::num::FormatDouble(12345.5, 2, 'f', buf, sizeof buf), 0u);
  EXPECT_EQ(vx::num::FormatDouble(1e300, 2, 'f').size(), 304u);
}

// StringStr's text: seven digits by the library, fixed text without its
// trailing zeros and point.
TEST(NumberFormat, NumberTextOfSampledValues) {
  Values values;
  for (int i = 0; i < 20000; ++i) {
    for (double v : values.sample()) {
      for (double w : {v, -v}) {
        double a = std::fabs(w);
        bool fixed = a == 0 || (a >= 0.00001 && a <= 1000000.0);
        std::string expected = Library(w == 0 ? 0 : w, 7, fixed ? 'f' : 'e');
        if (fixed) {
          while (expected.back() == '0') expected.pop_back();
          if (expected.back() == '.') expected.pop_back();
        }
        ASSERT_EQ(vx::num::FormatNumber(w), expected) << w;
      }
    }
  }
}
