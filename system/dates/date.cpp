// The Date routines: calendar fields with carrying through Month and Day,
// TotalSeconds, and the locale texts.
//
// Every moment a Date holds lies in the system's range (1 January 1601 to the
// end of 30827): a setter whose result would fall outside it changes nothing,
// and TotalSeconds clamps to the range's ends (a NaN leaves the date as it was).
// Day and Month carry in whole ticks, so no rounding of seconds through a
// double can move the time of day.
#include "system/dates/date.h"

#include <cmath>
#include <string>

#include "system/dates/calendar.h"
#include "system/dates/date_text.h"

namespace vx {
namespace dates {

namespace {
DateObject* asDate(RuntimeObject* o) { return reinterpret_cast<DateObject*>(o); }

void store(DateObject* d, int64_t moment) {
  d->momentLow = static_cast<uint32_t>(static_cast<uint64_t>(moment));
  d->momentHigh = static_cast<uint32_t>(static_cast<uint64_t>(moment) >> 32);
  d->set = 1;
}

// Moves the moment by whole days; false (and no change) beyond the range.
bool addDays(RuntimeObject* date, int64_t days) {
  const int64_t moment = MomentOf(date);
  const int64_t maxDays = kLastMoment / kTicksPerDay + 1;
  if (days > maxDays || days < -maxDays) return false;
  const int64_t next = moment + days * kTicksPerDay;
  if (next < 0 || next > kLastMoment) return false;
  store(asDate(date), next);
  return true;
}

int32_t dayOfYear(const CalendarTime& c) {
  return static_cast<int32_t>(DaysFromCivil(c.year, c.month, c.day) - DaysFromCivil(c.year, 1, 1)) + 1;
}
}  // namespace

int64_t MomentOf(RuntimeObject* date) {
  DateObject* d = asDate(date);
  if (!d->set) store(d, PlatformLocalNow());
  int64_t m = static_cast<int64_t>((static_cast<uint64_t>(d->momentHigh) << 32) | d->momentLow);
  // A moment written past the range by other code reads as the range's end.
  if (m < 0 || m > kLastMoment) m = kLastMoment;
  return m;
}

void SetMoment(RuntimeObject* date, int64_t moment) {
  if (moment < 0) moment = 0;
  if (moment > kLastMoment) moment = kLastMoment;
  store(asDate(date), moment);
}

}  // namespace dates
}  // namespace vx

using namespace vx::dates;

extern "C" {

int32_t dateFieldGetter(RuntimeObject* date, int32_t parameter) {
  if (!date) return 0;
  CalendarTime c;
  if (!MomentToCalendar(MomentOf(date), &c)) return 0;
  switch (parameter) {
    case kYear:
      return c.year;
    case kMonth:
      return c.month;
    case kDay:
      return c.day;
    case kHour:
      return c.hour;
    case kMinute:
      return c.minute;
    case kSecond:
      return c.second;
    case kDayOfWeek:
      return c.dayOfWeek + 1;
    case kDayOfYear:
      return dayOfYear(c);
    case kWeekOfYear: {
      CalendarTime first;
      MomentToCalendar(DaysFromCivil(c.year, 1, 1) * kTicksPerDay, &first);
      return (dayOfYear(c) - 1 + first.dayOfWeek) / 7 + 1;
    }
    default:
      return 0;
  }
}

void dateFieldSetter(RuntimeObject* date, int32_t parameter, int32_t value) {
  if (!date) return;
  CalendarTime c;
  if (!MomentToCalendar(MomentOf(date), &c)) return;
  int64_t moment;
  switch (parameter) {
    case kYear:
      c.year = static_cast<uint16_t>(value);  // the calendar's year field is 16 bits
      break;
    case kMonth: {
      // Whole years out of the count at once, so any count costs the same.
      int64_t v = value;
      int64_t years = v >= 1 ? (v - 1) / 12 : -((12 - v) / 12);
      int64_t year = static_cast<int64_t>(c.year) + years;
      if (year < kFirstYear || year > kLastYear) return;
      const int32_t day = c.day;
      c.year = static_cast<int32_t>(year);
      c.month = static_cast<int32_t>(v - years * 12);
      c.day = 1;
      if (!CalendarToMoment(c, &moment)) return;
      const int64_t before = MomentOf(date);
      store(asDate(date), moment);
      // The day runs on from the first of the month; beyond the range, the
      // date stays as it was.
      if (!addDays(date, day - 1)) store(asDate(date), before);
      return;
    }
    case kDay:
      addDays(date, static_cast<int64_t>(value) - c.day);
      return;
    case kHour:
      c.hour = static_cast<uint16_t>(value);
      break;
    case kMinute:
      c.minute = static_cast<uint16_t>(value);
      break;
    case kSecond:
      c.second = static_cast<uint16_t>(value);
      break;
    default:
      return;
  }
  if (CalendarToMoment(c, &moment)) store(reinterpret_cast<DateObject*>(date), moment);
}

RuntimeString* dateStringGetter(RuntimeObject* date, int32_t parameter) {
  if (!date || parameter < kShortDate || parameter > kLongTime) return nullptr;
  CalendarTime c;
  if (!MomentToCalendar(MomentOf(date), &c)) return nullptr;
  std::string text = PlatformDateText(c, parameter);
  return vx::str::make(text.data(), static_cast<int32_t>(text.size()));
}

double dateTotalSecondsGetter(RuntimeObject* date, int32_t parameter) {
  if (!date) return 0;
  const int64_t ticks = MomentOf(date) - kTotalSecondsBase;
  return static_cast<double>(ticks / kTicksPerSecond) + static_cast<double>(ticks % kTicksPerSecond) * 0.0000001;
}

// Truncated towards zero to whole ticks; clamped to the system's range; a NaN
// changes nothing.
void dateTotalSecondsSetter(RuntimeObject* date, int32_t parameter, double value) {
  if (!date) return;
  if (std::isnan(value)) {
    MomentOf(date);  // the date counts as set, at the moment it has
    return;
  }
  const double lowest = -static_cast<double>(kTotalSecondsBase) / kTicksPerSecond;
  const double highest = static_cast<double>(kLastMoment - kTotalSecondsBase) / kTicksPerSecond;
  if (value <= lowest) {
    SetMoment(date, 0);
    return;
  }
  if (value >= highest) {
    SetMoment(date, kLastMoment);
    return;
  }
  const double whole = std::trunc(value);
  const int64_t ticks = static_cast<int64_t>(whole) * kTicksPerSecond +
                        static_cast<int64_t>(std::trunc((value - whole) * kTicksPerSecond));
  SetMoment(date, kTotalSecondsBase + ticks);
}

}  // extern "C"
