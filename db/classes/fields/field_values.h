// Column values as the application reads them: a value the engine delivers
// (type code, bytes, length) as text or number, and dates as text and Date.
#pragma once
#include <cstdint>
#include <string>

#include "runtime/objects/object_layout.h"

namespace vx {
namespace db {

// Decimal text; every integer read or written passes here, so the digits are
// made by hand rather than through the formatted output.
RuntimeString* DecimalText(int32_t n);
// StringValue by type code: integers in decimal, floats and doubles as
// StringStr gives them, text and long values as their bytes, Booleans as
// "true" or "false", dates as year-month-day and times as
// hour:minute:second without leading zeros; "" for NULL and other codes.
RuntimeString* ValueText(uint8_t type, const void* bytes, int32_t length);
// DoubleValue by type code: numbers as they are, text through StringVal,
// Booleans as 1 or 0; a date counts the seconds of its midnight from
// 1 January 1904 (as TotalSeconds does), a time the seconds from midnight.
double ValueNumber(uint8_t type, const void* bytes, int32_t length);
// A double truncated toward zero to a signed 32-bit integer, clamped.
int32_t TruncatedInteger(double d);

// Year-month-day of a Date, each without leading zeros (2001-3-5).
RuntimeString* DateText(RuntimeObject* date);
// A new Date at midnight of the day, nil for a day out of the calendar's range.
RuntimeObject* NewDateOfDay(int32_t year, int32_t month, int32_t day);
// A new Date from the date text (year-month-day, an optional time after a
// space), nil when the text is no date.
RuntimeObject* DateFromText(const std::string& text);

}  // namespace db
}  // namespace vx
