// Name lookups in the entry-point table. The loader and plug-ins both go
// through one hashed index built on first use; names are unique without
// regard to case, so it answers what a scan of the slots in order would.
#include <cstdio>
#include <cstring>

#include "base/memory/assertion.h"
#include "base/memory/memory.h"
#include "base/platform/platform.h"
#include "base/strings/string.h"
#include "runtime/entry/entry_table.h"

namespace vx {

namespace {

constexpr uint32_t kBuckets = 1024;

struct Index {
  bool built = false;
  int16_t head[kBuckets];
  int16_t* next = nullptr;  // per slot: the next slot of the same bucket, -1 at the end
};
Index gIndex;

uint32_t FoldedHash(const char* name, uint32_t length) {
  uint32_t h = 2166136261u;
  for (uint32_t i = 0; i < length; ++i) {
    h = (h ^ str::kFoldTable[static_cast<unsigned char>(name[i])]) * 16777619u;
  }
  return h % kBuckets;
}

void BuildIndex() {
  static_assert(sizeof(int16_t) == 2, "slot numbers fit 16 bits");
  gIndex.next = static_cast<int16_t*>(MemAllocate(sizeof(int16_t) * size_t(kEntryCount), false));
  for (uint32_t b = 0; b < kBuckets; ++b) gIndex.head[b] = -1;
  // Inserted last slot first so each bucket lists its slots in table order.
  for (int32_t s = kEntryCount - 1; s >= 0; --s) {
    const char* name = kEntryTable[s].name;
    if (name == nullptr) continue;
    uint32_t b = FoldedHash(name, uint32_t(std::strlen(name)));
    gIndex.next[s] = gIndex.head[b];
    gIndex.head[b] = int16_t(s);
  }
  gIndex.built = true;
}

}  // namespace

int32_t FindEntrySlot(const char* name, uint32_t length) {
  if (!gIndex.built) BuildIndex();
  for (int32_t s = gIndex.head[FoldedHash(name, length)]; s >= 0; s = gIndex.next[s]) {
    const char* candidate = kEntryTable[s].name;
    if (std::strlen(candidate) == length && str::compareFolded(candidate, int32_t(length), name, int32_t(length)) == 0) {
      return s;
    }
  }
  return -1;
}

void* LookupRuntimeRoutine(const char* name) {
  if (name == nullptr) return nullptr;
  int32_t s = FindEntrySlot(name, uint32_t(std::strlen(name)));
  return s < 0 ? nullptr : kEntryTable[s].routine;
}

void ReportMissingRoutine(const char* name) {
  char text[400];
  std::snprintf(text, sizeof text, "The application called %s, which this runtime does not provide.",
                name ? name : "");
  ShowMessage(text);
  PlatformExitProcess(0);
}

}  // namespace vx
