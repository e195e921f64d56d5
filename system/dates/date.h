// Date: one moment in local time, kept as a file time, with its calendar
// fields, its locale texts and TotalSeconds counted from 1 January 1904.
#pragma once
#include <cstddef>
#include <cstdint>

#include "base/strings/string.h"
#include "runtime/objects/object_layout.h"

namespace vx {
namespace dates {

// The instance compiled code allocates (36 bytes): the moment as two words, so
// that the layout is the same whatever the compiler's alignment of 64-bit
// integers, and the set flag.
struct DateObject {
  RuntimeObject header;
  uint32_t momentLow;
  uint32_t momentHigh;
  uint8_t set;  // 0 until the moment is first read or written
  uint8_t reserved[3];
};
static_assert(sizeof(DateObject) == 36, "Date instance size");
static_assert(offsetof(DateObject, momentLow) == 24, "Date: moment");
static_assert(offsetof(DateObject, momentHigh) == 28, "Date: moment, high word");
static_assert(offsetof(DateObject, set) == 32, "Date: set flag");

// The moment of 1 January 1904, 00:00:00, the origin of TotalSeconds.
constexpr int64_t kTotalSecondsBase = 95616288000000000;

// The parameters of the integer and string properties.
enum Field : int32_t { kYear, kMonth, kDay, kHour, kMinute, kSecond, kDayOfWeek, kDayOfYear, kWeekOfYear };
enum Text : int32_t { kShortDate, kLongDate, kAbbreviatedDate, kShortTime, kLongTime };

// The moment of a Date (the current local time on first access).
int64_t MomentOf(RuntimeObject* date);
void SetMoment(RuntimeObject* date, int64_t moment);

}  // namespace dates
}  // namespace vx

extern "C" {
int32_t dateFieldGetter(RuntimeObject* date, int32_t parameter);
void dateFieldSetter(RuntimeObject* date, int32_t parameter, int32_t value);
RuntimeString* dateStringGetter(RuntimeObject* date, int32_t parameter);
double dateTotalSecondsGetter(RuntimeObject* date, int32_t parameter);
void dateTotalSecondsSetter(RuntimeObject* date, int32_t parameter, double value);
}
