// The fields of a Date object that FolderItem's date properties read and
// write: the moment as a 64-bit local file time at offset 24 and the set flag
// at offset 32 (instance size 36). Accessed by offset: the 64-bit field's
// alignment differs between the two compilers.
#pragma once
#include <cstdint>
#include <cstring>

#include "runtime/objects/object_layout.h"
#include "system/dates/date.h"

namespace vx {

constexpr uint32_t kDateMomentOffset = 24;
constexpr uint32_t kDateSetFlagOffset = 32;
constexpr uint32_t kDateInstanceSize = 36;
static_assert(kDateMomentOffset == offsetof(dates::DateObject, momentLow), "Date: moment");
static_assert(kDateSetFlagOffset == offsetof(dates::DateObject, set), "Date: set flag");
static_assert(kDateInstanceSize == sizeof(dates::DateObject), "Date instance size");

inline int64_t DateMoment(const RuntimeObject* date) {
  int64_t v;
  std::memcpy(&v, reinterpret_cast<const char*>(date) + kDateMomentOffset, sizeof v);
  return v;
}
inline bool DateIsSet(const RuntimeObject* date) {
  return reinterpret_cast<const uint8_t*>(date)[kDateSetFlagOffset] != 0;
}
inline void SetDateMoment(RuntimeObject* date, int64_t moment) {
  std::memcpy(reinterpret_cast<char*>(date) + kDateMomentOffset, &moment, sizeof moment);
  reinterpret_cast<uint8_t*>(date)[kDateSetFlagOffset] = 1;
}

}  // namespace vx
