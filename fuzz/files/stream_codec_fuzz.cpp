// Reads compact integers and counted strings from arbitrary bytes, as the
// runtime reads an image's settings and descriptions: every read either
// succeeds inside the data or fails, and nothing leaks.
#include <cstdint>
#include <cstdlib>

#include "base/bytestream/stream_codec.h"
#include "base/memory/memory.h"
#include "base/strings/string.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  int32_t before = RuntimeDebugMemoryUsed();
  vx::ReadOnlyMemoryStream r(data, static_cast<int32_t>(size));
  for (int i = 0; i < 4096 && !r.AtEnd(); ++i) {
    int32_t at = r.GetPosition();
    if (data[at] & 1) {
      RuntimeString* s = nullptr;
      bool ok = vx::ReadCountedString(r, &s);
      if (ok != true && s != nullptr) std::abort();
      if (r.GetPosition() > static_cast<int32_t>(size)) std::abort();
      vx::str::release(s);
      if (!ok) break;
    } else {
      int32_t v;
      bool ok = vx::ReadCompact(r, &v);
      if (r.GetPosition() - at > vx::kCompactMaxBytes) std::abort();
      if (!ok) break;
      // What was read re-encodes to no more bytes than it took.
      uint8_t out[vx::kCompactMaxBytes];
      if (vx::EncodeCompact(v, out) > r.GetPosition() - at) std::abort();
    }
  }
  if (RuntimeDebugMemoryUsed() != before) std::abort();
  return 0;
}
