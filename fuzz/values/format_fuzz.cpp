// StringFormat with arbitrary pictures and values: the first 8 bytes are the
// double, the rest the picture. No crash, nothing leaks.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "base/memory/memory.h"
#include "base/strings/string.h"
#include "values/text/string_functions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 8 || size > 8 + 4096) return 0;
  int32_t before = RuntimeDebugMemoryUsed();
  double value;
  std::memcpy(&value, data, 8);
  RuntimeString* picture = vx::str::make(data + 8, static_cast<int32_t>(size - 8));
  RuntimeString* out = StringFormat(value, picture);
  vx::str::release(out);
  vx::str::release(picture);
  if (RuntimeDebugMemoryUsed() != before) std::abort();
  return 0;
}
