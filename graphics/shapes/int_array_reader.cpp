// The view of an Integer array through its descriptor: the first dimension's
// vector, the dimension count and the upper bounds (the shared array layout).
#include "graphics/shapes/int_array_reader.h"

#include "values/arrays/array_layout.h"

namespace vx {

bool ViewIntArray(const void* array, IntArrayView* view) {
  *view = IntArrayView{nullptr, 0, -1};
  const ArrayDescriptor* a = static_cast<const ArrayDescriptor*>(array);
  if (a == nullptr || a->dimensionCount != 1) return false;
  view->upperBound = a->upperBounds[0] < -1 ? -1 : a->upperBounds[0];
  const Vector* v = a->vector;
  if (v && v->elementSize != 4) {
    view->upperBound = -1;
    return false;
  }
  if (v == nullptr || v->count <= 0 || v->block == nullptr || v->block->data == nullptr) return true;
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
