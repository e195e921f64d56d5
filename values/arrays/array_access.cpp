// Element access: the single-index routines of one-dimensional arrays and the
// multi-index protocol (start, add index, read or write) of the others.
// Every index is checked against its dimension's upper bound, including the
// indices that pass through a part of the array that does not exist yet.
#include <cstring>

#include "base/memory/assertion.h"
#include "base/strings/string.h"
#include "runtime/objects/objects.h"
#include "values/arrays/array_elements.h"
#include "values/arrays/arrays.h"

namespace vx {
namespace {

inline bool Outside(int32_t i, int32_t upper) { return i < 0 || i > upper; }

// The checks of every single-index routine: a nil array is reported (false:
// answer the default), anything but one dimension or an index outside the
// bound raises.
inline bool CheckDirect(ArrayDescriptor* array, int32_t i, int line) {
  if (ReportNilArray(array, line)) return false;
  // dimensionCount is tested first, so upperBounds[0] is read only for an array of one dimension.
  // An upper bound of -1 makes every index fall outside. The result is false for nil alone, since
  // RaiseOutOfBounds does not return.
  if (array->dimensionCount != 1 || Outside(i, array->upperBounds[0])) RaiseOutOfBounds();
  return true;
}

// Makes vector v hold index i for a single-index write: it grows to
// min(i + 16, upper + 1) elements. Raises when that cannot be described.
inline void GrowForDirectWrite(Vector* v, int32_t i, int32_t upper) {
  if (i < v->count) return;
  // With upper 99, a write at 0 grows an empty vector to 16 elements and one at 90 to 100, not
  // 106. The spare room saves a resize on each of the next writes. The sum is 64-bit because i +
  // 16 could overflow an int32_t near its maximum.
  int64_t want = int64_t(i) + 16;
  if (want > int64_t(upper) + 1) want = int64_t(upper) + 1;
  if (want > MaxVectorCount(v->elementSize) || !VectorResize(v, int32_t(want))) RaiseOutOfBounds();
}

// Makes v hold index i exactly (a multi-index write).
inline void GrowToHold(Vector* v, int32_t i) {
  if (i < v->count) return;
  if (CountFor(i) > MaxVectorCount(v->elementSize) || !VectorResize(v, i + 1)) RaiseOutOfBounds();
}

// Takes over the reference the caller has already added for word. The slot is overwritten before
// the old element is released, so code run by that release finds the new value, and slot is not
// touched afterwards. Storing the same object again leaves its count unchanged: up once, then down
// once.
inline void StoreOwned(Vector* v, int32_t i, uint32_t word, ElementKind kind) {
  uint32_t* slot = VectorData<uint32_t>(v) + i;
  uint32_t old = *slot;
  *slot = word;
  ReleaseElement(kind, old);
}

// Pointers are kept as 32-bit words, which round-trips only where a pointer fits 32 bits.
inline uint32_t Retained(RuntimeString* s) {
  str::retain(s);
  return uint32_t(reinterpret_cast<uintptr_t>(s));
}
inline uint32_t Retained(RuntimeObject* o) {
  if (o) RetainObject(o);
  return uint32_t(reinterpret_cast<uintptr_t>(o));
}

// Stores the bits of the float, not a rounded integer: 1.5 becomes 0x3FC00000. Precision beyond a
// float is lost here, so 0.1 reads back as about 0.100000001.
inline uint32_t FloatWord(double value) {
  float f = static_cast<float>(value);
  uint32_t w;
  std::memcpy(&w, &f, 4);
  return w;
}
inline double WordFloat(uint32_t w) {
  float f;
  std::memcpy(&f, &w, 4);
  return f;
}

// An index inside the bound may lie past the elements that exist, since storage grows as elements
// are written. The word is then 0, which serves as 0, 0.0 and nil alike. i must already be known
// not to be negative.
inline uint32_t WordAt(const Vector* v, int32_t i) { return i < v->count ? VectorData<uint32_t>(v)[i] : 0; }
inline double DoubleAt(const Vector* v, int32_t i) {
  // elementSize guards the 8-byte copy: a vector of 4-byte elements yields 0.0 instead of being
  // read past its end.
  if (i >= v->count || v->elementSize != 8) return 0.0;
  double d;
  std::memcpy(&d, VectorData<char>(v) + size_t(i) * 8, 8);
  return d;
}
inline void PutDouble(Vector* v, int32_t i, double value) {
  std::memcpy(VectorData<char>(v) + size_t(i) * 8, &value, 8);
}

// The caller receives a reference of its own, so the string outlives a later overwrite of its
// element.
RuntimeString* HandOutString(uint32_t w) {
  RuntimeString* s = reinterpret_cast<RuntimeString*>(w);
  str::retain(s);
  return s;
}
RuntimeObject* HandOutObject(uint32_t w) {
  RuntimeObject* o = reinterpret_cast<RuntimeObject*>(w);
  if (o) RetainObject(o);
  return o;
}

// ---- multi-index access ----

// The protocol must have applied all but the last index; a caller that
// breaks it is reported and gets the default, never a wild read.
inline bool AtLastDimension(ArrayDescriptor* array, int line) {
  if (ReportNilArray(array, line)) return false;
  // With three dimensions the level must be 2 here. A one-dimensional array never passes, as no
  // level is both at least 1 and equal to 0. The element access leaves the level alone.
  if (array->accessLevel < 1 || array->accessLevel != array->dimensionCount - 1) {
    ReportAssertion(4, "commonruntime", line);
    return false;
  }
  return true;
}

// The vector an element read at the last dimension comes from (nil: the
// default). Through a part that exists, i is checked (raising when outside the
// bound); past a missing part nothing is checked.
inline Vector* ReadTarget(ArrayDescriptor* array, int32_t i, int line) {
  if (!AtLastDimension(array, line) || !array->accessVector) return nullptr;
  if (Outside(i, array->upperBounds[array->accessLevel])) RaiseOutOfBounds();
  return array->accessVector;
}

inline Vector* WriteTarget(ArrayDescriptor* array, int32_t i, int line) {
  if (!AtLastDimension(array, line) || !array->accessVector) return nullptr;
  if (Outside(i, array->upperBounds[array->accessLevel])) RaiseOutOfBounds();
  return array->accessVector;
}

// An index applied past a missing part is not checked: the read yields the
// default whatever the remaining indices are.
void ApplyReadIndex(ArrayDescriptor* array, Vector* from, int32_t i, bool check) {
  if (check && Outside(i, array->upperBounds[array->accessLevel])) RaiseOutOfBounds();
  array->accessVector = from && i < from->count ? VectorData<Vector*>(from)[i] : nullptr;
  ++array->accessLevel;
}

void ApplyWriteIndex(ArrayDescriptor* array, Vector* from, int32_t i) {
  if (Outside(i, array->upperBounds[array->accessLevel])) RaiseOutOfBounds();
  GrowToHold(from, i);
  // The reference is taken after the growth, when the slot surely exists. Slots gained by growing
  // must read as null, or the test below would take leftover bits for a vector.
  Vector*& sub = VectorData<Vector*>(from)[i];
  if (!sub) sub = NewVector();
  array->accessVector = sub;
  ++array->accessLevel;
}

inline bool CanStart(ArrayDescriptor* array, int line) {
  if (ReportNilArray(array, line)) return false;
  if (array->dimensionCount < 2) {
    ReportAssertion(4, "commonruntime", line);
    return false;
  }
  return true;
}

inline bool CanAddIndex(ArrayDescriptor* array, int line) {
  if (ReportNilArray(array, line)) return false;
  // Two dimensions allow no added index, since the start already reaches level 1; three allow
  // exactly one, at level 1.
  if (array->accessLevel < 1 || array->accessLevel >= array->dimensionCount - 1) {
    ReportAssertion(4, "commonruntime", line);
    return false;
  }
  return true;
}

}  // namespace
}  // namespace vx

using namespace vx;

extern "C" {

// ---- single index ----

int32_t RuntimeDirectReadIntArray(ArrayDescriptor* array, int32_t i) {
  if (!CheckDirect(array, i, 840)) return 0;
  return int32_t(WordAt(array->vector, i));
}

double RuntimeDirectReadSingleArray(ArrayDescriptor* array, int32_t i) {
  if (!CheckDirect(array, i, 868)) return 0.0;
  return WordFloat(WordAt(array->vector, i));
}

double RuntimeDirectReadDoubleArray(ArrayDescriptor* array, int32_t i) {
  if (!CheckDirect(array, i, 919)) return 0.0;
  return DoubleAt(array->vector, i);
}

RuntimeString* RuntimeDirectReadStringArray(ArrayDescriptor* array, int32_t i) {
  if (!CheckDirect(array, i, 1060)) return nullptr;
  return HandOutString(WordAt(array->vector, i));
}

RuntimeObject* RuntimeDirectReadObjectArray(ArrayDescriptor* array, int32_t i) {
  if (!CheckDirect(array, i, 1110)) return nullptr;
  return HandOutObject(WordAt(array->vector, i));
}

void RuntimeDirectWriteIntArray(ArrayDescriptor* array, int32_t i, int32_t value) {
  if (!CheckDirect(array, i, 850)) return;
  GrowForDirectWrite(array->vector, i, array->upperBounds[0]);
  VectorData<int32_t>(array->vector)[i] = value;
}

void RuntimeDirectWriteSingleArray(ArrayDescriptor* array, int32_t i, double value) {
  if (!CheckDirect(array, i, 880)) return;
  GrowForDirectWrite(array->vector, i, array->upperBounds[0]);
  VectorData<uint32_t>(array->vector)[i] = FloatWord(value);
}

void RuntimeDirectWriteDoubleArray(ArrayDescriptor* array, int32_t i, double value) {
  if (!CheckDirect(array, i, 930)) return;
  // Must come before the growth: only an empty vector can change to 8-byte elements, and the
  // growth limit depends on elementSize.
  if (!UseDoubleElements(array->vector)) return;
  GrowForDirectWrite(array->vector, i, array->upperBounds[0]);
  PutDouble(array->vector, i, value);
}

void RuntimeDirectWriteStringArray(ArrayDescriptor* array, int32_t i, RuntimeString* value) {
  if (!CheckDirect(array, i, 1070)) return;
  GrowForDirectWrite(array->vector, i, array->upperBounds[0]);
  // The reference is added only after the growth, so a raise there leaves none behind.
  StoreOwned(array->vector, i, Retained(value), ElementKind::String);
}

void RuntimeDirectWriteObjectArray(ArrayDescriptor* array, int32_t i, RuntimeObject* value) {
  if (!CheckDirect(array, i, 1120)) return;
  GrowForDirectWrite(array->vector, i, array->upperBounds[0]);
  StoreOwned(array->vector, i, Retained(value), ElementKind::Object);
}

// ---- multi-index ----

void RuntimeArrayStartReadAccess(ArrayDescriptor* array, int32_t i) {
  if (!CanStart(array, 1200)) return;
  array->accessLevel = 0;
  ApplyReadIndex(array, array->vector, i, true);
}

void RuntimeArrayAddReadIndex(ArrayDescriptor* array, int32_t i) {
  if (!CanAddIndex(array, 1210)) return;
  ApplyReadIndex(array, array->accessVector, i, array->accessVector != nullptr);
}

void RuntimeArrayStartWriteAccess(ArrayDescriptor* array, int32_t i) {
  if (!CanStart(array, 1220)) return;
  array->accessLevel = 0;
  ApplyWriteIndex(array, array->vector, i);
}

void RuntimeArrayAddWriteIndex(ArrayDescriptor* array, int32_t i) {
  if (!CanAddIndex(array, 1230) || !array->accessVector) return;
  ApplyWriteIndex(array, array->accessVector, i);
}

int32_t RuntimeReadIntArray(ArrayDescriptor* array, int32_t i) {
  Vector* v = ReadTarget(array, i, 1300);
  return v ? int32_t(WordAt(v, i)) : 0;
}

double RuntimeReadSingleArray(ArrayDescriptor* array, int32_t i) {
  Vector* v = ReadTarget(array, i, 1310);
  return v ? WordFloat(WordAt(v, i)) : 0.0;
}

double RuntimeReadDoubleArray(ArrayDescriptor* array, int32_t i) {
  Vector* v = ReadTarget(array, i, 1320);
  return v ? DoubleAt(v, i) : 0.0;
}

RuntimeString* RuntimeReadStringArray(ArrayDescriptor* array, int32_t i) {
  Vector* v = ReadTarget(array, i, 1330);
  return v ? HandOutString(WordAt(v, i)) : nullptr;
}

RuntimeObject* RuntimeReadObjectArray(ArrayDescriptor* array, int32_t i) {
  Vector* v = ReadTarget(array, i, 1340);
  return v ? HandOutObject(WordAt(v, i)) : nullptr;
}

void RuntimeWriteIntArray(ArrayDescriptor* array, int32_t i, int32_t value) {
  Vector* v = WriteTarget(array, i, 1400);
  if (!v) return;
  // Grows to exactly i + 1 elements, without the spare room of a single-index write: index 7 in a
  // vector of 3 gives 8.
  GrowToHold(v, i);
  VectorData<int32_t>(v)[i] = value;
}

void RuntimeWriteSingleArray(ArrayDescriptor* array, int32_t i, double value) {
  Vector* v = WriteTarget(array, i, 1410);
  if (!v) return;
  GrowToHold(v, i);
  VectorData<uint32_t>(v)[i] = FloatWord(value);
}

void RuntimeWriteDoubleArray(ArrayDescriptor* array, int32_t i, double value) {
  Vector* v = WriteTarget(array, i, 1420);
  if (!v || !UseDoubleElements(v)) return;
  GrowToHold(v, i);
  PutDouble(v, i, value);
}

void RuntimeWriteStringArray(ArrayDescriptor* array, int32_t i, RuntimeString* value) {
  Vector* v = WriteTarget(array, i, 1430);
  if (!v) return;
  GrowToHold(v, i);
  StoreOwned(v, i, Retained(value), ElementKind::String);
}

void RuntimeWriteObjectArray(ArrayDescriptor* array, int32_t i, RuntimeObject* value) {
  Vector* v = WriteTarget(array, i, 1440);
  if (!v) return;
  GrowToHold(v, i);
  // A nil value is stored as the word 0, without a retain, and the old word still goes to
  // ReleaseElement.
  StoreOwned(v, i, Retained(value), ElementKind::Object);
}

}  // extern "C"
