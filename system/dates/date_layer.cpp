// The Date layer: the built-in Date class's property table, in the order
// compiled code and descriptions know it.
#include "system/dates/date_layer.h"

#include "runtime/objects/class_records.h"
#include "runtime/startup/startup.h"
#include "system/dates/date.h"
#include "ui/windows/properties.h"

namespace vx {

namespace {
using ui::PropertyEntry;
using ui::PropertyGetter;
using ui::PropertySetter;

// Gives the built-in Date class its properties. InstallDates finds the class by name and attaches
// one constant table, in which many entries share an accessor and differ in the parameter that
// selects the field. G and S cast accessors of different signatures to the table's common pointer
// types.
template <class F>
PropertyGetter G(F f) {
  return reinterpret_cast<PropertyGetter>(f);
}
template <class F>
PropertySetter S(F f) {
  // The cast hides the value's type from the compiler, so the type named in an entry has to agree
  // with its accessor's real signature.
  return reinterpret_cast<PropertySetter>(f);
}

// Set on the entries that have no setter.
constexpr uint32_t kReadOnly = 0x1;

// The last value is the constant the accessor switches on. Field and Text both start at 0, so
// kYear and kShortDate are equal, and the accessor beside them decides the meaning. TotalSeconds
// ignores its parameter.
const PropertyEntry kDateProperties[] = {
    {0, "Year", &ui::kIntegerType, G(dateFieldGetter), S(dateFieldSetter), dates::kYear},
    {0, "Month", &ui::kIntegerType, G(dateFieldGetter), S(dateFieldSetter), dates::kMonth},
    {0, "Day", &ui::kIntegerType, G(dateFieldGetter), S(dateFieldSetter), dates::kDay},
    {0, "Hour", &ui::kIntegerType, G(dateFieldGetter), S(dateFieldSetter), dates::kHour},
    {0, "Minute", &ui::kIntegerType, G(dateFieldGetter), S(dateFieldSetter), dates::kMinute},
    {0, "Second", &ui::kIntegerType, G(dateFieldGetter), S(dateFieldSetter), dates::kSecond},
    {kReadOnly, "DayOfWeek", &ui::kIntegerType, G(dateFieldGetter), nullptr, dates::kDayOfWeek},
    {kReadOnly, "DayOfYear", &ui::kIntegerType, G(dateFieldGetter), nullptr, dates::kDayOfYear},
    {kReadOnly, "WeekOfYear", &ui::kIntegerType, G(dateFieldGetter), nullptr, dates::kWeekOfYear},
    {kReadOnly, "ShortDate", &ui::kStringType, G(dateStringGetter), nullptr, dates::kShortDate},
    {kReadOnly, "LongDate", &ui::kStringType, G(dateStringGetter), nullptr, dates::kLongDate},
    {kReadOnly, "AbbreviatedDate", &ui::kStringType, G(dateStringGetter), nullptr, dates::kAbbreviatedDate},
    {kReadOnly, "ShortTime", &ui::kStringType, G(dateStringGetter), nullptr, dates::kShortTime},
    {kReadOnly, "LongTime", &ui::kStringType, G(dateStringGetter), nullptr, dates::kLongTime},
    {0, "TotalSeconds", &ui::kDoubleType, G(dateTotalSecondsGetter), S(dateTotalSecondsSetter), 0},
};

bool gInstalled = false;
}  // namespace

void InstallDates() {
  if (gInstalled) return;
  // Comes before the lookup, which needs Date to be registered.
  RegisterBuiltInClasses();
  ClassRecord* date = FindClassC("Date");
  // Leaves gInstalled false, so a later call tries again.
  if (!date) return;
  ui::AttachPropertyTable(date, kDateProperties, sizeof kDateProperties / sizeof kDateProperties[0]);
  gInstalled = true;
}

}  // namespace vx
