// The table built from entry_points.def; the built routines are declared by
// their table prototypes.
#include "runtime/entry/entry_table.h"

#include "runtime/entry/routine_prototypes.h"

// A line that lacks its prototype is declared by name only, so the engine
// still links while the header for applications refuses the line.
#define VX_UNDECLARED_(name) extern "C" void name();
#define VX_UNDECLARED_PROTOTYPE(name)
#define VX_UNDECLARED(prototype, name) VX_UNDECLARED_##prototype(name)
#define VX_FAMILY(title)
#define VX_BUILT(name, ...) VX_UNDECLARED(__VA_OPT__(PROTOTYPE), name)
#define VX_MISSING(name) \
  static void Missing_##name() { vx::ReportMissingRoutine(#name); }
#include "runtime/entry/entry_points.def"
#undef VX_FAMILY
#undef VX_BUILT
#undef VX_MISSING

namespace vx {

#define VX_FAMILY(title)
#define VX_BUILT(name, ...) {0, #name, reinterpret_cast<void*>(&name), 0},
#define VX_MISSING(name) {0, #name, reinterpret_cast<void*>(&Missing_##name), 0},
const EntrySlot kEntryTable[] = {
#include "runtime/entry/entry_points.def"
};
#undef VX_FAMILY
#undef VX_BUILT
#undef VX_MISSING

const int32_t kEntryCount = int32_t(sizeof(kEntryTable) / sizeof(kEntryTable[0]));

namespace {

// The list once more, as lines: a family title (name nil) or a slot.
struct Line {
  const char* family;
  bool built;
};
#define VX_FAMILY(title) {title, false},
#define VX_BUILT(name, ...) {nullptr, true},
#define VX_MISSING(name) {nullptr, false},
const Line kLines[] = {
#include "runtime/entry/entry_points.def"
};
#undef VX_FAMILY
#undef VX_BUILT
#undef VX_MISSING

// The line of a slot: the slot-th line that is not a family title.
const Line* SlotLine(int32_t slot, const char** family) {
  *family = "";
  int32_t n = -1;
  for (const Line& l : kLines) {
    if (l.family != nullptr) {
      *family = l.family;
    } else if (++n == slot) {
      return &l;
    }
  }
  return nullptr;
}

}  // namespace

bool EntryIsBuilt(int32_t slot) {
  const char* family;
  const Line* l = SlotLine(slot, &family);
  return l != nullptr && l->built;
}

const char* EntryFamily(int32_t slot) {
  const char* family;
  return SlotLine(slot, &family) ? family : "";
}

}  // namespace vx
