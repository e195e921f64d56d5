// Where the application image's code and data sections lie. The loader records
// them once the sections are in memory; start-up checks descriptor pointers
// against the data section, and the exception walk treats a return address as
// application code only inside the code section.
#pragma once
#include <cstdint>

namespace vx {

struct SectionBounds {
  uintptr_t begin;
  uint32_t size;
  // True when [p, p + n) lies inside the section.
  bool Contains(uintptr_t p, uint32_t n) const {
    return p >= begin && n <= size && p - begin <= size - n;
  }
  uintptr_t End() const { return begin + size; }
};

void SetImageSections(const void* code, uint32_t codeSize, const void* data, uint32_t dataSize);
const SectionBounds& CodeSection();
const SectionBounds& DataSection();

}  // namespace vx
