// Fuzzes the menu bar description reader: any bytes are read or refused,
// nothing is looped over, nested without end or allocated beyond what the
// bytes can hold.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "ui/menus/menu_description.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<vx::ui::MenuRecord> records;
  const char* problem = nullptr;
  if (vx::ui::ReadMenuDescription(data, static_cast<int32_t>(size), &records, &problem)) {
    vx::ui::FreeMenuDescription(&records);
  }
  return 0;
}
