// Where the loaded image's code and data sections lie.
#include "runtime/loader/image_bounds.h"

namespace vx {

namespace {
SectionBounds gCode = {0, 0};
SectionBounds gData = {0, 0};
}  // namespace

void SetImageSections(const void* code, uint32_t codeSize, const void* data, uint32_t dataSize) {
  gCode = {reinterpret_cast<uintptr_t>(code), code ? codeSize : 0};
  gData = {reinterpret_cast<uintptr_t>(data), data ? dataSize : 0};
}

const SectionBounds& CodeSection() { return gCode; }
const SectionBounds& DataSection() { return gData; }

}  // namespace vx
