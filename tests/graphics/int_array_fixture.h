// A one-dimensional Integer array laid out as the array layer lays it out
// (descriptor, vector, memory block), with a declared upper bound and only the
// first elements stored: what the drawing routines are handed.
#pragma once
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "runtime/memory/memory.h"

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
  struct Vector {
    vx::MemoryBlock* block;
    int32_t count, capacity, elementSize;
  } vector_;
  struct Descriptor {
    Vector* vector;
    int32_t dimensionCount;
    int32_t upperBounds[20];
    int32_t accessLevel;
    Vector* accessVector;
  } descriptor_;
};

}  // namespace vxtest
