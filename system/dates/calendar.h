// Moments and calendar times: a moment counts 100-nanosecond ticks from
// 1 January 1601 (a Windows file time); the calendar is the Gregorian one,
// carried back before its introduction, as Windows does.
#pragma once
#include <cstdint>

namespace vx {
namespace dates {

struct CalendarTime {
  int32_t year;
  int32_t month;      // 1 .. 12
  int32_t dayOfWeek;  // 0 = Sunday
  int32_t day;        // 1 .. 31
  int32_t hour;
  int32_t minute;
  int32_t second;
  int32_t milliseconds;
};

constexpr int64_t kTicksPerSecond = 10000000;
constexpr int64_t kTicksPerDay = 86400 * kTicksPerSecond;
constexpr int32_t kFirstYear = 1601;
constexpr int32_t kLastYear = 30827;
// The last moment of the system's range: 31 December 30827, 23:59:59.9999999.
constexpr int64_t kLastMoment = 9223149887999999999;  // 0x7FFF35F4F06C7FFF

// Days from 1 January 1601 to the date (which need not be valid).
int64_t DaysFromCivil(int64_t year, int32_t month, int32_t day);
int32_t DaysInMonth(int32_t year, int32_t month);

// Like FileTimeToSystemTime: false for a moment outside 0 .. kLastMoment.
bool MomentToCalendar(int64_t moment, CalendarTime* out);
// Like SystemTimeToFileTime: false for a field out of its range (year outside
// 1601 .. 30827, month 1 .. 12, the day beyond its month, hour 24 ...). The day
// of the week is not looked at.
bool CalendarToMoment(const CalendarTime& c, int64_t* moment);

}  // namespace dates
}  // namespace vx
