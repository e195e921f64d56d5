// The list operations of one-dimensional arrays: Append, Insert, Remove and
// Sort.
#include <cmath>
#include <cstring>
#include <utility>

#include "base/strings/string.h"
#include "runtime/objects/objects.h"
#include "values/arrays/array_elements.h"
#include "values/arrays/array_sort.h"
#include "values/arrays/arrays.h"
#include "values/text/string_functions.h"

namespace vx {
namespace {

// A nil array is reported (false); anything but one dimension raises.
inline bool CheckList(ArrayDescriptor* array, int line) {
  if (ReportNilArray(array, line)) return false;
  if (array->dimensionCount != 1) RaiseOutOfBounds();
  return true;
}

// Append: the new upper bound and a vector of exactly that many + 1 elements.
// Raises when the array cannot grow.
int32_t GrowForAppend(ArrayDescriptor* array) {
  int32_t upper = array->upperBounds[0] < -1 ? -1 : array->upperBounds[0];
  Vector* v = array->vector;
  if (int64_t(upper) + 2 > MaxVectorCount(v->elementSize) || !VectorResize(v, upper + 2)) RaiseOutOfBounds();
  array->upperBounds[0] = upper + 1;
  return upper + 1;
}

// Insert: checks i, makes the vector hold at least i + 1 elements (element
// i then moves up) and opens the gap. Raises when the array cannot grow.
void OpenForInsert(ArrayDescriptor* array, int32_t i) {
  int32_t upper = array->upperBounds[0];
  if (i < 0 || i > upper) RaiseOutOfBounds();
  Vector* v = array->vector;
  if (upper + int64_t(2) > MaxVectorCount(v->elementSize)) RaiseOutOfBounds();
  if (v->count < i + 1 && !VectorResize(v, i + 1)) RaiseOutOfBounds();
  bool grown = v->elementSize == 8 ? VectorInsertDouble(v, i, 0.0) : VectorInsert(v, i, 0);
  if (!grown) RaiseOutOfBounds();
  array->upperBounds[0] = upper + 1;
}

void Remove(ArrayDescriptor* array, int32_t i, ElementKind kind, int line) {
  if (!CheckList(array, line)) return;
  if (i < 0 || i > array->upperBounds[0]) RaiseOutOfBounds();
  Vector* v = array->vector;
  if (i < v->count) {
    if (kind != ElementKind::Word) ReleaseElement(kind, VectorData<uint32_t>(v)[i]);
    VectorRemove(v, i);
  }
  --array->upperBounds[0];
}

inline uint32_t FloatWord(double value) {
  float f = static_cast<float>(value);
  uint32_t w;
  std::memcpy(&w, &f, 4);
  return w;
}

template <typename T>
struct PlainOps {
  T* d;
  bool less(int32_t i, int32_t j) const { return d[i] < d[j]; }
  void swap(int32_t i, int32_t j) const { std::swap(d[i], d[j]); }
};

// The same partition as the generic one, on plain numbers: pointers and the
// pivot's value held in a register (found by argument-dependent lookup).
template <typename T>
__attribute__((noinline)) int32_t PartitionRange(PlainOps<T> ops, int32_t lo, int32_t hi) {
  T* d = ops.d;
  int32_t mid = lo + (hi - lo) / 2;
  if (d[mid] < d[lo]) std::swap(d[mid], d[lo]);
  if (d[hi] < d[mid]) {
    std::swap(d[hi], d[mid]);
    if (d[mid] < d[lo]) std::swap(d[mid], d[lo]);
  }
  std::swap(d[lo], d[mid]);
  const T pivot = d[lo];
  T* i = d + lo;
  T* j = d + hi + 1;
  for (;;) {
    while (*++i < pivot) {
    }
    while (pivot < *--j) {
    }
    if (i >= j) break;
    std::swap(*i, *j);
  }
  std::swap(d[lo], *j);
  return int32_t(j - d);
}

struct StringOps {
  RuntimeString** d;
  StringOrder order;
  bool less(int32_t i, int32_t j) const { return order(d[i], d[j]) < 0; }
  void swap(int32_t i, int32_t j) const { std::swap(d[i], d[j]); }
};

// Makes every element 0 .. upper bound present (missing ones take part as
// their defaults); false when there is nothing to sort.
bool PrepareSort(ArrayDescriptor* array, int line, bool doubles) {
  if (!CheckList(array, line)) return false;
  int32_t upper = array->upperBounds[0];
  if (upper < 1) return false;
  Vector* v = array->vector;
  if (doubles && !UseDoubleElements(v)) return false;
  if (v->count < upper + int64_t(1)) {
    if (upper + int64_t(1) > MaxVectorCount(v->elementSize) || !VectorResize(v, upper + 1)) RaiseOutOfBounds();
  }
  return true;
}

// Numbers are sorted ascending; values that are not numbers compare as
// neither less nor greater than anything, so they are gathered after every
// number first (in their own order) and the numbers sorted in front of them.
template <typename T>
void SortFloating(T* d, int32_t n) {
  int32_t numbers = 0;
  for (int32_t k = 0; k < n; ++k) {
    if (!std::isnan(d[k])) std::swap(d[numbers++], d[k]);
  }
  // The swaps above may have shuffled the NaNs; their payloads are kept.
  PlainOps<T> ops{d};
  if (numbers > 1) SortRange(ops, 0, numbers - 1);
}

// The language's string order: the locale comparison.
int32_t LocaleOrder(RuntimeString* a, RuntimeString* b) { return StringStrCompare(a, b, 1); }

}  // namespace

void SortStringArray(ArrayDescriptor* array, StringOrder order) {
  if (!PrepareSort(array, 1620, false)) return;
  StringOps ops{VectorData<RuntimeString*>(array->vector), order};
  SortRange(ops, 0, array->upperBounds[0]);
}

}  // namespace vx

using namespace vx;

extern "C" {

void RuntimeIntArrayAppend(ArrayDescriptor* array, int32_t value) {
  if (!CheckList(array, 1500)) return;
  int32_t i = GrowForAppend(array);
  VectorData<int32_t>(array->vector)[i] = value;
}

void RuntimeSingleArrayAppend(ArrayDescriptor* array, double value) {
  if (!CheckList(array, 1501)) return;
  int32_t i = GrowForAppend(array);
  VectorData<uint32_t>(array->vector)[i] = FloatWord(value);
}

void RuntimeDoubleArrayAppend(ArrayDescriptor* array, double value) {
  if (!CheckList(array, 1502) || !UseDoubleElements(array->vector)) return;
  int32_t i = GrowForAppend(array);
  VectorSetDouble(array->vector, i, value);
}

void RuntimeStringArrayAppend(ArrayDescriptor* array, RuntimeString* value) {
  if (!CheckList(array, 1503)) return;
  int32_t i = GrowForAppend(array);
  str::retain(value);
  VectorData<RuntimeString*>(array->vector)[i] = value;
}

void RuntimeObjectArrayAppend(ArrayDescriptor* array, RuntimeObject* value) {
  if (!CheckList(array, 1504)) return;
  int32_t i = GrowForAppend(array);
  if (value) RetainObject(value);
  VectorData<RuntimeObject*>(array->vector)[i] = value;
}

void RuntimeIntArrayInsert(ArrayDescriptor* array, int32_t i, int32_t value) {
  if (!CheckList(array, 1510)) return;
  OpenForInsert(array, i);
  VectorData<int32_t>(array->vector)[i] = value;
}

void RuntimeSingleArrayInsert(ArrayDescriptor* array, int32_t i, double value) {
  if (!CheckList(array, 1511)) return;
  OpenForInsert(array, i);
  VectorData<uint32_t>(array->vector)[i] = FloatWord(value);
}

void RuntimeDoubleArrayInsert(ArrayDescriptor* array, int32_t i, double value) {
  if (!CheckList(array, 1512) || !UseDoubleElements(array->vector)) return;
  OpenForInsert(array, i);
  VectorSetDouble(array->vector, i, value);
}

void RuntimeStringArrayInsert(ArrayDescriptor* array, int32_t i, RuntimeString* value) {
  if (!CheckList(array, 1513)) return;
  OpenForInsert(array, i);
  str::retain(value);
  VectorData<RuntimeString*>(array->vector)[i] = value;
}

void RuntimeObjectArrayInsert(ArrayDescriptor* array, int32_t i, RuntimeObject* value) {
  if (!CheckList(array, 1514)) return;
  OpenForInsert(array, i);
  if (value) RetainObject(value);
  VectorData<RuntimeObject*>(array->vector)[i] = value;
}

void RuntimeIntArrayRemove(ArrayDescriptor* array, int32_t i) { Remove(array, i, ElementKind::Word, 1520); }
void RuntimeStringArrayRemove(ArrayDescriptor* array, int32_t i) { Remove(array, i, ElementKind::String, 1521); }
void RuntimeObjectArrayRemove(ArrayDescriptor* array, int32_t i) { Remove(array, i, ElementKind::Object, 1522); }

void RuntimeIntArraySort(ArrayDescriptor* array) {
  if (!PrepareSort(array, 1600, false)) return;
  PlainOps<int32_t> ops{VectorData<int32_t>(array->vector)};
  SortRange(ops, 0, array->upperBounds[0]);
}

void RuntimeSingleArraySort(ArrayDescriptor* array) {
  if (!PrepareSort(array, 1605, false)) return;
  SortFloating(VectorData<float>(array->vector), array->upperBounds[0] + 1);
}

void RuntimeDoubleArraySort(ArrayDescriptor* array) {
  if (!PrepareSort(array, 1610, true)) return;
  SortFloating(VectorData<double>(array->vector), array->upperBounds[0] + 1);
}

void RuntimeStringArraySort(ArrayDescriptor* array) { SortStringArray(array, LocaleOrder); }

}  // extern "C"
