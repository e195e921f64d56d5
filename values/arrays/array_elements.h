// What the array routines share: element kinds, releasing owned elements,
// the nil-array report and the raise of OutOfBoundsException.
#pragma once
#include <cstdint>

#include "values/arrays/vector.h"

namespace vx {

enum class ElementKind { Word, String, Object };  // Word: Integer, Single, Double

// Assertion (file "commonruntime") for a nil array; true when array is nil.
void ReportNilArrayAt(int line);
inline bool ReportNilArray(const ArrayDescriptor* array, int line) {
  if (array) return false;
  ReportNilArrayAt(line);
  return true;
}
[[noreturn]] void RaiseOutOfBounds();

// Releases the string or object a last-dimension word owns.
void ReleaseElement(ElementKind kind, uint32_t word);

// Frees v (a vector of the given dimension, 0 for the top) and everything
// below it, releasing owned elements at the last dimension.
void DisposeArrayLevel(Vector* v, int32_t level, int32_t dimensions, ElementKind kind);

// Cuts v to n elements (n >= 0), disposing of what is cut.
void CutVector(Vector* v, int32_t n, int32_t level, int32_t dimensions, ElementKind kind);

// A vector of a Double array holds 8-byte elements; an empty one can still
// be switched. False when it holds 4-byte elements already (a caller mixing
// element types), which is reported.
bool UseDoubleElements(Vector* v);

// The element count a vector needs for index i in a dimension whose upper
// bound is upper, as 64-bit arithmetic (no overflow).
inline int64_t CountFor(int32_t i) { return int64_t(i) + 1; }

}  // namespace vx
