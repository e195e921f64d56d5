// The records of the language's arrays that compiled code, plug-ins and other
// runtime layers (polygon points, database rows) share: the vector, the array
// descriptor and the Boolean array block. Every layout here is fixed.
#pragma once
#include <cstddef>
#include <cstdint>

#include "base/memory/memory.h"

// The runtime's growable array; beneath every language array and used by the
// runtime wherever it keeps a list. Elements live in `block->data`.
struct Vector {
  vx::MemoryBlock* block;
  int32_t count;        // elements in use
  int32_t capacity;     // elements the block holds
  int32_t elementSize;  // bytes: 4, or 8 for Double arrays
};
static_assert(sizeof(Vector) == 16, "vector size");
static_assert(offsetof(Vector, block) == 0, "vector: block");
static_assert(offsetof(Vector, count) == 4, "vector: count");
static_assert(offsetof(Vector, capacity) == 8, "vector: capacity");
static_assert(offsetof(Vector, elementSize) == 12, "vector: element size");

constexpr int32_t kMaxArrayDimensions = 20;

// One per array value. Storage is lazy: a vector may hold fewer elements than
// its dimension's upper bound + 1; missing elements read as the default. Above
// the last dimension a vector's elements are the Vector* of the next one (nil
// where nothing was written yet).
struct ArrayDescriptor {
  Vector* vector;
  int32_t dimensionCount;
  int32_t upperBounds[kMaxArrayDimensions];  // first dimension first
  int32_t accessLevel;   // indices applied so far in a multi-index access
  Vector* accessVector;  // the vector reached so far, nil past missing parts
};
static_assert(sizeof(ArrayDescriptor) == 96, "array descriptor size");
static_assert(offsetof(ArrayDescriptor, vector) == 0, "array descriptor: vector");
static_assert(offsetof(ArrayDescriptor, dimensionCount) == 4, "array descriptor: dimensions");
static_assert(offsetof(ArrayDescriptor, upperBounds) == 8, "array descriptor: upper bounds");
static_assert(offsetof(ArrayDescriptor, accessLevel) == 88, "array descriptor: access level");
static_assert(offsetof(ArrayDescriptor, accessVector) == 92, "array descriptor: access vector");

// A Boolean array is a vx::MemoryBlock whose data is this header followed by
// one byte (0 or 1) per element.
struct BooleanArrayData {
  int32_t count;  // upper bound + 1
  uint8_t elements[1];
};
static_assert(offsetof(BooleanArrayData, count) == 0, "Boolean array: count");
static_assert(offsetof(BooleanArrayData, elements) == 4, "Boolean array: elements");
constexpr int32_t kBooleanArrayHeader = 4;
