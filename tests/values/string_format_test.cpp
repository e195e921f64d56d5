// StringFormat: sections, signs, placeholders, grouping, percent, exponents and
// pictures and precisions of any size.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "tests/values/text_test_util.h"
#include "values/text/string_functions.h"
#include "values/text/text_locale.h"

using texttest::Arg;
using texttest::Take;

namespace {
// Runs each test on Western tables that it may edit in place. TearDown takes the pointer back
// before tables_ goes away.
class Format : public ::testing::Test {
 protected:
  void SetUp() override {
    vx::text::FillWesternLocale(&tables_);
    vx::text::SetLocaleForTesting(&tables_);
  }
  void TearDown() override { vx::text::SetLocaleForTesting(nullptr); }
  // Formats v under the current state of tables_, so a test can change a separator between two
  // calls.
  std::string F(double v, const char* picture) { return Take(StringFormat(v, Arg(picture))); }
  vx::text::LocaleTables tables_;
};
}  // namespace

TEST_F(Format, Table) {
  struct {
    double value;
    const char* picture;
    const char* text;
  } cases[] = {
      {1234567, "#,###", "1,234,567"},
      {1.5, "#.00", "1.50"},
      {0.25, "0%", "25%"},
      {-5, "#", "5"},
      {-5, "-#", "-5"},
      {1234.5, "Scientific", "1.234500E+03"},
      {1234.5, "scientific", "1.234500E+03"},
      {-1234.5, "Scientific", "-1.234500E+03"},
      {12345, "#", "12345"},
      {12345, "###", "12345"},
      {1234, "#,##0", "1,234"},
      {123, "#,##0", "123"},
      {5, "0,000", "0,005"},
      {5, "000", "005"},
      {5, "#,##0", "5"},
      {0, "#", "0"},
      {0, "#.##", "0."},
      {1.005, "#.##", "1."},
      {3.14159, "0.00", "3.14"},
      {2.5, "#.#", "2.5"},
      {0.5, ".00", ".50"},
      {7, "+#", "+7"},
      {-7, "+#", "-7"},
      {0, "+#", "0"},
      {-7, "(#)", "(7)"},
      {1, "\\$#", "$1"},
      {1, "$#", "1"},
      {1, "a#b", "1"},
      {1, "\\#\\0#", "#01"},
      {1, "#\\", "1"},
      {5, "#;(#);zero", "5"},
      {-5, "#;(#);zero", "(5)"},
      {0, "#;(#);\\z\\e\\r\\o", "zero"},
      {0, "#;(#)", "0"},
      {-5, "#", "5"},
      {-5, "-#;", ""},
      {0, "#;#;", ""},
      {std::nan(""), "#;#;\\n", "n"},
      {123456, "0.00e+", "1.23e+05"},
      {0.000123, "0.00E-", "1.23E-04"},
      {123456, "0.00E-", "1.23E05"},
      {123456, "0.00E", "1.23E+05"},
      {0.5, "0.0E+", "5.0E-01"},
      {100, "0.#E+", "1.E+02"},
      {1e100, "0.0E+", "1.0E+100"},
      {0.12345, "0.0%", "12.3%"},
      {1234567.891, "#,###.##", "1,234,567.89"},
      {1, "", ""},
      {99.5, "#", "100"},
      {-0.0, "+0", "0"},
      // Ties of exact binary values go to the even digit, as the library
      // rounds; a carry lengthens the integer part or the exponent.
      {0.125, "0.00", "0.12"},
      {2.5, "#", "2"},
      {3.5, "#", "4"},
      {0.375, "0.00", "0.38"},
      {9.999, "0.00", "10.00"},
      {9.99996, "0.000E+", "1.000E+01"},
      {0.951, "0.0E+", "9.5E-01"},
      // Past the integer digit path: the library's own digits.
      {1e20, "#,##0.00", "100,000,000,000,000,000,000.00"},
      {123456789012345678901.0, "#", "123456789012345683968"},
      {5e-324, "0.00E+", "4.94E-324"},
      {1e-30, "0.00E-", "1.00E-30"},
  };
  for (auto& c : cases) EXPECT_EQ(F(c.value, c.picture), c.text) << c.value << " " << c.picture;
}

TEST_F(Format, LocaleSeparators) {
  std::strcpy(tables_.decimal, ",");
  std::strcpy(tables_.thousands, ".");
  // In the picture, comma and point keep their roles whatever the locale; only the output takes
  // the locale's marks.
  EXPECT_EQ(F(1234567.5, "#,###.00"), "1.234.567,50");
  std::strcpy(tables_.thousands, "");
  EXPECT_EQ(F(1234567, "#,###"), "1234567");  // empty separator: nothing, no loop
  std::strcpy(tables_.thousands, "'.'");
  // A separator of several characters is inserted whole.
  EXPECT_EQ(F(1234, "#,###"), "1'.'234");
}

// Buffers follow the result: huge values, long precisions and long pictures.
TEST_F(Format, ResultsOfAnySize) {
  std::string big = F(1e308, "#");
  // 1e308 has 309 digits. Groups of three make 103 groups and so 102 separators.
  EXPECT_EQ(big.size(), 309u);
  EXPECT_EQ(big.substr(0, 4), "1000");
  std::string grouped = F(1e308, "#,#");
  EXPECT_EQ(grouped.size(), 309u + 102u);
  std::string picture = "0." + std::string(400, '0');
  std::string fine = F(1.0 / 3, picture.c_str());
  ASSERT_EQ(fine.size(), 402u);
  EXPECT_EQ(fine.substr(0, 8), "0.333333");
  std::string longPicture(100000, '#');
  longPicture += "x\\y";
  // The unescaped "x" is dropped and the escaped "y" stays. Surplus "#" places print nothing.
  EXPECT_EQ(F(42, longPicture.c_str()), "42y");
  std::string sci = "0." + std::string(400, '0') + "E+";
  std::string s = F(2, sci.c_str());
  // "2." and 400 zeros make 402 characters, and "E+00" adds four.
  EXPECT_EQ(s.size(), 406u);
  EXPECT_EQ(s.substr(s.size() - 4), "E+00");
}

// Shift_JIS: 0x95 0x5C is one character whose second byte is a backslash, and
// 0x83 0x45 one whose second byte is an "E".
TEST_F(Format, DoubleBytePictureCharacters) {
  tables_.dbcs = true;
  for (int c = 0x81; c <= 0x9F; ++c) tables_.lead[c] = true;
  // The pair is one literal character that isn't escaped, so it is dropped and "#" remains a digit
  // place. In the next case a real backslash precedes the pair, and both its bytes are copied.
  EXPECT_EQ(F(5, "\x95\\#"), "5");
  EXPECT_EQ(F(5, "\\\x95\\#"), "\x95\\5");
  EXPECT_EQ(F(1234.5, "\x83" "E#.0"), "1234.5");
  EXPECT_EQ(F(5, "#\x95"), "5");  // a lone lead byte at the end adds nothing
  tables_.dbcs = false;
  EXPECT_EQ(F(5, "\x95\\#"), "#");  // single-byte: the backslash escapes the "#"
}
