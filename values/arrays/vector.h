// The runtime's growable vector of 4- or 8-byte elements. An index out of
// range is an internal-consistency failure reported through the assertion
// path (file "array"); the call then does nothing (a get answers 0).
#pragma once
#include <cstdint>
#include <cstring>

#include "values/arrays/array_layout.h"

namespace vx {

Vector* NewVector(int32_t elementSize = 4);
// Frees the elements' block and the record; nil is allowed.
void DisposeVector(Vector* v);

inline int32_t VectorCount(const Vector* v) { return v ? v->count : 0; }

// The largest element count a vector of that element size can have (its
// byte count fits in an int32_t).
inline int32_t MaxVectorCount(int32_t elementSize) { return INT32_MAX / elementSize; }

// Makes the vector n elements long; new elements are zero. False, with the
// vector unchanged, when n is negative or its byte count would overflow. A
// failed allocation ends the process (the runtime's out-of-memory rule).
bool VectorResize(Vector* v, int32_t n);
// Makes room for n elements without changing the count (same failures).
bool VectorReserve(Vector* v, int32_t n);

uint32_t VectorGet(const Vector* v, int32_t i);
void VectorSet(Vector* v, int32_t i, uint32_t value);
double VectorGetDouble(const Vector* v, int32_t i);
void VectorSetDouble(Vector* v, int32_t i, double value);

// 0 <= i <= count; later elements move up. False when the vector cannot grow.
bool VectorInsert(Vector* v, int32_t i, uint32_t value);
bool VectorInsertDouble(Vector* v, int32_t i, double value);
inline bool VectorAppend(Vector* v, uint32_t value) { return VectorInsert(v, VectorCount(v), value); }
// 0 <= i < count; later elements move down.
void VectorRemove(Vector* v, int32_t i);

// Element storage for the array layer's own fast paths (no checks).
template <typename T>
inline T* VectorData(const Vector* v) {
  return static_cast<T*>(v->block->data);
}

}  // namespace vx
