// The runtime entry-point table: the names compiled applications and plug-ins
// import, each with its routine. The list itself is runtime/entry/entry_points.def;
// see the top of that file for how a routine gets bound.
#pragma once
#include <cstddef>
#include <cstdint>

namespace vx {

// One slot, in the layout plug-ins may walk: a zero word, the name, the
// routine and a zero word.
struct EntrySlot {
  uint32_t reserved0;
  const char* name;
  void* routine;
  uint32_t reserved1;
};
static_assert(sizeof(EntrySlot) == 16, "entry slot size");
static_assert(offsetof(EntrySlot, reserved0) == 0, "entry slot: word 0");
static_assert(offsetof(EntrySlot, name) == 4, "entry slot: name");
static_assert(offsetof(EntrySlot, routine) == 8, "entry slot: routine");
static_assert(offsetof(EntrySlot, reserved1) == 12, "entry slot: word 3");

extern const EntrySlot kEntryTable[];
extern const int32_t kEntryCount;

// Whether the slot's routine is built (else it is the missing-routine reporter
// for that name), and the family title the slot is listed under.
bool EntryIsBuilt(int32_t slot);
const char* EntryFamily(int32_t slot);

// The slot of a name, compared without regard to case; -1 when there is none.
int32_t FindEntrySlot(const char* name, uint32_t length);

// The run-time lookup for plug-ins: the routine of a name (case ignored) or 0.
void* LookupRuntimeRoutine(const char* name);

// Tells the user that the application called a routine this runtime does not
// provide, then ends the process (exit code 0).
[[noreturn]] void ReportMissingRoutine(const char* name);

}  // namespace vx
