// Fuzzes vxdump's reading of an image or a packed executable and its report.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "tools/image/image_dump.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FILE* sink = std::fopen("/dev/null", "w");
  std::vector<uint8_t> bytes(data, data + size);
  vxtools::DumpImageBytes(bytes, "input", sink, sink);
  return 0;
}
