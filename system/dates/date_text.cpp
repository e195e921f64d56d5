// Date pictures: abbreviating the long-date picture, and rendering a picture.
#include "system/dates/date_text.h"

#include <cstdio>

namespace vx {
namespace dates {

namespace {
// Shortens long-date pictures and renders pictures as English text. Both jobs walk the picture
// from left to right and treat quoted text as literal. Shortening is done in passes, each working
// on the result of the one before; rendering groups equal letters into runs, whose length chooses
// between number, short name and full name.
std::string abbreviateOnce(const std::string& p, const bool* lead) {
  std::string out;
  out.reserve(p.size());
  for (size_t i = 0; i < p.size();) {
    if (p[i] == '\'') {
      size_t close = p.find('\'', i + 1);
      // A quote without a partner makes the rest of the picture literal.
      size_t end = close == std::string::npos ? p.size() : close + 1;
      out.append(p, i, end - i);
      i = end;
    } else if (lead && lead[static_cast<unsigned char>(p[i])] && i + 1 < p.size()) {
      out.append(p, i, 2);
      i += 2;
    } else if (p.compare(i, 4, "dddd") == 0) {
      out += "ddd";
      i += 4;
    } else if (p.compare(i, 4, "MMMM") == 0) {
      out += "MMM";
      i += 4;
    } else {
      out += p[i++];
    }
  }
  return out;
}

const char* const kDayNames[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
const char* const kMonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                     "July",    "August",   "September", "October", "November", "December"};

std::string number(int32_t v, int width) {
  char buf[16];
  // Pads with zeros to the width but never cuts: 5 at width 2 gives "05", 12 at width 1 gives
  // "12".
  std::snprintf(buf, sizeof buf, "%0*d", width, v);
  return buf;
}
}  // namespace

std::string AbbreviateLongDatePicture(const std::string& picture, const bool* lead) {
  std::string current = picture;
  for (;;) {
    std::string next = abbreviateOnce(current, lead);
    // A replacement takes away one letter, so an equal size means nothing was replaced. "ddddd"
    // needs two shortening passes: first "dddd", then "ddd".
    if (next.size() == current.size()) return next;
    current.swap(next);
  }
}

std::string FormatPicture(const CalendarTime& c, const std::string& p) {
  std::string out;
  for (size_t i = 0; i < p.size();) {
    char ch = p[i];
    if (ch == '\'') {
      size_t close = p.find('\'', i + 1);
      // Unlike in abbreviateOnce, the end leaves out the closing quote, since the quotes are not
      // part of the rendered text.
      size_t end = close == std::string::npos ? p.size() : close;
      out.append(p, i + 1, end - i - 1);
      i = end == p.size() ? end : end + 1;
      continue;
    }
    size_t run = 1;
    while (i + run < p.size() && p[i + run] == ch) ++run;
    const int width = static_cast<int>(run);
    switch (ch) {
      case 'd':
        if (run >= 4) {
          // The name tables are indexed without a check, so dayOfWeek must be 0 to 6 and month 1
          // to 12, as MomentToCalendar gives them.
          out += kDayNames[c.dayOfWeek];
        } else if (run == 3) {
          out.append(kDayNames[c.dayOfWeek], 3);
        } else {
          out += number(c.day, width);
        }
        break;
      case 'M':
        if (run >= 4) {
          out += kMonthNames[c.month - 1];
        } else if (run == 3) {
          out.append(kMonthNames[c.month - 1], 3);
        } else {
          out += number(c.month, width);
        }
        break;
      case 'y':
        // For 2005, "y" gives "5", "yy" gives "05", and three or more letters give "2005".
        out += run <= 2 ? number(c.year % 100, width) : number(c.year, 1);
        break;
      case 'h':
        // The 12-hour clock has no 0: hours 0 and 12 show as 12, and 13 as 1.
        out += number(c.hour % 12 == 0 ? 12 : c.hour % 12, run >= 2 ? 2 : 1);
        break;
      case 'H':
        out += number(c.hour, run >= 2 ? 2 : 1);
        break;
      case 'm':
        out += number(c.minute, run >= 2 ? 2 : 1);
        break;
      case 's':
        out += number(c.second, run >= 2 ? 2 : 1);
        break;
      case 't':
        out += run >= 2 ? (c.hour < 12 ? "AM" : "PM") : (c.hour < 12 ? "A" : "P");
        break;
      default:
        out.append(p, i, run);
        break;
    }
    i += run;
  }
  return out;
}

}  // namespace dates
}  // namespace vx
