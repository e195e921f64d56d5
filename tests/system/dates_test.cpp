// Date: the 1904 origin of TotalSeconds, the calendar fields, carrying through
// Month and Day, refused stores, WeekOfYear, the range's ends and the pictures.
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <cstring>
#include <string>

#include "runtime/objects/class_records.h"
#include "runtime/objects/objects.h"
#include "runtime/objects/properties.h"
#include "runtime/startup/startup.h"
#include "system/dates/calendar.h"
#include "system/dates/date.h"
#include "system/dates/date_layer.h"
#include "system/dates/date_text.h"
#include "tests/values/text_test_util.h"

using namespace vx::dates;
using texttest::Take;

namespace {
// A Date as compiled code allocates it: zeroed, never set.
struct TestDate {
  // Clearing the whole object also clears its set flag and its class pointer. A test that goes
  // through the property table has to fill in the class first.
  TestDate() { std::memset(&d, 0, sizeof d); }
  TestDate(int y, int mo, int day, int h = 0, int mi = 0, int s = 0) : TestDate() { Set(y, mo, day, h, mi, s); }
  // Kept as a void method because ASSERT_TRUE returns from the function it stands in, which a
  // constructor does not allow.
  void Set(int y, int mo, int day, int h = 0, int mi = 0, int s = 0) {
    // The third member is the day of the week. It stays 0 here, since the conversion accepts it
    // whatever the real weekday is.
    CalendarTime c = {y, mo, 0, day, h, mi, s, 0};
    int64_t m;
    ASSERT_TRUE(CalendarToMoment(c, &m));
    SetMoment(obj(), m);
  }
  RuntimeObject* obj() { return &d.header; }
  int Get(int field) { return dateFieldGetter(obj(), field); }
  void Put(int field, int value) { dateFieldSetter(obj(), field, value); }
  // Reads every part through the field getter, so each comparison with this text also tests the
  // getters.
  std::string Ymd() {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", Get(kYear), Get(kMonth), Get(kDay), Get(kHour),
                  Get(kMinute), Get(kSecond));
    return buf;
  }
  DateObject d;
};
}  // namespace

TEST(Calendar, RoundTripsAndKnownDays) {
  CalendarTime c;
  // Moments count ticks from the start of 1601, and kLastMoment is the last one that can be
  // converted. One step beyond either end is refused.
  ASSERT_TRUE(MomentToCalendar(0, &c));
  EXPECT_EQ(c.year, 1601);
  EXPECT_EQ(c.month, 1);
  EXPECT_EQ(c.day, 1);
  EXPECT_EQ(c.dayOfWeek, 1);  // a Monday
  ASSERT_TRUE(MomentToCalendar(kLastMoment, &c));
  EXPECT_EQ(c.year, 30827);
  EXPECT_EQ(c.month, 12);
  EXPECT_EQ(c.day, 31);
  EXPECT_EQ(c.second, 59);
  EXPECT_EQ(c.milliseconds, 999);
  EXPECT_FALSE(MomentToCalendar(-1, &c));
  EXPECT_FALSE(MomentToCalendar(kLastMoment + 1, &c));
  // DaysFromCivil also counts from 1601, so days times ticks per day give a moment directly.
  EXPECT_EQ(DaysFromCivil(1904, 1, 1) * kTicksPerDay, kTotalSecondsBase);
  // Every day of four centuries and a few years round-trips.
  for (int64_t day = DaysFromCivil(1896, 1, 1); day < DaysFromCivil(2304, 1, 1); ++day) {
    // 1234567 ticks are 123.4567 milliseconds at 10,000 ticks each. The calendar keeps whole
    // milliseconds, so 1230000 ticks come back.
    ASSERT_TRUE(MomentToCalendar(day * kTicksPerDay + 1234567, &c));
    int64_t back;
    ASSERT_TRUE(CalendarToMoment(c, &back));
    ASSERT_EQ(back, day * kTicksPerDay + 1230000);
    // Day 0 is a Monday, which is 1 here with Sunday as 0, hence the shift by one.
    ASSERT_EQ(c.dayOfWeek, (day + 1) % 7);
  }
  // Century years are leap years only when divisible by 400, so 1900 has 28 days in February and
  // 2000 has 29.
  EXPECT_EQ(DaysInMonth(1900, 2), 28);
  EXPECT_EQ(DaysInMonth(2000, 2), 29);
  EXPECT_EQ(DaysInMonth(2023, 2), 28);
  EXPECT_EQ(DaysInMonth(2024, 2), 29);
}

// The rows sit on both sides of each limit: leap days, month 0 and 13, hour 24, minute and second
// 60, millisecond 1000, and the years just outside the range. Nothing is carried; a field out of
// range refuses the whole time.
TEST(Calendar, RefusesWhatWindowsRefuses) {
  struct {
    CalendarTime c;
    bool ok;
  } cases[] = {
      {{2000, 2, 0, 29, 0, 0, 0, 0}, true},    {{2001, 2, 0, 29, 0, 0, 0, 0}, false},
      {{2000, 13, 0, 1, 0, 0, 0, 0}, false},   {{2000, 0, 0, 1, 0, 0, 0, 0}, false},
      {{2000, 1, 0, 1, 24, 0, 0, 0}, false},   {{2000, 1, 0, 1, 23, 60, 0, 0}, false},
      {{2000, 1, 0, 1, 0, 0, 60, 0}, false},   {{2000, 1, 0, 1, 0, 0, 0, 1000}, false},
      {{1600, 12, 0, 31, 0, 0, 0, 0}, false},  {{1601, 1, 0, 1, 0, 0, 0, 0}, true},
      {{30827, 12, 0, 31, 0, 0, 0, 0}, true},  {{30828, 1, 0, 1, 0, 0, 0, 0}, false},
      {{2000, 4, 0, 31, 0, 0, 0, 0}, false},   {{2000, 4, 0, 30, 0, 0, 0, 0}, true},
  };
  for (auto& t : cases) {
    int64_t m;
    EXPECT_EQ(CalendarToMoment(t.c, &m), t.ok) << t.c.year << "-" << t.c.month << "-" << t.c.day;
  }
}

TEST(Date, TotalSecondsCountFrom1904) {
  TestDate d(1904, 1, 1);
  EXPECT_EQ(dateTotalSecondsGetter(d.obj(), 0), 0);
  d.Set(1904, 1, 2);
  EXPECT_EQ(dateTotalSecondsGetter(d.obj(), 0), 86400);
  d.Set(1903, 12, 31, 23, 59, 59);
  EXPECT_EQ(dateTotalSecondsGetter(d.obj(), 0), -1);
  // 1904 is a leap year, so 366 days lead to 1 January 1905. The remaining 3661.5 seconds are
  // 01:01:01 and a half, and the half is kept although no field shows it.
  dateTotalSecondsSetter(d.obj(), 0, 86400.0 * 366 + 3661.5);
  EXPECT_EQ(d.Ymd(), "1905-01-01 01:01:01");
  EXPECT_EQ(dateTotalSecondsGetter(d.obj(), 0), 86400.0 * 366 + 3661.5);
  // Half a second before the origin falls in the last second of 1903: the fields round down, not
  // towards zero.
  dateTotalSecondsSetter(d.obj(), 0, -0.5);
  EXPECT_EQ(d.Ymd(), "1903-12-31 23:59:59");
  // A large, whole number of seconds comes back exactly, seconds and all.
  dateTotalSecondsSetter(d.obj(), 0, 3786912000.0);  // 1 January 2024
  EXPECT_EQ(d.Ymd(), "2024-01-01 00:00:00");
  EXPECT_EQ(dateTotalSecondsGetter(d.obj(), 0), 3786912000.0);
}

// Out of range and not-a-number: a defined date, never one the getters cannot read.
TEST(Date, TotalSecondsOutsideTheRange) {
  TestDate d(2000, 5, 15, 10, 20, 30);
  // Not-a-number leaves a date that is already set unchanged, while values beyond the range,
  // infinities included, go to its nearest end.
  dateTotalSecondsSetter(d.obj(), 0, std::nan(""));
  EXPECT_EQ(d.Ymd(), "2000-05-15 10:20:30");
  dateTotalSecondsSetter(d.obj(), 0, 1e300);
  EXPECT_EQ(d.Ymd(), "30827-12-31 23:59:59");
  dateTotalSecondsSetter(d.obj(), 0, HUGE_VAL);
  EXPECT_EQ(d.Get(kYear), 30827);
  dateTotalSecondsSetter(d.obj(), 0, -1e300);
  EXPECT_EQ(d.Ymd(), "1601-01-01 00:00:00");
  dateTotalSecondsSetter(d.obj(), 0, -HUGE_VAL);
  EXPECT_EQ(d.Get(kYear), 1601);
  // 1904 begins 9,561,628,800 seconds after 1601, so -9.6e9 is slightly too early.
  dateTotalSecondsSetter(d.obj(), 0, -9.6e9);  // just before 1601
  EXPECT_EQ(d.Ymd(), "1601-01-01 00:00:00");
  // A date never set reads as now: the local time of the C library's clock,
  // read before and after, to the second.
  time_t first = std::time(nullptr);
  TestDate fresh;
  // With no earlier value to keep, the same store makes the date take the current time and marks
  // it as set.
  dateTotalSecondsSetter(fresh.obj(), 0, std::nan(""));
  EXPECT_EQ(fresh.d.set, 1);
  std::string now = fresh.Ymd();
  time_t last = std::time(nullptr);
  // Copies the structure at once, because localtime returns storage that its next call may
  // overwrite. The format matches Ymd.
  auto local = [](time_t t) {
    std::tm c = *std::localtime(&t);
    char buf[64];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &c);
    return std::string(buf);
  };
  // Comparing as text works because every field is padded with zeros and the largest unit comes
  // first.
  EXPECT_GE(now, local(first));
  EXPECT_LE(now, local(last));
}

TEST(Date, MonthCarries) {
  // Month 0 is December of the year before and 14 is February of the year after. A day the new
  // month lacks runs on into the next: 31 January 2001 set to month 2 becomes 31 February, which
  // is 3 March.
  struct {
    int y, m, d, month;
    const char* result;
  } cases[] = {
      {2000, 5, 15, 14, "2001-02-15"},  {2000, 5, 15, 0, "1999-12-15"},   {2000, 5, 15, -1, "1999-11-15"},
      {2000, 5, 15, 12, "2000-12-15"},  {2000, 5, 15, 1, "2000-01-15"},   {2001, 1, 31, 2, "2001-03-03"},
      {2000, 1, 31, 2, "2000-03-02"},   {2000, 5, 15, 25, "2002-01-15"},  {2000, 5, 15, -12, "1998-12-15"},
      {2000, 5, 15, -11, "1999-01-15"}, {2000, 5, 15, 24, "2001-12-15"},  {2000, 3, 31, 4, "2000-05-01"},
  };
  for (auto& c : cases) {
    // The time of day is set to something other than midnight to show that the carry leaves it
    // alone.
    TestDate d(c.y, c.m, c.d, 8, 9, 10);
    d.Put(kMonth, c.month);
    EXPECT_EQ(d.Ymd(), std::string(c.result) + " 08:09:10") << c.y << "-" << c.m << "-" << c.d << " month " << c.month;
  }
}

// A month count that leaves the range changes nothing, at any size, at once.
TEST(Date, MonthOutOfRangeLeavesTheDate) {
  TestDate d(2000, 5, 31, 1, 2, 3);
  // 400000 months are more than 33,000 years, past either end from 2000. The extreme integers
  // check that the arithmetic does not overflow into a valid date.
  for (int v : {INT32_MAX, INT32_MIN, 400000, -400000, 12 * 65536 + 5}) {
    d.Put(kMonth, v);
    EXPECT_EQ(d.Ymd(), "2000-05-31 01:02:03") << v;
  }
  TestDate early(1601, 1, 20);
  // Month 0 of 1601 would be December 1600, before the range, just as month 13 of 30827 would be
  // January 30828.
  early.Put(kMonth, 0);
  EXPECT_EQ(early.Ymd(), "1601-01-20 00:00:00");
  TestDate late(30827, 12, 31);
  late.Put(kMonth, 13);
  EXPECT_EQ(late.Ymd(), "30827-12-31 00:00:00");
  late.Put(kMonth, 12);
  EXPECT_EQ(late.Ymd(), "30827-12-31 00:00:00");
}

TEST(Date, DayCarries) {
  // Day 0 is the last day of the month before, and counting goes on from there: from January 2000,
  // day -30 is 1 December 1999. Day 62 of December uses up its 31 days and lands on 31 January.
  struct {
    int y, m, d, day;
    const char* result;
  } cases[] = {
      {2000, 1, 15, 32, "2000-02-01"}, {2000, 3, 1, 0, "2000-02-29"},   {2001, 3, 1, 0, "2001-02-28"},
      {2000, 1, 15, -30, "1999-12-01"}, {2000, 12, 1, 62, "2001-01-31"}, {2000, 1, 1, 366, "2000-12-31"},
      {2000, 1, 1, 367, "2001-01-01"},
  };
  for (auto& c : cases) {
    TestDate d(c.y, c.m, c.d, 23, 59, 59);
    d.Put(kDay, c.day);
    EXPECT_EQ(d.Ymd(), std::string(c.result) + " 23:59:59") << c.y << "-" << c.m << "-" << c.d << " day " << c.day;
  }
  TestDate d(2000, 1, 15);
  d.Put(kDay, INT32_MAX);
  EXPECT_EQ(d.Ymd(), "2000-01-15 00:00:00");
  d.Put(kDay, INT32_MIN);
  EXPECT_EQ(d.Ymd(), "2000-01-15 00:00:00");
}

TEST(Date, FieldsWithoutCarrying) {
  TestDate d(2000, 2, 29, 12, 30, 45);
  // Unlike month and day, the hour, minute and second do not carry: a value out of range is
  // dropped and the date stays as it was.
  d.Put(kHour, 24);
  EXPECT_EQ(d.Ymd(), "2000-02-29 12:30:45");
  d.Put(kHour, -1);
  d.Put(kMinute, 60);
  d.Put(kSecond, 60);
  EXPECT_EQ(d.Ymd(), "2000-02-29 12:30:45");
  d.Put(kHour, 0);
  d.Put(kMinute, 59);
  d.Put(kSecond, 0);
  EXPECT_EQ(d.Ymd(), "2000-02-29 00:59:00");
  d.Put(kYear, 2001);  // 29 February 2001 does not exist
  EXPECT_EQ(d.Ymd(), "2000-02-29 00:59:00");
  d.Put(kYear, 2004);
  EXPECT_EQ(d.Ymd(), "2004-02-29 00:59:00");
  // 1600 lies before the range, so the store is refused and 2004 remains.
  d.Put(kYear, 1600);
  EXPECT_EQ(d.Get(kYear), 2004);
  // Only the low 16 bits count, which leaves 2008. That is a leap year too, so 29 February stays
  // valid.
  d.Put(kYear, 65536 + 2008);  // the year field holds 16 bits
  EXPECT_EQ(d.Get(kYear), 2008);
  // Storing a day of the week has no effect, and reading an unknown field gives 0.
  d.Put(kDayOfWeek, 3);
  EXPECT_EQ(d.Ymd(), "2008-02-29 00:59:00");
  EXPECT_EQ(d.Get(99), 0);
}

TEST(Date, WeekdayDayOfYearAndWeekOfYear) {
  TestDate d(2023, 1, 1);  // a Sunday
  // The property counts Sunday as 1 to Saturday as 7, one more than dayOfWeek in CalendarTime.
  EXPECT_EQ(d.Get(kDayOfWeek), 1);
  EXPECT_EQ(d.Get(kDayOfYear), 1);
  EXPECT_EQ(d.Get(kWeekOfYear), 1);
  d.Set(2023, 1, 7);  // Saturday
  EXPECT_EQ(d.Get(kDayOfWeek), 7);
  EXPECT_EQ(d.Get(kWeekOfYear), 1);
  d.Set(2023, 1, 8);
  EXPECT_EQ(d.Get(kWeekOfYear), 2);
  d.Set(2000, 12, 31, 23, 59, 59);
  EXPECT_EQ(d.Get(kDayOfYear), 366);
  // 1 January is always in week 1 and the first Sunday after it in week 2.
  for (int year = 1995; year <= 2030; ++year) {
    d.Set(year, 1, 1);
    ASSERT_EQ(d.Get(kWeekOfYear), 1) << year;
    int firstWeekday = d.Get(kDayOfWeek);
    // Finds the first Sunday: in 2000 the year began on a Saturday, 7, so 1 + (8 - 7) % 7 gives 2
    // January.
    int sunday = 1 + (8 - firstWeekday) % 7;
    // When 1 January is itself a Sunday it belongs to week 1, so week 2 starts on the 8th.
    if (sunday == 1) sunday = 8;
    d.Set(year, 1, sunday);
    ASSERT_EQ(d.Get(kDayOfWeek), 1);
    ASSERT_EQ(d.Get(kWeekOfYear), 2) << year;
  }
}

TEST(Date, ANewDateTakesTheCurrentTimeOnce) {
  vx::RegisterBuiltInClasses();
  ClassRecord* cls = vx::FindClassC("Date");
  ASSERT_NE(cls, nullptr);
  // The casts to DateObject below rely on the class allocating exactly that size.
  EXPECT_EQ(cls->instanceSize, sizeof(DateObject));
  RuntimeObject* date = vx::CreateInstance(cls);
  EXPECT_EQ(reinterpret_cast<DateObject*>(date)->set, 0);
  // Creation leaves the date unset. The first read fixes the current time, and later reads return
  // that same value.
  double first = dateTotalSecondsGetter(date, 0);
  EXPECT_EQ(reinterpret_cast<DateObject*>(date)->set, 1);
  EXPECT_GT(first, 3.7e9);  // after 2021
  EXPECT_EQ(dateTotalSecondsGetter(date, 0), first);
  vx::ReleaseObject(date);
}

TEST(Date, PropertyTableInOrder) {
  vx::InstallDates();
  vx::InstallDates();  // once only
  ClassRecord* cls = vx::FindClassC("Date");
  ASSERT_NE(cls, nullptr);
  const char* names[] = {"Year",      "Month",     "Day",      "Hour",            "Minute",
                         "Second",    "DayOfWeek", "DayOfYear", "WeekOfYear",      "ShortDate",
                         "LongDate",  "AbbreviatedDate", "ShortTime", "LongTime", "TotalSeconds"};
  for (const char* name : names) {
    const vx::PropertyEntry* e = vx::FindProperty(cls, name, static_cast<int32_t>(std::strlen(name)));
    ASSERT_NE(e, nullptr) << name;
  }
  // The lookup ignores case, and the entry's parameter is the field number that the shared getter
  // and setter receive.
  const vx::PropertyEntry* month = vx::FindProperty(cls, "month", 5);
  EXPECT_EQ(month->parameter, kMonth);
  EXPECT_NE(month->setter, nullptr);
  // A null setter marks a read-only property.
  EXPECT_EQ(vx::FindProperty(cls, "WeekOfYear", 10)->setter, nullptr);
  EXPECT_EQ(vx::FindProperty(cls, "LongTime", 8)->parameter, kLongTime);
  // Through the table as a description would: Year from text.
  TestDate d(2000, 5, 15);
  // TestDate leaves the class pointer null, and setting a property by name needs the class to find
  // its table.
  d.d.header.cls = cls;
  RuntimeString* name = vx::str::makeC("Year");
  RuntimeString* value = vx::str::makeC("2004");
  EXPECT_TRUE(vx::SetPropertyFromText(d.obj(), name, value));
  vx::str::release(name);
  vx::str::release(value);
  EXPECT_EQ(d.Ymd(), "2004-05-15 00:00:00");
}

TEST(DatePicture, Abbreviation) {
  struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"dddd, MMMM d, yyyy", "ddd, MMM d, yyyy"},
      {"dddd', 'MMMM", "ddd', 'MMM"},
      {"'dddd MMMM' dddd", "'dddd MMMM' ddd"},
      {"ddddd", "ddd"},
      {"MMMMMMMM", "MMM"},
      {"d MMM yyyy", "d MMM yyyy"},
      {"'unclosed dddd", "'unclosed dddd"},
      {"", ""},
  };
  // Runs of four or more d or M shrink to three and shorter runs stay. Quoted text is copied as it
  // is, and an unclosed quote protects everything up to the end.
  for (auto& c : cases) EXPECT_EQ(AbbreviateLongDatePicture(c.in), c.out) << c.in;
}

// 0x83 0x64 is one Shift_JIS character whose second byte is a "d".
TEST(DatePicture, AbbreviationKeepsDoubleByteCharacters) {
  // Marks the bytes that start a two-byte character, so that the byte after one is not taken for a
  // picture letter.
  bool lead[256] = {};
  for (int c = 0x81; c <= 0x9F; ++c) lead[c] = true;
  // The literals are split because d is a hexadecimal digit and would otherwise be read as part of
  // the escape before it.
  EXPECT_EQ(AbbreviateLongDatePicture("\x83\x64" "dddd", lead), "\x83\x64" "ddd");
  EXPECT_EQ(AbbreviateLongDatePicture("\x83\x4DMMMM", lead), "\x83\x4DMMM");
  EXPECT_EQ(AbbreviateLongDatePicture("yyyy\x94\x4EM\x8C\x8E" "d\x93\xFA" "dddd", lead), "yyyy\x94\x4EM\x8C\x8E" "d\x93\xFA" "ddd");
  // A lead byte at the very end has no second byte. It is kept, and nothing may be read beyond it.
  EXPECT_EQ(AbbreviateLongDatePicture("dddd\x83", lead), "ddd\x83");
}

#if VX_HOST
// The host build speaks English (United States).
TEST(DatePicture, HostTexts) {
  TestDate d(2009, 7, 4, 15, 5, 9);
  EXPECT_EQ(Take(dateStringGetter(d.obj(), kShortDate)), "7/4/2009");
  EXPECT_EQ(Take(dateStringGetter(d.obj(), kLongDate)), "Saturday, July 4, 2009");
  EXPECT_EQ(Take(dateStringGetter(d.obj(), kAbbreviatedDate)), "Sat, Jul 4, 2009");
  EXPECT_EQ(Take(dateStringGetter(d.obj(), kShortTime)), "3:05 PM");
  EXPECT_EQ(Take(dateStringGetter(d.obj(), kLongTime)), "3:05:09 PM");
  // 5 is not one of the text fields, so the result is empty.
  EXPECT_EQ(Take(dateStringGetter(d.obj(), 5)), "");
  CalendarTime c = {2009, 7, 6, 4, 0, 7, 3, 0};
  // The doubled quote inside the quoted part produces no quote in the result, and a single t gives
  // only the first letter of AM.
  EXPECT_EQ(FormatPicture(c, "dd/MM/yy HH:mm:ss t 'o''clock'"), "04/07/09 00:07:03 A oclock");
  // Hour 0 is shown as 12 on the twelve-hour clock, while HH above shows it as 00.
  EXPECT_EQ(FormatPicture(c, "hh tt"), "12 AM");
}
#endif
