// An Integer array in the shared array layout (descriptor, vector, memory
// block) with a declared upper bound and exactly the given elements stored, as
// lazy storage leaves it: what the drawing routines are handed.
#pragma once
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "values/arrays/array_layout.h"

namespace vxtest {

class IntArrayFixture {
 public:
  // upperBound is the declared last index; `stored` the elements written so far.
  IntArrayFixture(int32_t upperBound, std::initializer_list<int32_t> stored, int32_t dimensions = 1,
                  int32_t elementSize = 4) {
    std::memset(&descriptor_, 0, sizeof descriptor_);
    descriptor_.vector = &vector_;
    descriptor_.dimensionCount = dimensions;
    descriptor_.upperBounds[0] = upperBound;
    vector_.block = vx::NewClearedBlock(int32_t(stored.size() ? stored.size() : 1) * 4);
    vector_.count = int32_t(stored.size());
    vector_.capacity = vector_.count;
    vector_.elementSize = elementSize;
    int32_t i = 0;
    for (int32_t v : stored) static_cast<int32_t*>(vector_.block->data)[i++] = v;
  }
  ~IntArrayFixture() { vx::DisposeBlock(vector_.block); }
  // A damaged vector that claims more elements than its block holds.
  void ClaimCount(int32_t count) { vector_.count = count; }
  void* array() { return &descriptor_; }

 private:
  Vector vector_;
  ArrayDescriptor descriptor_;
};

}  // namespace vxtest
