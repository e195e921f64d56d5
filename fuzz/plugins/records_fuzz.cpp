// Fuzzes the walk over an image's plug-in records: the input is a data
// section (in a heap block of exactly its size, so any read past it is
// caught) whose first word is the offset of the first record; links are
// offsets from the section's start, as the relocated image has them.
#include <cstdint>
#include <cstring>
#include <vector>

#include "plugins/install/plugin_records.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4 || size > (1u << 20)) return 0;
  std::vector<uint8_t> section(data, data + size);
  uintptr_t base = reinterpret_cast<uintptr_t>(section.data());
  // Turn every aligned word that could be a link into an address, as
  // relocation does, so the walk follows links inside the section.
  for (size_t at = 0; at + 4 <= size; at += 4) {
    uint32_t v;
    std::memcpy(&v, &section[at], 4);
    if (v != 0 && v < size) {
      v = uint32_t(base + v);
      std::memcpy(&section[at], &v, 4);
    }
  }
  uint32_t first;
  std::memcpy(&first, section.data(), 4);
  uint64_t total = 0;
  vx::plugins::WalkPluginRecords(first, base, uint32_t(size), [](const vx::plugins::PluginRecord& r, void* c) {
    uint64_t& t = *static_cast<uint64_t*>(c);
    for (uint32_t i = 0; i < r.nameLength; ++i) t += uint8_t(r.name[i]);
    if (r.byteCount) t += r.bytes[0] + r.bytes[r.byteCount - 1];
  }, &total);
  return 0;
}
