// The product's clock and the user default locale's date and time texts.
#include <windows.h>

#include "system/dates/date.h"
#include "system/dates/date_text.h"
#include "values/text/text_locale.h"

namespace vx {
namespace dates {

// Supplies the current local time and the date texts through the Win32 API. The local file time is
// already a moment, so its two halves are just joined. For the texts, the calendar fields are
// copied to a SYSTEMTIME and formatted by the user's locale; the abbreviated date first fetches
// the long-date picture and shortens it.
int64_t PlatformLocalNow() {
  FILETIME utc, local;
  GetSystemTimeAsFileTime(&utc);
  FileTimeToLocalFileTime(&utc, &local);
  return static_cast<int64_t>((static_cast<uint64_t>(local.dwHighDateTime) << 32) | local.dwLowDateTime);
}

std::string PlatformDateText(const CalendarTime& c, int32_t kind) {
  SYSTEMTIME st = {};
  st.wYear = static_cast<WORD>(c.year);
  st.wMonth = static_cast<WORD>(c.month);
  st.wDayOfWeek = static_cast<WORD>(c.dayOfWeek);
  st.wDay = static_cast<WORD>(c.day);
  st.wHour = static_cast<WORD>(c.hour);
  st.wMinute = static_cast<WORD>(c.minute);
  st.wSecond = static_cast<WORD>(c.second);
  st.wMilliseconds = static_cast<WORD>(c.milliseconds);
  char buf[256];
  int n = 0;
  switch (kind) {
    case kShortDate:
      n = GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &st, nullptr, buf, sizeof buf);
      break;
    case kLongDate:
      n = GetDateFormatA(LOCALE_USER_DEFAULT, DATE_LONGDATE, &st, nullptr, buf, sizeof buf);
      break;
    case kAbbreviatedDate: {
      char picture[81];
      // The call may fill 80 bytes of the 81, which leaves room for the zero written below.
      int p = GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SLONGDATE, picture, 80);
      if (p <= 0) return std::string();
      picture[80] = 0;
      const vx::text::LocaleTables& locale = vx::text::Locale();
      std::string shortened = AbbreviateLongDatePicture(picture, locale.dbcs ? locale.lead : nullptr);
      // With a picture given, the flags stay 0, as the picture takes the place of DATE_SHORTDATE
      // or DATE_LONGDATE.
      n = GetDateFormatA(LOCALE_USER_DEFAULT, 0, &st, shortened.c_str(), buf, sizeof buf);
      break;
    }
    case kShortTime:
      n = GetTimeFormatA(LOCALE_USER_DEFAULT, TIME_NOSECONDS, &st, nullptr, buf, sizeof buf);
      break;
    case kLongTime:
      n = GetTimeFormatA(LOCALE_USER_DEFAULT, 0, &st, nullptr, buf, sizeof buf);
      break;
    default:
      break;
  }
  // The count includes the closing zero, so 0 means failure; an unknown kind also arrives here
  // with 0.
  if (n <= 0) return std::string();
  return std::string(buf, static_cast<size_t>(n - 1));  // without the closing zero
}

}  // namespace dates
}  // namespace vx
