// Start-up's reading of the application descriptor over damaged data sections.
// Input: a little-endian word with the descriptor's offset, then the data
// section. Words 0x40000000 + n stand for "data section + n" and words
// 0x50000000 + n for "code section + n", so the seeds can hold pointers; the
// code section is all ret instructions, so constructors run harmlessly.
#include <sys/mman.h>

#include <cstdint>
#include <cstring>

#include "base/memory/message_box_script.h"
#include "base/strings/string.h"
#include "runtime/loader/image_bounds.h"
#include "runtime/objects/class_table.h"
#include "runtime/startup/startup.h"
#include "runtime/startup/startup_settings.h"

namespace {
constexpr uint32_t kDataTag = 0x40000000, kCodeTag = 0x50000000, kCodeSize = 4096, kDataCapacity = 1 << 16;

vx::ScriptedAnswer Quietly(const char*, const char*, unsigned) { return vx::ScriptedAnswer::Continue; }

unsigned char* CodeSection() {
  static unsigned char* code = [] {
    void* p = mmap(nullptr, kCodeSize, PROT_READ | PROT_WRITE | PROT_EXEC, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    std::memset(p, 0xC3, kCodeSize);
    return static_cast<unsigned char*>(p);
  }();
  return code;
}
alignas(16) unsigned char gData[kDataCapacity];
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size) {
  if (size < 4 || size - 4 > kDataCapacity) return 0;
  vx::SetMessageBoxHook(Quietly);
  uint32_t descriptorOffset;
  std::memcpy(&descriptorOffset, input, 4);
  uint32_t length = static_cast<uint32_t>(size - 4);
  std::memset(gData, 0, sizeof gData);
  std::memcpy(gData, input + 4, length);
  unsigned char* code = CodeSection();
  for (uint32_t at = 0; at + 4 <= length; at += 4) {
    uint32_t w;
    std::memcpy(&w, gData + at, 4);
    uintptr_t p = 0;
    if (w - kDataTag < kDataCapacity) p = reinterpret_cast<uintptr_t>(gData) + (w - kDataTag);
    else if (w - kCodeTag < kCodeSize) p = reinterpret_cast<uintptr_t>(code) + (w - kCodeTag);
    else continue;
    uint32_t v = static_cast<uint32_t>(p);
    std::memcpy(gData + at, &v, 4);
  }
  vx::SetImageSections(code, kCodeSize, gData, length);
  const void* descriptor = gData + (descriptorOffset < length ? descriptorOffset : 0);
  RuntimeString* problem = nullptr;
  if (vx::BuildApplicationClasses(descriptor, &problem)) vx::BuildProjectItems(descriptor, &problem);
  vx::str::release(problem);
  vx::ResetProjectObjectTable(0);
  vx::ResetApplicationClassTable(0);
  vx::ResetApplicationSettings();
  vx::SetImageSections(nullptr, 0, nullptr, 0);
  vx::SetMessageBoxHook(nullptr);
  return 0;
}
