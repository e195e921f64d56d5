// Fuzzes the window description reader: any bytes are read or refused,
// nothing is looped over or allocated beyond what the bytes can hold.
#include <cstddef>
#include <cstdint>

#include "ui/descriptions/description_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vx::ui::WindowDescription d;
  const char* problem = nullptr;
  if (vx::ui::ReadWindowDescription(data, static_cast<uint32_t>(size), &d, &problem)) vx::ui::FreeWindowDescription(&d);
  return 0;
}
