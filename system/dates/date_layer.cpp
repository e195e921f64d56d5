// The Date layer: the built-in Date class's property table, in the order
// compiled code and descriptions know it.
#include "system/dates/date_layer.h"

#include "runtime/objects/class_records.h"
#include "runtime/objects/properties.h"
#include "runtime/startup/startup.h"
#include "system/dates/date.h"

namespace vx {

namespace {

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

const PropertyEntry kDateProperties[] = {
    {0, "Year", &kIntegerType, G(dateFieldGetter), S(dateFieldSetter), dates::kYear},
    {0, "Month", &kIntegerType, G(dateFieldGetter), S(dateFieldSetter), dates::kMonth},
    {0, "Day", &kIntegerType, G(dateFieldGetter), S(dateFieldSetter), dates::kDay},
    {0, "Hour", &kIntegerType, G(dateFieldGetter), S(dateFieldSetter), dates::kHour},
    {0, "Minute", &kIntegerType, G(dateFieldGetter), S(dateFieldSetter), dates::kMinute},
    {0, "Second", &kIntegerType, G(dateFieldGetter), S(dateFieldSetter), dates::kSecond},
    {kReadOnly, "DayOfWeek", &kIntegerType, G(dateFieldGetter), nullptr, dates::kDayOfWeek},
    {kReadOnly, "DayOfYear", &kIntegerType, G(dateFieldGetter), nullptr, dates::kDayOfYear},
    {kReadOnly, "WeekOfYear", &kIntegerType, G(dateFieldGetter), nullptr, dates::kWeekOfYear},
    {kReadOnly, "ShortDate", &kStringType, G(dateStringGetter), nullptr, dates::kShortDate},
    {kReadOnly, "LongDate", &kStringType, G(dateStringGetter), nullptr, dates::kLongDate},
    {kReadOnly, "AbbreviatedDate", &kStringType, G(dateStringGetter), nullptr, dates::kAbbreviatedDate},
    {kReadOnly, "ShortTime", &kStringType, G(dateStringGetter), nullptr, dates::kShortTime},
    {kReadOnly, "LongTime", &kStringType, G(dateStringGetter), nullptr, dates::kLongTime},
    {0, "TotalSeconds", &kDoubleType, G(dateTotalSecondsGetter), S(dateTotalSecondsSetter), 0},
};

bool gInstalled = false;
}  // namespace

void InstallDates() {
  if (gInstalled) return;
  RegisterBuiltInClasses();
  ClassRecord* date = FindClassC("Date");
  if (!date) return;
  AttachPropertyTable(date, kDateProperties, sizeof kDateProperties / sizeof kDateProperties[0]);
  gInstalled = true;
}

}  // namespace vx
