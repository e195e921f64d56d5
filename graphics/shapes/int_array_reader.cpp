// The view of an Integer array through its descriptor: the first dimension's
// vector, the dimension count and the upper bounds.
#include "graphics/shapes/int_array_reader.h"

#include <cstddef>

#include "runtime/memory/memory.h"

namespace vx {

namespace {
// The array descriptor and its vector as the array layer lays them out; only
// the fields read here are named.
struct VectorView {
  MemoryBlock* block;
  int32_t count;
  int32_t capacity;
  int32_t elementSize;
};
struct ArrayDescriptorView {
  VectorView* vector;
  int32_t dimensionCount;
  int32_t upperBounds[20];
  int32_t accessLevel;
  VectorView* accessVector;
};
static_assert(sizeof(VectorView) == 16, "vector size");
static_assert(offsetof(ArrayDescriptorView, dimensionCount) == 4, "array: dimension count");
static_assert(offsetof(ArrayDescriptorView, upperBounds) == 8, "array: upper bounds");
static_assert(sizeof(ArrayDescriptorView) == 96, "array descriptor size");
}  // namespace

bool ViewIntArray(const void* array, IntArrayView* view) {
  *view = IntArrayView{nullptr, 0, -1};
  const ArrayDescriptorView* a = static_cast<const ArrayDescriptorView*>(array);
  if (a == nullptr || a->dimensionCount != 1) return false;
  view->upperBound = a->upperBounds[0] < -1 ? -1 : a->upperBounds[0];
  const VectorView* v = a->vector;
  if (v == nullptr || v->count <= 0 || v->block == nullptr || v->block->data == nullptr) return true;
  if (v->elementSize != 4) {
    view->upperBound = -1;
    return false;
  }
  int32_t held = v->count;
  // A block smaller than its count claims would be read past: trust the block.
  int32_t inBlock = v->block->size / 4;
  if (held > inBlock) held = inBlock;
  int32_t withinBound = view->upperBound + 1;
  view->stored = static_cast<const int32_t*>(v->block->data);
  view->storedCount = held < withinBound ? held : withinBound;
  return true;
}

}  // namespace vx
