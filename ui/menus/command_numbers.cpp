// The command number slots.
#include "ui/menus/command_numbers.h"

namespace vx {
namespace ui {

namespace {
bool gTaken[kItemCommandSlots] = {};
}

int32_t TakeCommandNumber() {
  for (int32_t s = 0; s < kItemCommandSlots; ++s) {
    if (!gTaken[s]) {
      gTaken[s] = true;
      return kFirstItemCommand + s;
    }
  }
  return 0;
}

void FreeCommandNumber(int32_t command) {
  int32_t s = command - kFirstItemCommand;
  if (s >= 0 && s < kItemCommandSlots) gTaken[s] = false;
}

void ResetCommandNumbers() {
  for (bool& t : gTaken) t = false;
}

}  // namespace ui
}  // namespace vx
