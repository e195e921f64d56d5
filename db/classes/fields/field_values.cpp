// Delivered column values as text and numbers; the date text both ways.
#include "db/classes/fields/field_values.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/strings/string.h"
#include "db/tables/record_format.h"
#include "runtime/objects/class_records.h"
#include "runtime/objects/objects.h"
#include "system/dates/calendar.h"
#include "system/dates/date.h"
#include "values/numbers/numbers.h"

namespace vx {
namespace db {
namespace {

// Converts column values and dates between raw bytes, text, numbers and Date objects. ValueText
// and ValueNumber switch on the type code and read fixed-size values through Load and Triple,
// which copy the bytes, so no alignment is needed, and yield zeros when bytes are missing or too
// short. Dates made from numbers or text meet in NewDate, which relies on the calendar conversion
// to reject impossible days. Nothing is kept between calls.
template <typename T>
T Load(const void* bytes, int32_t length) {
  T v{};
  if (bytes && length >= int32_t(sizeof v)) std::memcpy(&v, bytes, sizeof v);
  return v;
}

// All three numbers are zero unless 6 bytes are there, so ValueText shows a short date as 0-0-0.
void Triple(const void* bytes, int32_t length, uint16_t out[3]) {
  for (int i = 0; i < 3; ++i) out[i] = 0;
  if (bytes && length >= 6) std::memcpy(out, bytes, 6);
}


RuntimeObject* NewDate(const dates::CalendarTime& c) {
  int64_t moment;
  ClassRecord* cls = FindClassC("Date");
  // The day is converted before an instance is made, so one outside the calendar creates no
  // object.
  if (!cls || !dates::CalendarToMoment(c, &moment)) return nullptr;
  RuntimeObject* date = CreateInstance(cls);
  if (date) dates::SetMoment(date, moment);
  return date;
}

}  // namespace

RuntimeString* DecimalText(int32_t n) {
  // The longest result, -2147483648, has 11 characters; no terminator is written, as the length is
  // passed along.
  char buf[12];
  char* p = buf + sizeof buf;
  // Negating as unsigned is defined even for INT32_MIN, which has no positive int32_t: it gives
  // 2147483648.
  uint32_t v = n < 0 ? 0u - uint32_t(n) : uint32_t(n);
  // Digits are written from the right, 205 as 5, 0, 2; the body runs at least once, so 0 gives
  // "0".
  do {
    *--p = char('0' + v % 10);
    v /= 10;
  } while (v);
  if (n < 0) *--p = '-';
  return str::make(p, int32_t(buf + sizeof buf - p));
}

RuntimeString* ValueText(uint8_t type, const void* bytes, int32_t length) {
  switch (type) {
    case kTypeSmallInt: return DecimalText(Load<int16_t>(bytes, length));
    case kTypeInteger: return DecimalText(Load<int32_t>(bytes, length));
    case 4:
    case kTypeText:
    case kTypeLongText:
    case kTypeLongBinary: return bytes && length > 0 ? str::make(bytes, length) : nullptr;
    case kTypeFloat: return StringStr(Load<float>(bytes, length));
    case kTypeDouble: return StringStr(Load<double>(bytes, length));
    case kTypeBoolean: return str::makeC(Load<uint8_t>(bytes, length) ? "true" : "false");
    case kTypeDate:
    case kTypeTime: {
      uint16_t t[3];
      Triple(bytes, length, t);
      // The longest text, 65535-65535-65535, takes 17 characters and the terminator.
      char buf[24];
      int k = std::snprintf(buf, sizeof buf, type == kTypeDate ? "%u-%u-%u" : "%u:%u:%u", unsigned(t[0]),
                            unsigned(t[1]), unsigned(t[2]));
      return str::make(buf, k);
    }
    default: return nullptr;
  }
}

double ValueNumber(uint8_t type, const void* bytes, int32_t length) {
  switch (type) {
    case kTypeSmallInt: return Load<int16_t>(bytes, length);
    case kTypeInteger: return Load<int32_t>(bytes, length);
    case 4:
    case kTypeText:
    case kTypeLongText:
    case kTypeLongBinary: {
      str::Ref text(bytes && length > 0 ? str::make(bytes, length) : nullptr);
      return StringVal(text.get());
    }
    case kTypeFloat: return Load<float>(bytes, length);
    case kTypeDouble: return Load<double>(bytes, length);
    case kTypeBoolean: return Load<uint8_t>(bytes, length) ? 1.0 : 0.0;
    case kTypeDate: {
      uint16_t t[3];
      Triple(bytes, length, t);
      dates::CalendarTime c{t[0], t[1], 0, t[2], 0, 0, 0, 0};
      int64_t moment;
      // A day the calendar rejects counts as 0.0, the same number as the base moment itself.
      if (!dates::CalendarToMoment(c, &moment)) return 0.0;
      return double((moment - dates::kTotalSecondsBase) / dates::kTicksPerSecond);
    }
    case kTypeTime: {
      uint16_t t[3];
      Triple(bytes, length, t);
      // 1:02:03 gives 3600 + 120 + 3 = 3723.
      return t[0] * 3600.0 + t[1] * 60.0 + t[2];
    }
    default: return 0.0;
  }
}

int32_t TruncatedInteger(double d) {
  // NaN must go first: it fails both comparisons below and would reach the cast, which is
  // undefined for it. The two limits keep every other value in the cast's range.
  if (std::isnan(d)) return 0;
  if (d >= 2147483647.0) return INT32_MAX;
  if (d <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(d);
}

RuntimeString* DateText(RuntimeObject* date) {
  if (!date) return nullptr;
  char buf[40];
  // Only the day is written, so a Date stored in a field and read back is at midnight.
  int k = std::snprintf(buf, sizeof buf, "%d-%d-%d", int(dateFieldGetter(date, dates::kYear)),
                        int(dateFieldGetter(date, dates::kMonth)), int(dateFieldGetter(date, dates::kDay)));
  return str::make(buf, k);
}

RuntimeObject* NewDateOfDay(int32_t year, int32_t month, int32_t day) {
  return NewDate(dates::CalendarTime{year, month, 0, day, 0, 0, 0, 0});
}

RuntimeObject* DateFromText(const std::string& text) {
  int y, m, d, h = 0, mi = 0, s = 0;
  char tail;
  // The count of items read decides: 3 is a day, 5 adds hour and minute, 6 the seconds too. An
  // hour alone gives 4 and is refused, and a character after the seconds fills tail and gives 7.
  // Parts not read stay 0.
  int n = std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d%c", &y, &m, &d, &h, &mi, &s, &tail);
  if (n != 3 && n != 5 && n != 6) return nullptr;
  return NewDate(dates::CalendarTime{y, m, 0, d, h, mi, s, 0});
}

}  // namespace db
}  // namespace vx
