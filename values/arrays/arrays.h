// The language's arrays: the entry routines compiled code calls (creation and
// shape, single- and multi-index access, the list operations, sorting, the
// Boolean arrays) and what other runtime layers use of them. Layouts are in
// array_layout.h. Index errors raise OutOfBoundsException.
#pragma once
#include <cstdint>

#include "values/arrays/array_layout.h"

// Declares the C-linkage routines for two kinds of array: those behind an ArrayDescriptor and
// Boolean arrays, which are a bare MemoryBlock. A descriptor array is created, given its
// dimensions one call at a time, then used, and finally disposed of by the routine for its element
// kind. The list operations and sorts accept one-dimensional arrays only.
struct RuntimeString;
struct RuntimeObject;

namespace vx {

// Less-than of two strings for the string sort: negative, 0 or positive.
using StringOrder = int32_t (*)(RuntimeString* a, RuntimeString* b);
// Sorts elements 0 .. upper bound of a one-dimensional String array by the
// given order (the entry routine passes the locale order of compiled code).
void SortStringArray(ArrayDescriptor* array, StringOrder order);

}  // namespace vx

extern "C" {
// The result has no dimensions yet, so the list operations raise on it until one is added.
ArrayDescriptor* RuntimeCreateArray();
void RuntimeArrayCreateAddIndex(ArrayDescriptor* array, int32_t lower, int32_t upper);
int32_t RuntimeUBound(ArrayDescriptor* array);
// `level` counts from 0: on a two-dimensional array, level 1 cuts every existing row. The Int form
// releases no elements and goes by each vector's own element size.
void RuntimeRedimIntArrayLevel(ArrayDescriptor* array, int32_t level, int32_t newUpper);
void RuntimeRedimStringArrayLevel(ArrayDescriptor* array, int32_t level, int32_t newUpper);
void RuntimeRedimObjectArrayLevel(ArrayDescriptor* array, int32_t level, int32_t newUpper);
// The kind must match the contents: the Int form would leave the references of a String or Object
// array unreleased.
void RuntimeDisposeIntArray(ArrayDescriptor* array);
void RuntimeDisposeStringArray(ArrayDescriptor* array);
void RuntimeDisposeObjectArray(ArrayDescriptor* array);

int32_t RuntimeDirectReadIntArray(ArrayDescriptor* array, int32_t i);
double RuntimeDirectReadSingleArray(ArrayDescriptor* array, int32_t i);
double RuntimeDirectReadDoubleArray(ArrayDescriptor* array, int32_t i);
RuntimeString* RuntimeDirectReadStringArray(ArrayDescriptor* array, int32_t i);
RuntimeObject* RuntimeDirectReadObjectArray(ArrayDescriptor* array, int32_t i);
void RuntimeDirectWriteIntArray(ArrayDescriptor* array, int32_t i, int32_t value);
void RuntimeDirectWriteSingleArray(ArrayDescriptor* array, int32_t i, double value);
void RuntimeDirectWriteDoubleArray(ArrayDescriptor* array, int32_t i, double value);
void RuntimeDirectWriteStringArray(ArrayDescriptor* array, int32_t i, RuntimeString* value);
void RuntimeDirectWriteObjectArray(ArrayDescriptor* array, int32_t i, RuntimeObject* value);

// The progress of a multi-index access is kept in the descriptor itself (accessLevel,
// accessVector), so an array has room for one at a time.
void RuntimeArrayStartReadAccess(ArrayDescriptor* array, int32_t i);
void RuntimeArrayAddReadIndex(ArrayDescriptor* array, int32_t i);
void RuntimeArrayStartWriteAccess(ArrayDescriptor* array, int32_t i);
void RuntimeArrayAddWriteIndex(ArrayDescriptor* array, int32_t i);
int32_t RuntimeReadIntArray(ArrayDescriptor* array, int32_t i);
double RuntimeReadSingleArray(ArrayDescriptor* array, int32_t i);
double RuntimeReadDoubleArray(ArrayDescriptor* array, int32_t i);
RuntimeString* RuntimeReadStringArray(ArrayDescriptor* array, int32_t i);
RuntimeObject* RuntimeReadObjectArray(ArrayDescriptor* array, int32_t i);
void RuntimeWriteIntArray(ArrayDescriptor* array, int32_t i, int32_t value);
void RuntimeWriteSingleArray(ArrayDescriptor* array, int32_t i, double value);
void RuntimeWriteDoubleArray(ArrayDescriptor* array, int32_t i, double value);
void RuntimeWriteStringArray(ArrayDescriptor* array, int32_t i, RuntimeString* value);
void RuntimeWriteObjectArray(ArrayDescriptor* array, int32_t i, RuntimeObject* value);

// Missing elements are filled in first: with upper bound 4 and two stored elements, the vector
// grows to 6 and the value lands at index 5.
void RuntimeIntArrayAppend(ArrayDescriptor* array, int32_t value);
void RuntimeSingleArrayAppend(ArrayDescriptor* array, double value);
// If the vector already holds four-byte elements, this is reported and nothing is appended.
void RuntimeDoubleArrayAppend(ArrayDescriptor* array, double value);
// The array retains the string it stores; disposal or Remove releases it.
void RuntimeStringArrayAppend(ArrayDescriptor* array, RuntimeString* value);
void RuntimeObjectArrayAppend(ArrayDescriptor* array, RuntimeObject* value);
// i must lie within 0 .. upper bound, so inserting one past the end, or into an empty array,
// raises.
void RuntimeIntArrayInsert(ArrayDescriptor* array, int32_t i, int32_t value);
void RuntimeSingleArrayInsert(ArrayDescriptor* array, int32_t i, double value);
void RuntimeDoubleArrayInsert(ArrayDescriptor* array, int32_t i, double value);
void RuntimeStringArrayInsert(ArrayDescriptor* array, int32_t i, RuntimeString* value);
void RuntimeObjectArrayInsert(ArrayDescriptor* array, int32_t i, RuntimeObject* value);
// The bound drops by one even when element i was never stored.
void RuntimeIntArrayRemove(ArrayDescriptor* array, int32_t i);
void RuntimeStringArrayRemove(ArrayDescriptor* array, int32_t i);
void RuntimeObjectArrayRemove(ArrayDescriptor* array, int32_t i);
// Unstored elements take part as zeros: 5, -1 with upper bound 3 becomes -1, 0, 0, 5.
void RuntimeIntArraySort(ArrayDescriptor* array);
// NaNs end up after all numbers.
void RuntimeSingleArraySort(ArrayDescriptor* array);
void RuntimeDoubleArraySort(ArrayDescriptor* array);
void RuntimeStringArraySort(ArrayDescriptor* array);

// Upper bound 4 gives a count of 5 in a 9-byte block; a negative bound gives an empty array.
vx::MemoryBlock* RuntimeCreateFastBooleanArray(int32_t upper);
void RuntimeDisposeFastBooleanArray(vx::MemoryBlock* array);
int32_t RuntimeFastArrayUBound(vx::MemoryBlock* array);
int32_t RuntimeFastReadBoolArray(vx::MemoryBlock* array, int32_t i);
// Only the low byte of value counts: 2 stores 1, but 256 stores 0.
void RuntimeFastWriteBoolArray(vx::MemoryBlock* array, int32_t i, int32_t value);
// Storage follows the bound at once here, and added elements are false.
void RuntimeRedimFastBoolArray(vx::MemoryBlock* array, int32_t upper);
void RuntimeFastBooleanArrayAppend(vx::MemoryBlock* array, int32_t value);
// Unlike the descriptor arrays, i may equal the count, which appends.
void RuntimeFastBooleanArrayInsert(vx::MemoryBlock* array, int32_t i, int32_t value);
void RuntimeFastBooleanArrayRemove(vx::MemoryBlock* array, int32_t i);
}
