// Date and time pictures: the abbreviated long-date picture, and a formatter
// of pictures with English names for the host build.
#pragma once
#include <string>

#include "system/dates/calendar.h"

namespace vx {
namespace dates {

// The long-date picture with each "dddd" made "ddd" and each "MMMM" "MMM"
// outside quoted literals, repeated until a pass no longer shortens it. With
// a lead-byte table, a double-byte character is copied whole (its second byte
// may be a "d" or an "M").
std::string AbbreviateLongDatePicture(const std::string& picture, const bool* lead = nullptr);

// Renders a date or time picture: d dd ddd dddd, M MM MMM MMMM, y yy yyyy,
// h hh H HH m mm s ss t tt and 'quoted' text, with English names.
std::string FormatPicture(const CalendarTime& c, const std::string& picture);

// The OS side (date_os_*.cpp): the current local time, and the locale's
// text of a moment for one of the Text kinds of date.h ("" when it fails).
int64_t PlatformLocalNow();
std::string PlatformDateText(const CalendarTime& c, int32_t kind);

}  // namespace dates
}  // namespace vx
