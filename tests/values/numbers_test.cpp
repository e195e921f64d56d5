// Numbers: Val, Str and the locale conversions, Hex and Oct, the math
// functions, rnd and the clocks.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "tests/values/text_test_util.h"
#include "values/numbers/numbers.h"
#include "values/text/text_locale.h"

using texttest::Arg;
using texttest::Take;

namespace {
// The locale is installed by pointer to tables_, so a test can edit the separators afterwards.
// TearDown removes the pointer before the fixture, and tables_ with it, is destroyed.
class Numbers : public ::testing::Test {
 protected:
  void SetUp() override {
    vx::text::FillWesternLocale(&tables_);
    vx::text::SetLocaleForTesting(&tables_);
  }
  void TearDown() override { vx::text::SetLocaleForTesting(nullptr); }
  vx::text::LocaleTables tables_;
};
}  // namespace

// Prefixed numbers skip characters that are not digits of their base: "&b1021" drops the 2 and
// reads 101, which is 5. They keep the low 32 bits as a signed value, so "&HFFFFFFFF" is -1 and
// "&h123456789" loses its leading 1. Decimal text is read up to the first character that doesn't
// fit, and an exponent without digits is ignored. The "inf", "nan" and "0x" forms, which C's
// strtod accepts, must give 0 or stop at the leading zero.
TEST_F(Numbers, ValTable) {
  struct {
    const char* text;
    double value;
  } cases[] = {
      {"&hFF", 255},       {"&HFFFFFFFF", -1},  {"&b101", 5},      {"&o17", 15},       {"&x12", 0},
      {"&", 0},            {"&hZ1", 1},         {"&h", 0},         {"&h1_0", 16},      {"&o9", 0},
      {"&b1021", 5},       {"&h123456789", static_cast<double>(0x23456789)},
      {"  12.5abc", 12.5}, {"abc", 0},          {"", 0},           {"-3", -3},         {"+4.25", 4.25},
      {".5", 0.5},         {"5.", 5},           {".", 0},          {"-", 0},           {"1e3", 1000},
      {"1E-2x", 0.01},     {"1e", 1},           {"1e+", 1},        {"2.5e+x", 2.5},    {"\t\n 7", 7},
      {"inf", 0},          {"nan", 0},          {"-infinity", 0},  {"0x10", 0},        {"0X1p3", 0},
      {"1,234", 1},        {"00012", 12},       {"1e400", HUGE_VAL}, {"- 1", 0},
  };
  for (auto& c : cases) EXPECT_EQ(StringVal(Arg(c.text)), c.value) << c.text;
  EXPECT_EQ(StringVal(nullptr), 0);
}

// The 5000 digits are far above the range of a double, while 400 zeros after the point make
// 1e-401, below the smallest subnormal. Leading zeros must not use up any limit on digits: 300 of
// them before 42 still give 42.
TEST_F(Numbers, ValOfAVeryLongNumber) {
  std::string digits(5000, '1');
  digits += ".5";
  EXPECT_GT(StringVal(Arg(digits)), 1e300);
  std::string zeros = "0." + std::string(400, '0') + "1";
  EXPECT_EQ(StringVal(Arg(zeros)), 0.0);
  std::string small = std::string(300, '0') + "42";
  EXPECT_EQ(StringVal(Arg(small)), 42);
}

// Zero and magnitudes from 0.00001 to 1000000 print as fixed text without trailing zeros; the rest
// use an exponent and keep all seven decimals. So 1000000 stays plain, but 1000000.5 becomes
// 1.0000005e+06.
TEST_F(Numbers, StrTable) {
  struct {
    double value;
    const char* text;
  } cases[] = {
      {1.5, "1.5"},
      {0, "0"},
      {-0.0, "0"},
      {1000000, "1000000"},
      {1000000.5, "1.0000005e+06"},
      {3.14159265, "3.1415927"},
      {0.000001, "1.0000000e-06"},
      {0.00001, "0.00001"},
      {0.0000099999, "9.9999000e-06"},
      {2500000, "2.5000000e+06"},
      {-2.5, "-2.5"},
      {-1e-7, "-1.0000000e-07"},
      {1e100, "1.0000000e+100"},
      {1e-300, "1.0000000e-300"},
      {123.0, "123"},
      {0.1, "0.1"},
  };
  for (auto& c : cases) EXPECT_EQ(Take(StringStr(c.value)), c.text) << c.value;
}

// runCDbl drops the thousands separators and then reads the locale's decimal mark as the point:
// "1.234,5" becomes 1234,5 and then 1234.5. Either separator may be longer than one character or,
// for thousands, empty.
TEST_F(Numbers, LocaleConversions) {
  std::strcpy(tables_.decimal, ",");
  std::strcpy(tables_.thousands, ".");
  EXPECT_EQ(Take(runCStr(1.5)), "1,5");
  EXPECT_EQ(Take(runCStr(2)), "2");
  EXPECT_EQ(runCDbl(Arg("1.234,5")), 1234.5);
  std::strcpy(tables_.decimal, "dec");
  std::strcpy(tables_.thousands, "");
  EXPECT_EQ(Take(runCStr(0.25)), "0dec25");
  EXPECT_EQ(runCDbl(Arg("1,2dec5")), 1);  // an empty thousands separator removes nothing
  EXPECT_EQ(runCDbl(Arg("12dec5")), 12.5);
  std::strcpy(tables_.decimal, ".");
  std::strcpy(tables_.thousands, ",");
  EXPECT_EQ(runCDbl(Arg("1,234,567.25")), 1234567.25);
  EXPECT_EQ(runCDbl(nullptr), 0);
}

// Negative values print as their unsigned 32-bit pattern. In octal, 32 bits are ten groups of
// three and two bits over, so -1 starts with a 3 followed by ten 7s.
TEST_F(Numbers, HexAndOct) {
  EXPECT_EQ(Take(RuntimeHex(255)), "FF");
  EXPECT_EQ(Take(RuntimeHex(0)), "0");
  EXPECT_EQ(Take(RuntimeHex(-1)), "FFFFFFFF");
  EXPECT_EQ(Take(RuntimeHex(INT32_MIN)), "80000000");
  EXPECT_EQ(Take(RuntimeOct(8)), "10");
  EXPECT_EQ(Take(RuntimeOct(0)), "0");
  EXPECT_EQ(Take(RuntimeOct(-1)), "37777777777");
}

// The fraction is cut off toward zero before the range matters, so 2147483647.9 still fits. Values
// out of range, and NaN, give INT32_MIN.
TEST_F(Numbers, Conversions) {
  EXPECT_EQ(FPToInt(2.9), 2);
  EXPECT_EQ(FPToInt(-2.9), -2);
  EXPECT_EQ(FPToInt(2147483647.9), INT32_MAX);
  EXPECT_EQ(FPToInt(-2147483648.9), INT32_MIN);
  EXPECT_EQ(FPToInt(1e10), INT32_MIN);
  EXPECT_EQ(FPToInt(std::nan("")), INT32_MIN);
  EXPECT_EQ(IntToFP(-7), -7.0);
  // Whatever rounding the caller set, the x87 rounds to nearest afterwards.
  std::fesetround(FE_UPWARD);
  EXPECT_EQ(FPToInt(-2.5), -2);
  EXPECT_EQ(std::fegetround(), FE_TONEAREST);
  // EXPECT doesn't stop the test, so this restores the mode for later tests even when the check
  // above fails.
  std::fesetround(FE_TONEAREST);
}

// Halves go up, not away from zero: -2.5 + 0.5 is -2, while -0.51 + 0.5 is -0.01, whose floor is
// -1. At 1e300 adding a half changes nothing.
TEST_F(Numbers, RoundIsFloorOfXPlusAHalf) {
  struct {
    double x, r;
  } cases[] = {{2.5, 3}, {-2.5, -2}, {2.4999, 2}, {-0.5, 0}, {-0.51, -1}, {0, 0}, {1e300, 1e300}};
  for (auto& c : cases) EXPECT_EQ(RuntimeRound(c.x), c.r) << c.x;
}

TEST_F(Numbers, MaxMinAbs) {
  const double nan = std::nan("");
  // Equal values: the second argument (tell +0 from -0 by the sign).
  EXPECT_TRUE(std::signbit(RuntimeMax(0.0, -0.0)));
  EXPECT_FALSE(std::signbit(RuntimeMax(-0.0, 0.0)));
  EXPECT_TRUE(std::signbit(RuntimeMin(0.0, -0.0)));
  EXPECT_EQ(RuntimeMax(1, 2), 2);
  EXPECT_EQ(RuntimeMax(3, 2), 3);
  EXPECT_EQ(RuntimeMin(1, 2), 1);
  EXPECT_EQ(RuntimeMin(3, 2), 2);
  // A comparison with NaN is false, and a failed comparison gives the second argument. NaN
  // therefore comes back only from the second place, and the order of the arguments matters.
  EXPECT_TRUE(std::isnan(RuntimeMax(1, nan)));
  EXPECT_EQ(RuntimeMax(nan, 1), 1);
  EXPECT_TRUE(std::isnan(RuntimeMin(1, nan)));
  EXPECT_EQ(RuntimeMin(nan, 1), 1);
  EXPECT_EQ(RuntimeAbs(-3), 3);
  EXPECT_EQ(RuntimeAbs(3), 3);
}

TEST_F(Numbers, MathFunctions) {
  EXPECT_DOUBLE_EQ(RuntimeACos(-1), std::acos(-1.0));
  EXPECT_DOUBLE_EQ(RuntimeACos(1), 0);
  EXPECT_DOUBLE_EQ(RuntimeACos(0.5), std::acos(0.5));
  // Arguments outside -1 to 1, and NaN itself, must give one particular NaN. The check narrows it
  // to float because the bit pattern is what counts there: sign clear and all other bits set.
  for (double bad : {1.0000001, -2.0, std::nan("")}) {
    double r = RuntimeACos(bad);
    float narrowed = static_cast<float>(r);
    uint32_t bits;
    std::memcpy(&bits, &narrowed, 4);
    EXPECT_TRUE(std::isnan(r));
    EXPECT_EQ(bits, 0x7FFFFFFFu);
  }
  EXPECT_DOUBLE_EQ(RuntimeSin(1), std::sin(1));
  EXPECT_DOUBLE_EQ(RuntimeATan2(1, -1), std::atan2(1, -1));
  EXPECT_EQ(RuntimePow(2, 10), 1024);
  EXPECT_EQ(RuntimeSqrt(81), 9);
  EXPECT_EQ(RuntimeCeil(-1.5), -1);
  EXPECT_EQ(RuntimeFloor(-1.5), -2);
  EXPECT_DOUBLE_EQ(RuntimeLog(RuntimeExp(2)), 2);
  // In binary 12 is 1100 and 10 is 1010, which gives 1000, 1110 and 0110.
  EXPECT_EQ(BitwiseAnd(12, 10), 8);
  EXPECT_EQ(BitwiseOr(12, 10), 14);
  EXPECT_EQ(BitwiseXor(12, 10), 6);
}

// Each call multiplies the state by 16807 modulo 2^31 - 1 and returns its low 20 bits divided by
// 2^20. Seed 1 makes the state 16807, so the first result is 16807 / 1048576, about 0.016.
TEST_F(Numbers, RndFollowsTheMinimalStandardGenerator) {
  vx::num::SetRandomSeedForTesting(1);
  // 16807, then 16807^2 mod (2^31 - 1) = 282475249.
  EXPECT_EQ(rnd(), (16807 & 0xFFFFF) / 1048576.0);
  EXPECT_EQ(rnd(), (282475249 & 0xFFFFF) / 1048576.0);
  // The seed just below the modulus wraps through the correction.
  vx::num::SetRandomSeedForTesting(2147483646);
  // 2147483646 is -1 modulo 2^31 - 1, so the next state is -16807, which is 2147466840 once
  // brought back into range.
  double r = rnd();
  EXPECT_EQ(r, ((2147483647 - 16807) & 0xFFFFF) / 1048576.0);
  vx::num::SetRandomSeedForTesting(0);
  // The largest 20-bit value gives 1048575 / 1048576, so 1.0 itself must not appear.
  for (int i = 0; i < 2000; ++i) {
    double v = rnd();
    ASSERT_GE(v, 0.0);
    ASSERT_LT(v, 1.0);
  }
}

// Ticks are the system's millisecond count in 16 ms units; Microseconds the
// same count (unsigned) times 1000: both read between two readings of it.
TEST_F(Numbers, Clocks) {
  uint32_t before = vx::num::PlatformMillisecondTicks();
  int32_t t = RuntimeTicks();
  double us = RuntimeMicroseconds();
  uint32_t after = vx::num::PlatformMillisecondTicks();
  // The unsigned count returns to 0 after 2^32 ms, about 49.7 days, and the bounds below would
  // then mean nothing.
  ASSERT_LE(before, after) << "the millisecond count wrapped during the test";
  // The shift divides by 16, so 1000 ms is 62 ticks. It also leaves at most 28 bits, so the cast
  // can't turn negative.
  EXPECT_GE(t, static_cast<int32_t>(before >> 4));
  EXPECT_LE(t, static_cast<int32_t>(after >> 4));
  EXPECT_GE(us, before * 1000.0);
  EXPECT_LE(us, after * 1000.0);
  // Whole milliseconds times 1000 stay below 2^53, so the double is exact and the remainder can be
  // compared with 0.
  EXPECT_EQ(std::fmod(us, 1000.0), 0);
}
