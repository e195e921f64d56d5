// Boolean arrays: one block holding the element count and a byte per element.
// An upper bound below -1 makes an empty array: the count is never negative,
// so the block always has room for its own count.
#include <cstring>

#include "base/memory/assertion.h"
#include "values/arrays/array_elements.h"
#include "values/arrays/arrays.h"

namespace vx {
namespace {

constexpr int32_t kMaxBooleanCount = INT32_MAX - kBooleanArrayHeader;

inline BooleanArrayData* Data(MemoryBlock* b) { return static_cast<BooleanArrayData*>(b->data); }

// The count of an array with that upper bound; raises when it cannot be held.
int32_t CountForUpper(int32_t upper) {
  if (upper < 0) return 0;
  if (upper >= kMaxBooleanCount) RaiseOutOfBounds();
  return upper + 1;
}

bool Nil(MemoryBlock* b, int line) {
  if (b && b->data) return false;
  ReportAssertion(4, "commonruntime", line);
  return true;
}

// Makes the block hold n elements (bytes from the old count on are false).
void Resize(MemoryBlock* b, int32_t n) {
  int32_t old = Data(b)->count;
  if (!ResizeBlock(b, kBooleanArrayHeader + n)) OutOfMemory();
  if (n > old) std::memset(Data(b)->elements + old, 0, size_t(n - old));
  Data(b)->count = n;
}

}  // namespace
}  // namespace vx

using namespace vx;

extern "C" {

MemoryBlock* RuntimeCreateFastBooleanArray(int32_t upper) {
  int32_t n = CountForUpper(upper);
  MemoryBlock* b = NewClearedBlock(kBooleanArrayHeader + n);
  Data(b)->count = n;
  return b;
}

void RuntimeDisposeFastBooleanArray(MemoryBlock* array) { DisposeBlock(array); }

int32_t RuntimeFastArrayUBound(MemoryBlock* array) {
  if (Nil(array, 1700)) return -1;
  return Data(array)->count - 1;
}

int32_t RuntimeFastReadBoolArray(MemoryBlock* array, int32_t i) {
  if (Nil(array, 1710)) return false;
  if (i < 0 || i >= Data(array)->count) RaiseOutOfBounds();
  return Data(array)->elements[i] != 0;
}

void RuntimeFastWriteBoolArray(MemoryBlock* array, int32_t i, int32_t value) {
  if (Nil(array, 1720)) return;
  if (i < 0 || i >= Data(array)->count) RaiseOutOfBounds();
  Data(array)->elements[i] = (value & 0xFF) != 0;
}

void RuntimeRedimFastBoolArray(MemoryBlock* array, int32_t upper) {
  if (Nil(array, 1730)) return;
  Resize(array, CountForUpper(upper));
}

void RuntimeFastBooleanArrayAppend(MemoryBlock* array, int32_t value) {
  if (Nil(array, 1740)) return;
  int32_t n = Data(array)->count;
  if (n >= kMaxBooleanCount) RaiseOutOfBounds();
  Resize(array, n + 1);
  Data(array)->elements[n] = (value & 0xFF) != 0;
}

void RuntimeFastBooleanArrayInsert(MemoryBlock* array, int32_t i, int32_t value) {
  if (Nil(array, 1750)) return;
  int32_t n = Data(array)->count;
  if (i < 0 || i > n || n >= kMaxBooleanCount) RaiseOutOfBounds();
  Resize(array, n + 1);
  uint8_t* e = Data(array)->elements;
  std::memmove(e + i + 1, e + i, size_t(n - i));
  e[i] = (value & 0xFF) != 0;
}

void RuntimeFastBooleanArrayRemove(MemoryBlock* array, int32_t i) {
  if (Nil(array, 1760)) return;
  int32_t n = Data(array)->count;
  if (i < 0 || i >= n) RaiseOutOfBounds();
  uint8_t* e = Data(array)->elements;
  std::memmove(e + i, e + i + 1, size_t(n - i - 1));
  Resize(array, n - 1);
}

}  // extern "C"
