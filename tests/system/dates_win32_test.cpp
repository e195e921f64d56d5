// Date in the product: the calendar arithmetic agrees with Windows' own file
// time conversions, and the texts come from the user's locale.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <random>
#include <string>

#include "system/dates/calendar.h"
#include "system/dates/date.h"
#include "system/dates/date_text.h"
#include "tests/values/text_test_util.h"

using namespace vx::dates;
using texttest::Take;

namespace {
// Moments and FILETIME both count 100-nanosecond ticks from 1601, so only the layout changes. The
// low half keeps the lower 32 bits and the shift brings down the rest: 0x100000005 becomes high 1
// and low 5.
FILETIME toFileTime(int64_t m) {
  FILETIME ft;
  ft.dwLowDateTime = static_cast<DWORD>(static_cast<uint64_t>(m));
  ft.dwHighDateTime = static_cast<DWORD>(static_cast<uint64_t>(m) >> 32);
  return ft;
}
// The high half must be widened before the shift, since shifting a 32-bit value by 32 is
// undefined.
int64_t fromFileTime(const FILETIME& ft) {
  return static_cast<int64_t>((static_cast<uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime);
}
}  // namespace

TEST(DateWin32, CalendarAgreesWithWindows) {
  // The fixed seed gives the same moments on each run with the same library, so a failure can be
  // repeated.
  std::mt19937_64 random(1904);
  std::uniform_int_distribution<int64_t> any(0, kLastMoment);
  std::uniform_int_distribution<int64_t> recent(DaysFromCivil(1890, 1, 1) * kTicksPerDay, DaysFromCivil(2110, 1, 1) * kTicksPerDay);
  for (int i = 0; i < 4000; ++i) {
    // Odd turns draw from the whole range and even ones from 1890 to 2110. With the whole range
    // alone, few of the moments would fall in those years. The first two turns are then replaced
    // by the exact ends.
    int64_t m = i % 2 ? any(random) : recent(random);
    if (i == 0) m = 0;
    if (i == 1) m = kLastMoment;
    SYSTEMTIME st;
    FILETIME ft = toFileTime(m);
    ASSERT_TRUE(FileTimeToSystemTime(&ft, &st)) << m;
    CalendarTime c;
    ASSERT_TRUE(MomentToCalendar(m, &c));
    ASSERT_EQ(c.year, st.wYear) << m;
    ASSERT_EQ(c.month, st.wMonth) << m;
    ASSERT_EQ(c.day, st.wDay) << m;
    ASSERT_EQ(c.dayOfWeek, st.wDayOfWeek) << m;
    ASSERT_EQ(c.hour, st.wHour);
    ASSERT_EQ(c.minute, st.wMinute);
    ASSERT_EQ(c.second, st.wSecond);
    ASSERT_EQ(c.milliseconds, st.wMilliseconds);
    FILETIME back;
    // The way back is compared with Windows' own result and not with the drawn moment, because
    // SYSTEMTIME stops at milliseconds and the ticks below that are lost on both sides.
    ASSERT_TRUE(SystemTimeToFileTime(&st, &back));
    int64_t ours;
    ASSERT_TRUE(CalendarToMoment(c, &ours));
    ASSERT_EQ(ours, fromFileTime(back)) << m;
  }
  // The base of TotalSeconds, as Windows computes it.
  SYSTEMTIME base = {1904, 1, 0, 1, 0, 0, 0, 0};
  FILETIME ft;
  ASSERT_TRUE(SystemTimeToFileTime(&base, &ft));
  EXPECT_EQ(fromFileTime(ft), kTotalSecondsBase);
}

TEST(DateWin32, RefusalsAgreeWithWindows) {
  // Wine takes 29 February of a common year and the year 30828, which Windows
  // refuses; the calendar refuses them as Windows does (the host test checks).
  const WORD fields[][6] = {{2000, 2, 29, 0, 0, 0}, {1600, 12, 31, 0, 0, 0},
                            {30827, 12, 31, 23, 59, 59}, {2000, 1, 1, 24, 0, 0},
                            {2000, 13, 1, 0, 0, 0}, {2000, 4, 31, 0, 0, 0}, {2000, 1, 1, 0, 60, 0}};
  for (auto& f : fields) {
    SYSTEMTIME st = {f[0], f[1], 0, f[2], f[3], f[4], f[5], 0};
    FILETIME ft;
    CalendarTime c = {f[0], f[1], 0, f[2], f[3], f[4], f[5], 0};
    int64_t m;
    // Only agreement is tested: both sides must accept or both refuse. The outputs are not read,
    // since a refusal leaves them without a defined value.
    EXPECT_EQ(SystemTimeToFileTime(&st, &ft) != 0, CalendarToMoment(c, &m)) << f[0] << "-" << f[1] << "-" << f[2];
  }
}

TEST(DateWin32, NowIsLocalTime) {
  DateObject d;
  // A zeroed date is one that was never set, so the read below makes it fetch the current time.
  std::memset(&d, 0, sizeof d);
  SYSTEMTIME st;
  // The system clock is read before the date, so if the year turns between the two calls the date
  // can only be one ahead, never behind.
  GetLocalTime(&st);
  int year = dateFieldGetter(&d.header, kYear);
  EXPECT_TRUE(year == st.wYear || year == st.wYear + 1);
}

// The texts are the locale's own, the abbreviated one through the shortened
// long-date picture.
TEST(DateWin32, TextsComeFromTheLocale) {
  DateObject d;
  std::memset(&d, 0, sizeof d);
  // The weekday, 6 for Saturday, is filled in for both structures. Windows gets exactly the
  // calendar time that the date holds, so any difference in the texts comes from the formatting.
  CalendarTime c = {2009, 7, 6, 4, 15, 5, 9, 0};
  int64_t m;
  ASSERT_TRUE(CalendarToMoment(c, &m));
  SetMoment(&d.header, m);
  SYSTEMTIME st = {2009, 7, 6, 4, 15, 5, 9, 0};
  char buf[256];
  ASSERT_GT(GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &st, nullptr, buf, sizeof buf), 0);
  EXPECT_EQ(Take(dateStringGetter(&d.header, kShortDate)), buf);
  ASSERT_GT(GetDateFormatA(LOCALE_USER_DEFAULT, DATE_LONGDATE, &st, nullptr, buf, sizeof buf), 0);
  // Copied because the buffer is used again for the time, while the long date is still needed in
  // the comparisons further down.
  std::string longDate = buf;
  EXPECT_EQ(Take(dateStringGetter(&d.header, kLongDate)), longDate);
  ASSERT_GT(GetTimeFormatA(LOCALE_USER_DEFAULT, 0, &st, nullptr, buf, sizeof buf), 0);
  EXPECT_EQ(Take(dateStringGetter(&d.header, kLongTime)), buf);
  std::string shortTime = Take(dateStringGetter(&d.header, kShortTime));
  // No flag for a time without seconds is tried here; instead, the seconds, 09, must be missing
  // from the text and the minutes, 05, present. This holds whichever order or separator of hours
  // and minutes the locale uses.
  EXPECT_EQ(shortTime.find(":09"), std::string::npos);
  EXPECT_NE(shortTime.find("05"), std::string::npos);
  std::string abbreviated = Take(dateStringGetter(&d.header, kAbbreviatedDate));
  EXPECT_FALSE(abbreviated.empty());
  // Shortening the picture can only remove letters from the names, so the result may equal the
  // long date but not exceed it. The exact wording is checked only for the locale below.
  EXPECT_LE(abbreviated.size(), longDate.size());
  if (GetUserDefaultLCID() == 0x409) {
    // English (United States), the locale the tests run in.
    EXPECT_EQ(Take(dateStringGetter(&d.header, kShortDate)), "7/4/2009");
    EXPECT_EQ(longDate, "Saturday, July 4, 2009");
    EXPECT_EQ(abbreviated, "Sat, Jul 4, 2009");
    EXPECT_EQ(shortTime, "3:05 PM");
  }
}
