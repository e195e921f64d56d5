// Gregorian calendar arithmetic over Windows file times.
#include "system/dates/calendar.h"

namespace vx {
namespace dates {

namespace {
// Converts between tick counts and calendar fields by way of a day number. The day number counts
// from 1 March of year 0, which puts the leap day at the end of a counting year, and kDaysTo1601
// shifts it to the epoch of the moments. CalendarToMoment checks its fields before it computes,
// while MomentToCalendar checks the moment's range. No state is kept between calls.
bool isLeap(int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// Days from 1 March of year 0 style: the civil-from-days method of counting in
// 400-year eras, moved to the 1601 epoch.
constexpr int64_t kDaysTo1601 = 584694;  // from 1 March of year 0 to 1 January 1601

int64_t daysFromEra(int64_t y, int32_t m, int32_t d) {
  // January and February belong to the counting year that began the March before.
  y -= m <= 2;
  // The - 399 makes the division round down for negative years: -1 gives era -1, not 0.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  // Days before the month, counted from March: May has index 2, and (153 * 2 + 2) / 5 = 61, the
  // days of March and April.
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe;
}
}  // namespace

int64_t DaysFromCivil(int64_t year, int32_t month, int32_t day) { return daysFromEra(year, month, day) - kDaysTo1601; }

int32_t DaysInMonth(int32_t year, int32_t month) {
  static const int32_t kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && isLeap(year) ? 29 : kDays[month - 1];
}

bool MomentToCalendar(int64_t moment, CalendarTime* out) {
  if (moment < 0 || moment > kLastMoment) return false;
  int64_t days = moment / kTicksPerDay;
  int64_t rest = moment % kTicksPerDay;
  out->dayOfWeek = static_cast<int32_t>((days + 1) % 7);  // 1 January 1601 was a Monday
  const int64_t z = days + kDaysTo1601;
  const int64_t era = z / 146097;
  const int64_t doe = z - era * 146097;
  // Takes the leap days out before dividing: day 1460 closes the fourth year, and (1460 - 1) / 365
  // gives 3 where 1460 / 365 would give 4.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // The inverse of the month formula: day 61 gives 307 / 153 = 2, which is May, and the next line
  // makes it day 1.
  const int64_t mp = (5 * doy + 2) / 153;
  out->day = static_cast<int32_t>(doy - (153 * mp + 2) / 5 + 1);
  out->month = static_cast<int32_t>(mp < 10 ? mp + 3 : mp - 9);
  // Needs out->month already set, since January and February go back to the following civil year.
  out->year = static_cast<int32_t>(yoe + era * 400 + (out->month <= 2));
  out->hour = static_cast<int32_t>(rest / (3600 * kTicksPerSecond));
  rest %= 3600 * kTicksPerSecond;
  out->minute = static_cast<int32_t>(rest / (60 * kTicksPerSecond));
  rest %= 60 * kTicksPerSecond;
  out->second = static_cast<int32_t>(rest / kTicksPerSecond);
  // A millisecond is 10000 ticks; the ticks below that are dropped, so a round trip can lose up to
  // 9999.
  out->milliseconds = static_cast<int32_t>(rest % kTicksPerSecond / 10000);
  return true;
}

bool CalendarToMoment(const CalendarTime& c, int64_t* moment) {
  if (c.year < kFirstYear || c.year > kLastYear || c.month < 1 || c.month > 12 || c.day < 1 ||
      c.day > DaysInMonth(c.year, c.month) || c.hour < 0 || c.hour > 23 || c.minute < 0 || c.minute > 59 ||
      c.second < 0 || c.second > 59 || c.milliseconds < 0 || c.milliseconds > 999)
    return false;
  int64_t days = DaysFromCivil(c.year, c.month, c.day);
  *moment = days * kTicksPerDay + ((c.hour * 60 + c.minute) * 60 + c.second) * kTicksPerSecond +
            static_cast<int64_t>(c.milliseconds) * 10000;
  return true;
}

}  // namespace dates
}  // namespace vx
