// The host build's clock and an English (United States) locale for the texts.
#include <time.h>

#include "system/dates/date.h"
#include "system/dates/date_text.h"

namespace vx {
namespace dates {

// Supplies the current local time and the date texts on a POSIX system. The clock is split into
// local calendar fields and joined into a moment again, and the texts come from fixed pictures.
int64_t PlatformLocalNow() {
  struct timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  time_t seconds = ts.tv_sec;
  struct tm local;
  localtime_r(&seconds, &local);
  // tm_year counts from 1900 and tm_mon from 0. A leap second, 60, becomes 59 because
  // CalendarToMoment refuses it.
  CalendarTime c = {local.tm_year + 1900, local.tm_mon + 1, local.tm_wday, local.tm_mday,
                    local.tm_hour,        local.tm_min,     local.tm_sec > 59 ? 59 : local.tm_sec,
                    static_cast<int32_t>(ts.tv_nsec / 1000000)};
  int64_t moment = 0;
  CalendarToMoment(c, &moment);
  return moment;
}

std::string PlatformDateText(const CalendarTime& c, int32_t kind) {
  static const char kLongPicture[] = "dddd, MMMM d, yyyy";
  switch (kind) {
    case kShortDate:
      return FormatPicture(c, "M/d/yyyy");
    case kLongDate:
      return FormatPicture(c, kLongPicture);
    case kAbbreviatedDate:
      // The picture becomes "ddd, MMM d, yyyy".
      return FormatPicture(c, AbbreviateLongDatePicture(kLongPicture));
    case kShortTime:
      return FormatPicture(c, "h:mm tt");
    case kLongTime:
      return FormatPicture(c, "h:mm:ss tt");
    default:
      return std::string();
  }
}

}  // namespace dates
}  // namespace vx
