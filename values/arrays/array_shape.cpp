// Array creation, dimensions, Redim and disposal.
#include <cstring>

#include "base/memory/assertion.h"
#include "base/strings/string.h"
#include "runtime/exceptions/exceptions.h"
#include "runtime/objects/objects.h"
#include "values/arrays/array_elements.h"
#include "values/arrays/arrays.h"

namespace vx {

void ReportNilArrayAt(int line) { ReportAssertion(4, "commonruntime", line); }

void RaiseOutOfBounds() { RaiseBuiltInException(BuiltInException::OutOfBounds); }

// Strings and objects give up one reference here; a Word needs nothing. The element arrives as its
// raw 32-bit word and is turned back into a pointer, so pointers must be 32 bits wide.
void ReleaseElement(ElementKind kind, uint32_t word) {
  if (kind == ElementKind::String) {
    str::release(reinterpret_cast<RuntimeString*>(word));
  } else if (kind == ElementKind::Object) {
    ReleaseObject(reinterpret_cast<RuntimeObject*>(word));
  }
}

namespace {
// Gives up what the slots from `from` to count - 1 own: above the last dimension a slot is a child
// vector, disposed with its whole subtree; in the last one it is an element. Slots and v->count
// stay as they were, so the caller must cut or free the vector afterwards, or the same pointers
// would be released twice.
void ReleaseFrom(Vector* v, int32_t from, int32_t level, int32_t dimensions, ElementKind kind) {
  if (level < dimensions - 1) {
    Vector** sub = VectorData<Vector*>(v);
    for (int32_t k = from; k < v->count; ++k) DisposeArrayLevel(sub[k], level + 1, dimensions, kind);
  } else if (kind == ElementKind::String || kind == ElementKind::Object) {
    uint32_t* words = VectorData<uint32_t>(v);
    for (int32_t k = from; k < v->count; ++k) ReleaseElement(kind, words[k]);
  }
}

// Visits every existing vector of dimension `target` below v (of dimension level).
template <typename F>
void ForEachVectorAt(Vector* v, int32_t level, int32_t target, F&& visit) {
  // A child vector may be missing; there is then nothing below it to visit.
  if (!v) return;
  if (level == target) {
    visit(v);
    return;
  }
  Vector** sub = VectorData<Vector*>(v);
  for (int32_t k = 0; k < v->count; ++k) ForEachVectorAt(sub[k], level + 1, target, visit);
}
}  // namespace

void DisposeArrayLevel(Vector* v, int32_t level, int32_t dimensions, ElementKind kind) {
  if (!v) return;
  // The children and references are found through the block's slots, so they go before the block.
  ReleaseFrom(v, 0, level, dimensions, kind);
  DisposeVector(v);
}

void CutVector(Vector* v, int32_t n, int32_t level, int32_t dimensions, ElementKind kind) {
  if (v->count <= n) return;
  // ReleaseFrom runs up to v->count, so the old count must still stand here.
  ReleaseFrom(v, n, level, dimensions, kind);
  v->count = n;
  // Give the memory back when most of it is no longer used.
  if (n < v->capacity / 2 && ResizeBlock(v->block, n * v->elementSize)) v->capacity = n;
}

bool UseDoubleElements(Vector* v) {
  if (v->elementSize == 8) return true;
  if (v->count == 0) {
    v->elementSize = 8;
    // Capacity counts elements, not bytes: room for 16 words would hold just 8 doubles. It
    // restarts at 0 together with the block.
    v->capacity = 0;
    return ResizeBlock(v->block, 0);
  }
  ReportAssertion(4, "array", 81);
  return false;
}

namespace {
void Redim(ArrayDescriptor* array, int32_t level, int32_t newUpper, ElementKind kind) {
  if (ReportNilArray(array, 230)) return;
  if (level < 0 || level >= array->dimensionCount) {
    ReportAssertion(4, "commonruntime", 231);
    return;
  }
  // A larger bound allocates nothing here; just the recorded bound changes.
  array->upperBounds[level] = newUpper;
  // The number of elements to keep: upper 4 keeps 5, a negative upper keeps none, and INT32_MAX
  // stays as it is because adding 1 would overflow.
  int32_t keep = newUpper < 0 ? 0 : newUpper + (newUpper < INT32_MAX ? 1 : 0);
  int32_t dimensions = array->dimensionCount;
  // In a two-dimensional array, level 1 with upper 2 cuts each existing row to 3 elements, while
  // level 0 shortens the list of rows and disposes those beyond it.
  ForEachVectorAt(array->vector, 0, level,
                  [&](Vector* v) { CutVector(v, keep, level, dimensions, kind); });
}

void Dispose(ArrayDescriptor* array, ElementKind kind) {
  if (!array) return;
  // An array with no dimensions yet is walked as one level, so its slots count as elements and not
  // as child vectors.
  DisposeArrayLevel(array->vector, 0, array->dimensionCount > 0 ? array->dimensionCount : 1, kind);
  SmallFree(array, sizeof(ArrayDescriptor));
}
}  // namespace

}  // namespace vx

using namespace vx;

extern "C" {

ArrayDescriptor* RuntimeCreateArray() {
  ArrayDescriptor* array = static_cast<ArrayDescriptor*>(SmallAllocate(sizeof(ArrayDescriptor), false));
  std::memset(array, 0, sizeof *array);
  // Starts with 4-byte elements; UseDoubleElements can switch the vector to 8 while it is still
  // empty.
  array->vector = NewVector();
  return array;
}

void RuntimeArrayCreateAddIndex(ArrayDescriptor* array, int32_t lower, int32_t upper) {
  if (ReportNilArray(array, 189)) return;
  // Dimensions are described before anything is stored: afterwards the
  // stored values would be taken for vectors of the new dimension.
  if (array->vector->count > 0) {
    ReportAssertion(4, "commonruntime", 190);
    return;
  }
  // Bounds are kept zero-based: 1 to 10 is stored as 9. The subtraction is done in 64 bits since
  // it can leave the 32-bit range.
  int64_t bound = int64_t(upper) - int64_t(lower);
  // Beyond 20 dimensions the descriptor has no room; a bound beyond the
  // 32-bit range cannot be indexed.
  if (array->dimensionCount >= kMaxArrayDimensions || bound > INT32_MAX || bound < INT32_MIN) {
    RaiseOutOfBounds();
  }
  array->upperBounds[array->dimensionCount++] = int32_t(bound);
}

int32_t RuntimeUBound(ArrayDescriptor* array) {
  if (ReportNilArray(array, 205)) return -1;
  return array->upperBounds[0];
}

void RuntimeRedimIntArrayLevel(ArrayDescriptor* array, int32_t level, int32_t newUpper) {
  Redim(array, level, newUpper, ElementKind::Word);
}
void RuntimeRedimStringArrayLevel(ArrayDescriptor* array, int32_t level, int32_t newUpper) {
  Redim(array, level, newUpper, ElementKind::String);
}
void RuntimeRedimObjectArrayLevel(ArrayDescriptor* array, int32_t level, int32_t newUpper) {
  Redim(array, level, newUpper, ElementKind::Object);
}

void RuntimeDisposeIntArray(ArrayDescriptor* array) { Dispose(array, ElementKind::Word); }
void RuntimeDisposeStringArray(ArrayDescriptor* array) { Dispose(array, ElementKind::String); }
void RuntimeDisposeObjectArray(ArrayDescriptor* array) { Dispose(array, ElementKind::Object); }

}  // extern "C"
