// Val, CDbl and Str on arbitrary text: no crash, nothing leaks, and what Str
// writes Val reads back to a value Str writes the same way.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/memory/memory.h"
#include "base/strings/string.h"
#include "values/numbers/numbers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 65536) return 0;
  int32_t before = RuntimeDebugMemoryUsed();
  RuntimeString* s = vx::str::make(data, static_cast<int32_t>(size));
  double v = StringVal(s);
  double c = runCDbl(s);
  (void)c;
  RuntimeString* text = StringStr(v);
  if (std::isfinite(v)) {
    double again = StringVal(text);
    RuntimeString* second = StringStr(again);
    if (std::strcmp(vx::str::text(text), vx::str::text(second)) != 0) std::abort();
    vx::str::release(second);
  }
  vx::str::release(text);
  vx::str::release(s);
  if (RuntimeDebugMemoryUsed() != before) std::abort();
  return 0;
}
