// The string and number functions on the locale tables Windows gives, run
// under Wine with a fixed locale: English (United States), German, Japanese
// (a double-byte system). VX_TEST_LOCALE names the locale the run expects.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "system/dates/calendar.h"
#include "system/dates/date.h"
#include "tests/values/text_test_util.h"
#include "values/numbers/numbers.h"
#include "values/text/string_functions.h"
#include "values/text/text_locale.h"

using texttest::Arg;
using texttest::Take;
using namespace vx::dates;

TEST(TextLocale, RunsInTheLocaleItAsksFor) { ASSERT_EQ(GetUserDefaultLCID(), static_cast<LCID>(VX_TEST_LOCALE)); }

#if VX_TEST_LOCALE == 0x409
TEST(TextLocale, English) {
  const vx::text::LocaleTables& t = vx::text::Locale();
  EXPECT_FALSE(t.dbcs);
  EXPECT_STREQ(t.decimal, ".");
  EXPECT_STREQ(t.thousands, ",");
  EXPECT_EQ(Take(StringUCase(Arg("stra\xDF" "e \xE9"))), "STRA\xDF" "E \xC9");
  EXPECT_EQ(Take(StringLCase(Arg("\xC9T\xC9"))), "\xE9t\xE9");
  EXPECT_EQ(StringInStr(1, Arg("caf\xC9"), Arg("\xE9")), 4);
  EXPECT_EQ(Take(StringTitleCase(Arg("\xE9t\xC9 ici"))), "\xC9t\xE9 Ici");
  EXPECT_EQ(Take(runTrim(Arg(" \t x \r\n"))), "x");
  EXPECT_EQ(StringStrCompare(Arg("a"), Arg("B"), 1), -1);
  EXPECT_EQ(StringStrCompare(Arg("a"), Arg("B"), 0), 1);
  EXPECT_EQ(StringStrCompare(Arg("abc"), Arg("abc"), 1), 0);
  EXPECT_EQ(Take(StringFormat(1234567, Arg("#,###"))), "1,234,567");
  EXPECT_EQ(Take(StringFormat(1234.5, Arg("Scientific"))), "1.234500E+03");
  EXPECT_EQ(Take(StringFormat(0.000001, Arg("0.000000e+"))), "1.000000e-06");
  EXPECT_EQ(Take(StringStr(0.000001)), "1.0000000e-06");
  EXPECT_EQ(Take(StringStr(1e100)), "1.0000000e+100");
  EXPECT_EQ(Take(runCStr(1.5)), "1.5");
  EXPECT_EQ(runCDbl(Arg("1,234.5")), 1234.5);
  EXPECT_EQ(StringVal(Arg("0x10")), 0);
  EXPECT_EQ(StringVal(Arg("inf")), 0);
  EXPECT_EQ(StringVal(Arg("nan")), 0);
  EXPECT_EQ(StringVal(Arg("  12.5abc")), 12.5);
}
#endif

#if VX_TEST_LOCALE == 0x407
TEST(TextLocale, German) {
  const vx::text::LocaleTables& t = vx::text::Locale();
  EXPECT_FALSE(t.dbcs);
  EXPECT_STREQ(t.decimal, ",");
  EXPECT_STREQ(t.thousands, ".");
  EXPECT_EQ(Take(runCStr(1.5)), "1,5");
  EXPECT_EQ(Take(runCStr(1e7)), "1,0000000e+07");
  EXPECT_EQ(runCDbl(Arg("1.234,5")), 1234.5);
  EXPECT_EQ(Take(StringStr(1.5)), "1.5");
  EXPECT_EQ(StringVal(Arg("1,5")), 1);
  EXPECT_EQ(Take(StringFormat(1234567.5, Arg("#,###.00"))), "1.234.567,50");
  EXPECT_EQ(Take(StringUCase(Arg("\xE4\xF6\xFC"))), "\xC4\xD6\xDC");
  DateObject d = {};
  CalendarTime c = {2009, 7, 6, 4, 15, 5, 9, 0};
  int64_t m;
  ASSERT_TRUE(CalendarToMoment(c, &m));
  SetMoment(&d.header, m);
  EXPECT_EQ(Take(dateStringGetter(&d.header, kShortDate)), "4.7.2009");
  EXPECT_EQ(Take(dateStringGetter(&d.header, kLongDate)), "Samstag, 4. Juli 2009");
  std::string abbreviated = Take(dateStringGetter(&d.header, kAbbreviatedDate));
  EXPECT_EQ(abbreviated.substr(0, 2), "Sa");
  EXPECT_NE(abbreviated.find("4. Jul"), std::string::npos);
  EXPECT_EQ(Take(dateStringGetter(&d.header, kShortTime)), "15:05");
  EXPECT_EQ(Take(dateStringGetter(&d.header, kLongTime)), "15:05:09");
}
#endif

#if VX_TEST_LOCALE == 0x411
// Shift_JIS: 0x82 0xA0 and 0x82 0xA2 are two hiragana, 0x82 0x81 a full-width
// small a whose capital is 0x82 0x60.
TEST(TextLocale, Japanese) {
  const vx::text::LocaleTables& t = vx::text::Locale();
  ASSERT_TRUE(t.dbcs);
  EXPECT_TRUE(t.lead[0x82]);
  EXPECT_FALSE(t.lead['a']);
  Arg s("\x82\xA0x\x82\xA2");
  EXPECT_EQ(StringDBCSLen(s), 3);
  EXPECT_EQ(StringLen(s), 5);
  EXPECT_EQ(Take(StringDBCSLeft(s, 2)), "\x82\xA0x");
  EXPECT_EQ(Take(StringDBCSRight(s, 1)), "\x82\xA2");
  EXPECT_EQ(Take(StringDBCSMid3(s, 2, 1)), "x");
  EXPECT_EQ(StringDBCSAsc(s), 0x82A0);
  EXPECT_EQ(Take(StringDBCSChr(0x82A2)), "\x82\xA2");
  EXPECT_EQ(StringDBCSInStr(1, s, Arg("X")), 2);
  EXPECT_EQ(StringDBCSInStr(1, s, Arg("\x82\xA2")), 3);
  EXPECT_EQ(StringInStr(1, s, Arg("\x82\xA2")), 4);
  // Upper case goes through the locale, full-width letters included.
  EXPECT_EQ(Take(StringUCase(Arg("\x82\x81x"))), "\x82\x60X");
  EXPECT_EQ(StringInStr(1, Arg("a\x82\x81"), Arg("\x82\x60")), 2);
  // The follower 0x61 of 0x82 0x61 is no "a".
  EXPECT_EQ(StringInStr(1, Arg("\x82\x61" "a"), Arg("A")), 3);
  EXPECT_EQ(Take(runTrim(Arg(" \x82\xA0 "))), "\x82\xA0");
  // A lone lead byte at the end.
  Arg lone("x\x82");
  EXPECT_EQ(StringDBCSLen(lone), 2);
  EXPECT_EQ(Take(StringDBCSRight(lone, 1)), "\x82");
  EXPECT_EQ(Take(StringUCase(lone)), "X\x82");
  // The weekday of the long date (the last of its picture) shortened.
  DateObject d = {};
  CalendarTime c = {2009, 7, 6, 4, 15, 5, 9, 0};
  int64_t m;
  ASSERT_TRUE(CalendarToMoment(c, &m));
  SetMoment(&d.header, m);
  std::string longDate = Take(dateStringGetter(&d.header, kLongDate));
  std::string abbreviated = Take(dateStringGetter(&d.header, kAbbreviatedDate));
  EXPECT_EQ(longDate.substr(0, 4), "2009");
  EXPECT_EQ(abbreviated.substr(0, 4), "2009");
  EXPECT_LT(abbreviated.size(), longDate.size());
}
#endif
