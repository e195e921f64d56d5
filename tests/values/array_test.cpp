// The language's arrays: lazy storage and defaults, bounds on every index,
// the list operations per kind, Redim, disposal, the sort and Boolean arrays.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "guarded_call.h"
#include "base/strings/string.h"
#include "runtime/objects/class_records.h"
#include "runtime/objects/objects.h"
#include "tests/runtime/box_capture.h"
#include "values/arrays/array_sort.h"
#include "values/arrays/arrays.h"
#include "values/arrays/vector.h"
#include "values/text/string_functions.h"

using namespace vx;
using namespace valstest;

namespace {

// Outcome::Raised compares this with the exception's class name byte for byte.
constexpr const char* kOOB = "OutOfBoundsException";

class ArrayTest : public ::testing::Test {
 protected:
  // As a fixture member this is constructed before each test body and destroyed after it, so the
  // handler frame is registered whenever Call is used.
  GuardedCalls calls;
  // Takes one inclusive upper bound per dimension, first dimension first: {10} has eleven elements
  // and {-1} has none. The caller disposes the array with the routine for its element kind, so
  // that references are released.
  ArrayDescriptor* Make(std::initializer_list<int32_t> uppers) {
    ArrayDescriptor* a = RuntimeCreateArray();
    for (int32_t u : uppers) RuntimeArrayCreateAddIndex(a, 0, u);
    return a;
  }
};

std::string Text(RuntimeString* s) { return std::string(str::text(s), size_t(str::length(s))); }

// Case folded, then bytes: a stand-in for the locale order.
int32_t ByteOrder(RuntimeString* a, RuntimeString* b) {
  // Only strings that are equal when folded reach strcmp, which puts "Apple" before "apple"
  // because 'A' is the smaller byte. Different strings therefore never tie, and a sort has just
  // one correct result.
  int folded = str::compareFolded(a, b);
  return folded ? folded : std::strcmp(str::text(a), str::text(b));
}

TEST_F(ArrayTest, UnwrittenElementInsideTheBoundReadsAsTheDefault) {
  ArrayDescriptor* ints = Make({10});
  EXPECT_EQ(RuntimeDirectReadIntArray(ints, 10), 0);
  RuntimeDirectWriteIntArray(ints, 2, 7);
  EXPECT_EQ(ints->vector->count, 11);  // min(2 + 16, 11)
  EXPECT_EQ(RuntimeDirectReadIntArray(ints, 2), 7);
  EXPECT_EQ(RuntimeDirectReadIntArray(ints, 3), 0);
  RuntimeDisposeIntArray(ints);

  ArrayDescriptor* big = Make({1000});
  RuntimeDirectWriteIntArray(big, 5, 1);
  EXPECT_EQ(big->vector->count, 21);  // grows by up to 16 past the index
  // Index 999 is inside the bound but far past the 21 stored elements, so the read must supply the
  // default without touching storage.
  EXPECT_EQ(RuntimeDirectReadIntArray(big, 999), 0);
  RuntimeDisposeIntArray(big);

  ArrayDescriptor* strings = Make({3});
  EXPECT_EQ(RuntimeDirectReadStringArray(strings, 3), nullptr);
  ArrayDescriptor* doubles = Make({3});
  EXPECT_EQ(RuntimeDirectReadDoubleArray(doubles, 3), 0.0);
  // Nothing has been stored in this array, so reading it as Single after reading it as Double is
  // harmless: both give the default.
  EXPECT_EQ(RuntimeDirectReadSingleArray(doubles, 3), 0.0);
  EXPECT_EQ(RuntimeDirectReadObjectArray(strings, 3), nullptr);
  RuntimeDisposeStringArray(strings);
  RuntimeDisposeIntArray(doubles);
}

TEST_F(ArrayTest, EverySingleIndexRoutineChecksTheBound) {
  struct Case {
    const char* name;
    // Lambdas without captures convert to this plain function pointer, which lets routines with
    // different signatures share one table.
    Outcome (*call)(ArrayDescriptor*, int32_t);
  };
  const Case cases[] = {
      {"ReadInt", [](ArrayDescriptor* x, int32_t i) { return Call(RuntimeDirectReadIntArray, x, i); }},
      {"ReadSingle", [](ArrayDescriptor* x, int32_t i) { return CallFp(RuntimeDirectReadSingleArray, x, i); }},
      {"ReadDouble", [](ArrayDescriptor* x, int32_t i) { return CallFp(RuntimeDirectReadDoubleArray, x, i); }},
      {"ReadString", [](ArrayDescriptor* x, int32_t i) { return Call(RuntimeDirectReadStringArray, x, i); }},
      {"ReadObject", [](ArrayDescriptor* x, int32_t i) { return Call(RuntimeDirectReadObjectArray, x, i); }},
      {"WriteInt", [](ArrayDescriptor* x, int32_t i) { return Call(RuntimeDirectWriteIntArray, x, i, 1); }},
      {"WriteSingle", [](ArrayDescriptor* x, int32_t i) { return CallWithDouble(RuntimeDirectWriteSingleArray, x, i, 1.0); }},
      {"WriteDouble", [](ArrayDescriptor* x, int32_t i) { return CallWithDouble(RuntimeDirectWriteDoubleArray, x, i, 1.0); }},
      {"WriteString", [](ArrayDescriptor* x, int32_t i) { return Call(RuntimeDirectWriteStringArray, x, i, (RuntimeString*)nullptr); }},
      {"WriteObject", [](ArrayDescriptor* x, int32_t i) { return Call(RuntimeDirectWriteObjectArray, x, i, (RuntimeObject*)nullptr); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ArrayDescriptor* a = Make({10});  // one per kind: the writes store nil or numbers
    // With upper bound 10, 11 is the first index past the end and 10 the last valid one. INT32_MIN
    // covers the far negative end, where index arithmetic could wrap.
    EXPECT_TRUE(c.call(a, 11).Raised(kOOB));
    EXPECT_TRUE(c.call(a, -1).Raised(kOOB));
    EXPECT_TRUE(c.call(a, INT32_MIN).Raised(kOOB));
    EXPECT_FALSE(c.call(a, 10).Raised(kOOB));
    RuntimeDisposeIntArray(a);
  }
  ArrayDescriptor* two = Make({3, 3});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Index 0 would be valid in either dimension, so what is refused here is the number of
    // indices, not the value.
    EXPECT_TRUE(c.call(two, 0).Raised(kOOB)) << "a single index on two dimensions";
  }
  RuntimeDisposeIntArray(two);
}

TEST_F(ArrayTest, NilArrayIsReportedAndReadsTheDefault) {
  // A nil array is reported through a message box and raises nothing, so the calls are made
  // without a guard. The boxes are checked in call order.
  vxtest::BoxCapture boxes;
  EXPECT_EQ(RuntimeDirectReadSingleArray(nullptr, 0), 0.0);
  EXPECT_EQ(RuntimeDirectReadStringArray(nullptr, 0), nullptr);
  RuntimeArrayCreateAddIndex(nullptr, 0, 3);
  ASSERT_EQ(boxes.boxes().size(), 3u);
  EXPECT_NE(boxes.boxes()[0].text.find("commonruntime : 868"), std::string::npos);
  EXPECT_NE(boxes.boxes()[1].text.find("commonruntime : 1060"), std::string::npos);
  EXPECT_NE(boxes.boxes()[2].text.find("commonruntime : 189"), std::string::npos);
}

TEST_F(ArrayTest, MoreThanTwentyDimensionsAndOverflowingBoundsAreRefused) {
  ArrayDescriptor* a = RuntimeCreateArray();
  // Twenty dimensions are accepted one by one. The next one must raise and leave the count at 20.
  for (int d = 0; d < 20; ++d) EXPECT_FALSE(Call(RuntimeArrayCreateAddIndex, a, 0, 1).Raised(kOOB));
  EXPECT_TRUE(Call(RuntimeArrayCreateAddIndex, a, 0, 1).Raised(kOOB));
  EXPECT_EQ(a->dimensionCount, 20);
  RuntimeDisposeIntArray(a);

  ArrayDescriptor* b = RuntimeCreateArray();
  // INT32_MAX is accepted when the second argument is 0, as other tests here rely on. With -1 it
  // must raise before any dimension is added.
  EXPECT_TRUE(Call(RuntimeArrayCreateAddIndex, b, -1, INT32_MAX).Raised(kOOB));
  EXPECT_EQ(b->dimensionCount, 0);
  RuntimeDisposeIntArray(b);

  vxtest::BoxCapture boxes;
  ArrayDescriptor* used = Make({3});
  // This first write creates storage, after which the shape is fixed. The late dimension is
  // reported in a box and not raised, so the plain call below returns normally.
  RuntimeDirectWriteIntArray(used, 0, 12345);
  RuntimeArrayCreateAddIndex(used, 0, 3);  // too late: refused and reported
  EXPECT_EQ(used->dimensionCount, 1);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_NE(boxes.boxes()[0].text.find("commonruntime : 190"), std::string::npos);
  RuntimeDisposeIntArray(used);
}

TEST_F(ArrayTest, AWriteWhoseStorageCannotBeDescribedRaisesInsteadOfAShortBlock) {
  // Indices the bound allows but whose byte count overflows 32 bits.
  ArrayDescriptor* d = Make({INT32_MAX});
  // 300000000 elements of 8 bytes need 2400000000 bytes, more than the signed 32-bit maximum of
  // 2147483647.
  EXPECT_TRUE(CallWithDouble(RuntimeDirectWriteDoubleArray, d, 300000000, 1.0).Raised(kOOB));
  EXPECT_TRUE(CallWithDouble(RuntimeDirectWriteDoubleArray, d, INT32_MAX, 1.0).Raised(kOOB));
  // A refused write must leave the vector as it was. The count stays 0, and an index inside the
  // bound still reads as the default.
  EXPECT_EQ(d->vector->count, 0);
  EXPECT_EQ(RuntimeDirectReadDoubleArray(d, INT32_MAX), 0.0);
  RuntimeDisposeIntArray(d);

  ArrayDescriptor* i = Make({INT32_MAX});
  // The sums of the growth rule overflow here as well: both index + 16 and bound + 1 pass
  // INT32_MAX.
  EXPECT_TRUE(Call(RuntimeDirectWriteIntArray, i, INT32_MAX - 3, 1).Raised(kOOB));
  EXPECT_EQ(i->vector->count, 0);
  RuntimeDisposeIntArray(i);

  ArrayDescriptor* m = Make({3, INT32_MAX});
  // Index 1 is valid, so the walk starts normally, and it is the final write that has to refuse
  // the storage.
  RuntimeArrayStartWriteAccess(m, 1);
  EXPECT_TRUE(Call(RuntimeWriteIntArray, m, INT32_MAX, 1).Raised(kOOB));
  RuntimeDisposeIntArray(m);
}

// The first index is always checked; past a part of the array that does not
// exist yet the read checks nothing more and yields the default, reading no
// memory. Through parts that exist every index is checked.
TEST_F(ArrayTest, MultiIndexReadsThroughMissingPartsCheckNoMoreAndGiveTheDefault) {
  ArrayDescriptor* a = Make({2, 3, 4});
  // Nothing written: the path is missing from the first index on.
  RuntimeArrayStartReadAccess(a, 1);
  EXPECT_FALSE(Call(RuntimeArrayAddReadIndex, a, 4).Raised(kOOB));
  EXPECT_FALSE(Call(RuntimeReadIntArray, a, 5).Raised(kOOB));
  RuntimeArrayStartReadAccess(a, 1);
  RuntimeArrayAddReadIndex(a, INT32_MIN);
  EXPECT_EQ(RuntimeReadIntArray(a, INT32_MAX), 0);
  RuntimeArrayStartReadAccess(a, 1);
  RuntimeArrayAddReadIndex(a, 3);
  EXPECT_FALSE(Call(RuntimeReadIntArray, a, -1).Raised(kOOB));
  RuntimeArrayStartReadAccess(a, 0);
  RuntimeArrayAddReadIndex(a, 9);
  EXPECT_EQ(RuntimeReadStringArray(a, 9), nullptr);
  RuntimeArrayStartReadAccess(a, 0);
  RuntimeArrayAddReadIndex(a, 9);
  EXPECT_EQ(RuntimeReadDoubleArray(a, -9), 0.0);
  RuntimeArrayStartReadAccess(a, 1);
  RuntimeArrayAddReadIndex(a, 3);
  EXPECT_EQ(RuntimeReadIntArray(a, 4), 0);
  EXPECT_TRUE(Call(RuntimeArrayStartReadAccess, a, 3).Raised(kOOB));
  EXPECT_TRUE(Call(RuntimeArrayStartWriteAccess, a, -1).Raised(kOOB));

  RuntimeArrayStartWriteAccess(a, 2);
  RuntimeArrayAddWriteIndex(a, 1);
  RuntimeWriteIntArray(a, 4, 99);
  EXPECT_EQ(a->vector->count, 3);  // exactly the index + 1
  RuntimeArrayStartReadAccess(a, 2);
  RuntimeArrayAddReadIndex(a, 1);
  EXPECT_EQ(RuntimeReadIntArray(a, 4), 99);
  RuntimeArrayStartReadAccess(a, 2);
  RuntimeArrayAddReadIndex(a, 0);  // the vector exists, this element does not
  EXPECT_EQ(RuntimeReadIntArray(a, 4), 0);
  RuntimeArrayStartReadAccess(a, 2);
  RuntimeArrayAddReadIndex(a, 1);
  EXPECT_TRUE(Call(RuntimeReadIntArray, a, 5).Raised(kOOB));
  RuntimeArrayStartReadAccess(a, 2);
  EXPECT_TRUE(Call(RuntimeArrayAddReadIndex, a, 4).Raised(kOOB));  // the top part exists
  // Row 0 of plane 2 is missing (only row 1 was written): no check after it.
  RuntimeArrayStartReadAccess(a, 2);
  RuntimeArrayAddReadIndex(a, 0);
  EXPECT_FALSE(Call(RuntimeReadIntArray, a, 5).Raised(kOOB));
  RuntimeDisposeIntArray(a);
}

TEST_F(ArrayTest, MultiIndexElementsOfEveryKind) {
  ArrayDescriptor* d = Make({1, 1});
  RuntimeArrayStartWriteAccess(d, 1);
  RuntimeWriteDoubleArray(d, 1, 2.5);
  RuntimeArrayStartWriteAccess(d, 0);
  // Each row has a vector of its own, so row 0 can hold 4-byte elements while row 1 holds 8-byte
  // ones.
  RuntimeWriteSingleArray(d, 0, 0.1);  // another row: 4-byte elements
  RuntimeArrayStartReadAccess(d, 1);
  EXPECT_EQ(RuntimeReadDoubleArray(d, 1), 2.5);
  RuntimeArrayStartReadAccess(d, 0);
  // The value was narrowed to float when stored, so it equals 0.1f widened again and not the
  // double 0.1.
  EXPECT_EQ(RuntimeReadSingleArray(d, 0), double(0.1f));
  RuntimeDisposeIntArray(d);

  ArrayDescriptor* s = Make({1, 1});
  RuntimeString* x = str::makeC("x");
  RuntimeArrayStartWriteAccess(s, 1);
  RuntimeWriteStringArray(s, 1, x);
  // One reference belongs to the test and one to the element. Reading adds a third, which the
  // reader must release; disposal then gives up the element's own.
  EXPECT_EQ(x->refCount, 2u);
  RuntimeArrayStartReadAccess(s, 1);
  RuntimeString* got = RuntimeReadStringArray(s, 1);
  EXPECT_EQ(got, x);
  EXPECT_EQ(x->refCount, 3u);
  str::release(got);
  RuntimeDisposeStringArray(s);
  EXPECT_EQ(x->refCount, 1u);
  str::release(x);
}

TEST_F(ArrayTest, StringElementsOwnOneReference) {
  ArrayDescriptor* a = Make({4});
  RuntimeString* one = str::makeC("one");
  RuntimeString* two = str::makeC("two");
  RuntimeDirectWriteStringArray(a, 1, one);
  RuntimeDirectWriteStringArray(a, 1, two);  // releases one
  EXPECT_EQ(one->refCount, 1u);
  EXPECT_EQ(two->refCount, 2u);
  // Storing the string the element already holds must leave its count unchanged: the reference
  // gained and the one released cancel out.
  RuntimeDirectWriteStringArray(a, 1, two);  // the same string again
  EXPECT_EQ(two->refCount, 2u);
  RuntimeString* read = RuntimeDirectReadStringArray(a, 1);
  EXPECT_EQ(Text(read), "two");
  str::release(read);
  // Removal gives up the element's reference and lowers the upper bound from 4 to 3.
  RuntimeStringArrayRemove(a, 1);
  EXPECT_EQ(two->refCount, 1u);
  EXPECT_EQ(RuntimeUBound(a), 3);
  RuntimeStringArrayAppend(a, one);
  RuntimeStringArrayInsert(a, 0, one);
  // The test's own reference plus the appended and the inserted element make three. Disposal
  // releases the two elements.
  EXPECT_EQ(one->refCount, 3u);
  RuntimeDisposeStringArray(a);
  EXPECT_EQ(one->refCount, 1u);
  str::release(one);
  str::release(two);
}

TEST_F(ArrayTest, ObjectElementsOwnOneReference) {
  ClassRecord* cls = NewClassRecord("ArrayElement");
  RuntimeObject* o = CreateInstance(cls);
  ArrayDescriptor* a = Make({2});
  RuntimeDirectWriteObjectArray(a, 0, o);
  RuntimeObjectArrayAppend(a, o);
  RuntimeObjectArrayInsert(a, 1, o);
  // One reference is the test's and three belong to elements 0, 1 and 4: the append landed at
  // index 3 and the insert at 1 moved it up.
  EXPECT_EQ(o->refCount, 4u);
  RuntimeObject* r = RuntimeDirectReadObjectArray(a, 0);
  EXPECT_EQ(r, o);
  RuntimeUnlockObject(r);
  RuntimeObjectArrayRemove(a, 0);
  EXPECT_EQ(o->refCount, 3u);
  // After the removal the object sits at indices 0 and 3. Upper bound 0 keeps only the first of
  // them, so the count falls from 3 to 2.
  RuntimeRedimObjectArrayLevel(a, 0, 0);
  EXPECT_EQ(o->refCount, 2u);
  RuntimeDisposeObjectArray(a);
  EXPECT_EQ(o->refCount, 1u);
  ReleaseObject(o);
}

TEST_F(ArrayTest, AppendInsertAndRemoveMoveTheUpperBound) {
  ArrayDescriptor* a = Make({-1});
  RuntimeIntArrayAppend(a, 5);
  EXPECT_EQ(RuntimeUBound(a), 0);
  EXPECT_EQ(RuntimeDirectReadIntArray(a, 0), 5);
  RuntimeIntArrayRemove(a, 0);
  EXPECT_EQ(RuntimeUBound(a), -1);
  // With upper bound -1 no index is valid, so even 0 must raise.
  EXPECT_TRUE(Call(RuntimeIntArrayRemove, a, 0).Raised(kOOB));
  RuntimeDisposeIntArray(a);

  ArrayDescriptor* b = Make({9});  // nothing stored yet
  RuntimeIntArrayInsert(b, 4, 44);
  EXPECT_EQ(RuntimeUBound(b), 10);
  EXPECT_EQ(RuntimeDirectReadIntArray(b, 4), 44);
  // The old element 4 moved up to 5. It was never stored, so it must read as 0 and not as whatever
  // lay in the new storage.
  EXPECT_EQ(RuntimeDirectReadIntArray(b, 5), 0);
  RuntimeIntArrayRemove(b, 9);  // beyond what is stored: only the bound moves
  EXPECT_EQ(RuntimeUBound(b), 9);
  EXPECT_EQ(RuntimeDirectReadIntArray(b, 4), 44);
  // Append writes at the upper bound plus one, here index 10, and not at the end of the stored
  // part.
  RuntimeIntArrayAppend(b, 7);
  EXPECT_EQ(RuntimeDirectReadIntArray(b, 10), 7);
  RuntimeDisposeIntArray(b);

  ArrayDescriptor* d = Make({-1});
  RuntimeDoubleArrayAppend(d, 1.5);
  RuntimeDoubleArrayInsert(d, 0, -2.25);
  // The 8-byte element size has to be in place before values are moved, or the insert at 0 would
  // shift the doubles by the wrong distance.
  EXPECT_EQ(d->vector->elementSize, 8);
  EXPECT_EQ(RuntimeDirectReadDoubleArray(d, 0), -2.25);
  EXPECT_EQ(RuntimeDirectReadDoubleArray(d, 1), 1.5);
  RuntimeIntArrayRemove(d, 0);  // the Integer routine serves Double arrays
  EXPECT_EQ(RuntimeDirectReadDoubleArray(d, 0), 1.5);
  RuntimeDisposeIntArray(d);
}

TEST_F(ArrayTest, InsertBoundsPerKind) {
  // Language arrays: 0 .. upper bound; Boolean arrays: 0 .. count.
  ArrayDescriptor* a = Make({2});
  EXPECT_TRUE(Call(RuntimeIntArrayInsert, a, 3, 1).Raised(kOOB));
  EXPECT_TRUE(Call(RuntimeIntArrayInsert, a, -1, 1).Raised(kOOB));
  // Every call up to the accepted insert is refused by the bound check, so no value of another
  // kind gets into this array.
  EXPECT_TRUE(Call(RuntimeStringArrayInsert, a, 3, (RuntimeString*)nullptr).Raised(kOOB));
  EXPECT_TRUE(Call(RuntimeObjectArrayInsert, a, 3, (RuntimeObject*)nullptr).Raised(kOOB));
  EXPECT_TRUE(CallWithDouble(RuntimeSingleArrayInsert, a, 3, 1.0).Raised(kOOB));
  // Index 2 is the upper bound and so the last place an insert may go. Adding after it takes
  // Append.
  EXPECT_FALSE(Call(RuntimeIntArrayInsert, a, 2, 1).Raised(kOOB));
  EXPECT_EQ(RuntimeUBound(a), 3);
  RuntimeDisposeIntArray(a);

  ArrayDescriptor* d = Make({2});
  EXPECT_TRUE(CallWithDouble(RuntimeDoubleArrayInsert, d, 3, 1.0).Raised(kOOB));
  RuntimeDisposeIntArray(d);

  MemoryBlock* b = RuntimeCreateFastBooleanArray(2);
  // Upper bound 2 means a count of 3, so inserting at 3 adds to the end. The count is then 4,
  // which makes 5 too large.
  EXPECT_FALSE(Call(RuntimeFastBooleanArrayInsert, b, 3, 1).Raised(kOOB));
  EXPECT_TRUE(Call(RuntimeFastBooleanArrayInsert, b, 5, 1).Raised(kOOB));
  EXPECT_TRUE(Call(RuntimeFastBooleanArrayInsert, b, -1, 1).Raised(kOOB));
  EXPECT_EQ(RuntimeFastArrayUBound(b), 3);
  EXPECT_TRUE(RuntimeFastReadBoolArray(b, 3));
  EXPECT_TRUE(Call(RuntimeFastBooleanArrayRemove, b, 4).Raised(kOOB));
  // Removing element 0 moves the true value from index 3 down to 2.
  RuntimeFastBooleanArrayRemove(b, 0);
  EXPECT_EQ(RuntimeFastArrayUBound(b), 2);
  EXPECT_TRUE(RuntimeFastReadBoolArray(b, 2));
  RuntimeDisposeFastBooleanArray(b);
}

TEST_F(ArrayTest, RedimCutsAndReleasesAndGrowsLazily) {
  ArrayDescriptor* a = Make({5});
  RuntimeString* s = str::makeC("kept");
  for (int32_t i = 0; i <= 5; ++i) RuntimeDirectWriteStringArray(a, i, s);
  // Six elements and the test's own variable hold the string. Cutting to upper bound 2 releases
  // three of those references and leaves four.
  EXPECT_EQ(s->refCount, 7u);
  RuntimeRedimStringArrayLevel(a, 0, 2);
  EXPECT_EQ(s->refCount, 4u);
  EXPECT_EQ(RuntimeUBound(a), 2);
  EXPECT_TRUE(Call(RuntimeDirectReadStringArray, a, 3).Raised(kOOB));
  RuntimeRedimStringArrayLevel(a, 0, 100);
  EXPECT_EQ(RuntimeDirectReadStringArray(a, 50), nullptr);
  RuntimeString* two = RuntimeDirectReadStringArray(a, 2);
  EXPECT_EQ(two, s);
  str::release(two);
  // Upper bound -1 empties the array and releases the three remaining elements, leaving only the
  // test's reference.
  RuntimeRedimStringArrayLevel(a, 0, -1);
  EXPECT_EQ(s->refCount, 1u);
  RuntimeDisposeStringArray(a);
  str::release(s);

  // A lower dimension: every vector of it is cut.
  ArrayDescriptor* m = Make({2, 5});
  for (int32_t r = 0; r <= 2; ++r) {
    RuntimeArrayStartWriteAccess(m, r);
    // Each row gets a different value in its last column, so a row missed by the cut would show
    // up.
    RuntimeWriteIntArray(m, 5, r + 1);
  }
  RuntimeRedimIntArrayLevel(m, 1, 3);
  for (int32_t r = 0; r <= 2; ++r) {
    RuntimeArrayStartReadAccess(m, r);
    EXPECT_TRUE(Call(RuntimeReadIntArray, m, 5).Raised(kOOB));
  }
  // Row 1 held 2 in column 5 before the cut. Growing the dimension back must not uncover it.
  RuntimeRedimIntArrayLevel(m, 1, 5);
  RuntimeArrayStartReadAccess(m, 1);
  EXPECT_EQ(RuntimeReadIntArray(m, 5), 0);  // cut, then grown: the default
  RuntimeDisposeIntArray(m);
}

TEST_F(ArrayTest, BooleanArrays) {
  MemoryBlock* b = RuntimeCreateFastBooleanArray(3);
  // Upper bound 3 means four elements. At one byte each they leave four of the eight bytes for the
  // count.
  EXPECT_EQ(b->size, 8);
  EXPECT_EQ(RuntimeFastArrayUBound(b), 3);
  EXPECT_FALSE(RuntimeFastReadBoolArray(b, 3));
  EXPECT_TRUE(Call(RuntimeFastReadBoolArray, b, 4).Raised(kOOB));
  EXPECT_TRUE(Call(RuntimeFastWriteBoolArray, b, 4, 1).Raised(kOOB));
  EXPECT_TRUE(Call(RuntimeFastReadBoolArray, b, -1).Raised(kOOB));
  // 0x100 has a zero low byte and so stores False, while 2 below is not zero and reads as True.
  RuntimeFastWriteBoolArray(b, 1, 0x100);  // only the low byte counts
  EXPECT_FALSE(RuntimeFastReadBoolArray(b, 1));
  RuntimeFastWriteBoolArray(b, 1, 2);
  EXPECT_TRUE(RuntimeFastReadBoolArray(b, 1));
  // The same pointer is used after Redim and Append, so growing must not move the block that
  // callers hold.
  RuntimeRedimFastBoolArray(b, 10);
  EXPECT_TRUE(RuntimeFastReadBoolArray(b, 1));
  EXPECT_FALSE(RuntimeFastReadBoolArray(b, 10));
  RuntimeFastBooleanArrayAppend(b, 1);
  EXPECT_EQ(RuntimeFastArrayUBound(b), 11);
  EXPECT_TRUE(RuntimeFastReadBoolArray(b, 11));
  RuntimeDisposeFastBooleanArray(b);
}

TEST_F(ArrayTest, BooleanArrayBelowMinusOneIsEmptyAndHoldsItsCount) {
  // For an upper bound of -2, upper + 1 would be a count of -1. Such values must be treated as 0,
  // and the block must still have four bytes for the count, both on creation and in Redim.
  for (int32_t upper : {-1, -2, -5, INT32_MIN}) {
    SCOPED_TRACE(upper);
    MemoryBlock* b = RuntimeCreateFastBooleanArray(upper);
    EXPECT_GE(b->size, 4);
    EXPECT_EQ(RuntimeFastArrayUBound(b), -1);
    EXPECT_TRUE(Call(RuntimeFastReadBoolArray, b, 0).Raised(kOOB));
    RuntimeRedimFastBoolArray(b, upper);
    EXPECT_GE(b->size, 4);
    // The first append must land at index 0, which works only if the stored count was 0 and not
    // negative.
    RuntimeFastBooleanArrayAppend(b, 1);
    EXPECT_EQ(RuntimeFastArrayUBound(b), 0);
    RuntimeDisposeFastBooleanArray(b);
  }
  // This bound would need INT32_MAX + 1 elements, a count that does not fit in 32 bits.
  EXPECT_TRUE(Call(RuntimeCreateFastBooleanArray, INT32_MAX).Raised(kOOB));
}

// ---- sorting ----

struct Record {
  std::vector<int> d;
  std::vector<std::pair<int, int>> swaps;
  long compares = 0;
};
// The sort takes its operations by value: they lead to the record.
struct Recording {
  Record* r;
  bool less(int32_t i, int32_t j) const {
    ++r->compares;
    return r->d[size_t(i)] < r->d[size_t(j)];
  }
  void swap(int32_t i, int32_t j) const {
    // The pair is logged even when both indices are the same, so a swap of an element with itself
    // counts.
    r->swaps.emplace_back(i, j);
    std::swap(r->d[size_t(i)], r->d[size_t(j)]);
  }
};

TEST(ArraySort, FiveElementsUseOnlyTheSelectionSortSixPartitionFirst) {
  Record five{{3, 1, 4, 1, 5}, {}, 0};
  SortRange(Recording{&five}, 0, 4);
  EXPECT_EQ(five.d, (std::vector<int>{1, 1, 3, 4, 5}));
  // The passes place the maximum at index 4, 3, 2 and 1 in turn. In the first, 5 is already at the
  // end and is swapped with itself, so there are four swaps whatever the input.
  ASSERT_EQ(five.swaps.size(), 4u);
  for (size_t k = 0; k < 4; ++k) EXPECT_EQ(five.swaps[k].second, int(4 - k));  // (maximum, end)
  EXPECT_EQ(five.compares, 4 + 3 + 2 + 1);

  Record six{{6, 5, 4, 3, 2, 1}, {}, 0};
  SortRange(Recording{&six}, 0, 5);
  EXPECT_EQ(six.d, (std::vector<int>{1, 2, 3, 4, 5, 6}));
  ASSERT_FALSE(six.swaps.empty());
  // For the range 0 to 5 the middle index is (0 + 5) / 2 = 2, and it has to take part in the very
  // first swap.
  bool middleFirst = six.swaps[0].first == 2 || six.swaps[0].second == 2;
  EXPECT_TRUE(middleFirst) << "the partition starts from the middle element";
}

TEST(ArraySort, EqualHeavyInputStaysNLogN) {
  // The partition that let "<=" decide stripped one element per pass: n^2/2.
  for (int distinct : {1, 2, 3}) {
    Record r;
    const int n = 20000;
    for (int k = 0; k < n; ++k) r.d.push_back(k % distinct);
    SortRange(Recording{&r}, 0, n - 1);
    EXPECT_TRUE(std::is_sorted(r.d.begin(), r.d.end()));
    // The limit is 4 * 20000 * 15 = 1200000 comparisons, 15 being log2 of n rounded up. Quadratic
    // behaviour would need about 200000000.
    EXPECT_LT(r.compares, 4L * n * 15) << distinct << " distinct values";
  }
}

TEST(ArraySort, SortedReversedAndOrganPipeInputs) {
  const int n = 5000;
  std::vector<std::vector<int>> inputs(4);
  for (int k = 0; k < n; ++k) {
    inputs[0].push_back(k);
    inputs[1].push_back(n - k);
    // This input rises to 2500 at the middle and then falls again, so nearly every value occurs
    // twice.
    inputs[2].push_back(k < n / 2 ? k : n - k);
    inputs[3].push_back(int((k * 7919L) % 101));
  }
  for (auto& in : inputs) {
    Record r{in, {}, 0};
    SortRange(Recording{&r}, 0, n - 1);
    // The record holds its own copy, so the input can be sorted in place to give the expected
    // result.
    std::sort(in.begin(), in.end());
    EXPECT_EQ(r.d, in);
    EXPECT_LT(r.compares, 4L * n * 13);
  }
}

TEST_F(ArrayTest, SortTakesTheUnwrittenDefaultsAsValues) {
  ArrayDescriptor* a = Make({5});
  RuntimeDirectWriteIntArray(a, 0, 7);
  RuntimeDirectWriteIntArray(a, 1, -3);
  // Elements 2 to 5 now count as unwritten zeros. A sort of the stored part alone would give -3,
  // 7, 0, 0, 0, 0 and leave the zeros behind the 7.
  a->vector->count = 2;  // as if only those two were ever stored
  RuntimeIntArraySort(a);
  const int32_t want[] = {-3, 0, 0, 0, 0, 7};
  for (int32_t i = 0; i <= 5; ++i) EXPECT_EQ(RuntimeDirectReadIntArray(a, i), want[i]);
  RuntimeDisposeIntArray(a);
}

TEST_F(ArrayTest, FloatingSortPutsNaNsAfterEveryNumber) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Every ordered comparison with a NaN is false, so a plain less-than gives no consistent order
  // for this input. The sort has to treat NaNs separately.
  const double in[] = {3.0, nan, -1.0, nan, 2.0, -0.5, nan, 10.0, 0.0};
  ArrayDescriptor* d = Make({-1});
  ArrayDescriptor* s = Make({-1});
  for (double x : in) {
    RuntimeDoubleArrayAppend(d, x);
    RuntimeSingleArrayAppend(s, x);
  }
  RuntimeDoubleArraySort(d);
  RuntimeSingleArraySort(s);
  const double want[] = {-1.0, -0.5, 0.0, 2.0, 3.0, 10.0};
  for (int32_t i = 0; i < 6; ++i) {
    EXPECT_EQ(RuntimeDirectReadDoubleArray(d, i), want[i]);
    // All six numbers are exact in float too, so the Single array can be compared without a
    // tolerance.
    EXPECT_EQ(RuntimeDirectReadSingleArray(s, i), want[i]);
  }
  for (int32_t i = 6; i < 9; ++i) {
    EXPECT_TRUE(std::isnan(RuntimeDirectReadDoubleArray(d, i)));
    EXPECT_TRUE(std::isnan(RuntimeDirectReadSingleArray(s, i)));
  }
  RuntimeDisposeIntArray(d);
  RuntimeDisposeIntArray(s);
}

TEST_F(ArrayTest, StringSortUsesTheOrderItIsGiven) {
  ArrayDescriptor* a = Make({-1});
  for (const char* t : {"pear", "Apple", "fig", "apple", "banana", "Fig", "kiwi"}) {
    RuntimeString* s = str::makeC(t);
    RuntimeStringArrayAppend(a, s);
    // The array took its own reference on append, so the test gives up the one it got from makeC.
    str::release(s);
  }
  RuntimeStringArrayAppend(a, nullptr);  // the empty string
  SortStringArray(a, ByteOrder);
  const char* want[] = {"", "Apple", "apple", "banana", "Fig", "fig", "kiwi", "pear"};
  for (int32_t i = 0; i < 8; ++i) {
    RuntimeString* s = RuntimeDirectReadStringArray(a, i);
    EXPECT_EQ(Text(s), want[i]);
    str::release(s);
  }
  RuntimeDisposeStringArray(a);
}

// The numeric sorts partition with their own pointer loops: check them on
// random, few-valued and ordered inputs against std::sort.
TEST_F(ArrayTest, NumericSortsAgreeWithStdSort) {
  uint32_t x = 99;
  // Unsigned arithmetic wraps modulo 2^32, so the sequence is the same on every run. The shift
  // below drops the low bits, which repeat quickly in such a generator.
  auto next = [&] { return x = x * 1103515245u + 12345u; };
  for (int shape = 0; shape < 4; ++shape) {
    std::vector<int32_t> in;
    for (int k = 0; k < 5000; ++k) {
      uint32_t r = next() >> 8;
      // The shapes are wide 24-bit values, only 0 to 2, ascending and descending.
      in.push_back(shape == 0 ? int32_t(r) : shape == 1 ? int32_t(r % 3) : shape == 2 ? k : -k);
    }
    ArrayDescriptor* a = Make({-1});
    ArrayDescriptor* d = Make({-1});
    for (int32_t v : in) {
      RuntimeIntArrayAppend(a, v);
      // Halves of these integers are exact in a double, so the results can be compared for
      // equality.
      RuntimeDoubleArrayAppend(d, v * 0.5);
    }
    RuntimeIntArraySort(a);
    RuntimeDoubleArraySort(d);
    std::sort(in.begin(), in.end());
    for (size_t k = 0; k < in.size(); ++k) {
      ASSERT_EQ(RuntimeDirectReadIntArray(a, int32_t(k)), in[k]) << shape;
      ASSERT_EQ(RuntimeDirectReadDoubleArray(d, int32_t(k)), in[k] * 0.5) << shape;
    }
    RuntimeDisposeIntArray(a);
    RuntimeDisposeIntArray(d);
  }
}

// The language's own order is the locale comparison of StringStrCompare
// (mode 1).
TEST_F(ArrayTest, StringSortUsesTheLocaleComparison) {
  ArrayDescriptor* a = Make({-1});
  for (const char* t : {"b", "A", "c", "B", "a", "C"}) {
    RuntimeString* s = str::makeC(t);
    RuntimeStringArrayAppend(a, s);
    str::release(s);
  }
  RuntimeStringArraySort(a);
  std::string order;
  for (int32_t i = 0; i < 6; ++i) {
    RuntimeString* s = RuntimeDirectReadStringArray(a, i);
    order += Text(s);
    if (i > 0) {
      RuntimeString* before = RuntimeDirectReadStringArray(a, i - 1);
      // Neighbours may compare as equal, so the check allows 0 as well as negative results. The
      // text printed on failure holds the strings read so far.
      EXPECT_LE(StringStrCompare(before, s, 1), 0) << order;
      str::release(before);
    }
    str::release(s);
  }
#if VX_WIN32
  // The Windows locale groups letters without regard to case.
  EXPECT_EQ(str::compareFoldedC(order.substr(0, 2).c_str(), "aa"), 0) << order;
  EXPECT_EQ(str::compareFoldedC(order.substr(2, 2).c_str(), "bb"), 0) << order;
#else
  EXPECT_EQ(order, "ABCabc");  // the host has no Windows locale: byte order
#endif
  RuntimeDisposeStringArray(a);
}

// Two sorts at once on two threads: each carries its own context.
TEST_F(ArrayTest, TwoThreadsSortAtOnce) {
  ArrayDescriptor* x = Make({-1});
  ArrayDescriptor* y = Make({-1});
  for (int32_t k = 0; k < 20000; ++k) {
    RuntimeIntArrayAppend(x, (k * 7919) % 10007);
    RuntimeIntArrayAppend(y, -((k * 104729) % 10009));
  }
  // What each sort must give: its own elements, in order.
  std::vector<int32_t> wantX(VectorData<int32_t>(x->vector), VectorData<int32_t>(x->vector) + 20000);
  std::vector<int32_t> wantY(VectorData<int32_t>(y->vector), VectorData<int32_t>(y->vector) + 20000);
  std::sort(wantX.begin(), wantX.end());
  std::sort(wantY.begin(), wantY.end());
  std::thread t1([&] { RuntimeIntArraySort(x); });
  std::thread t2([&] { RuntimeIntArraySort(y); });
  t1.join();
  t2.join();
  EXPECT_EQ(std::vector<int32_t>(VectorData<int32_t>(x->vector), VectorData<int32_t>(x->vector) + 20000), wantX);
  EXPECT_EQ(std::vector<int32_t>(VectorData<int32_t>(y->vector), VectorData<int32_t>(y->vector) + 20000), wantY);
  RuntimeDisposeIntArray(x);
  RuntimeDisposeIntArray(y);
}

// ---- the vector beneath ----

TEST(Vector, OutOfRangeIndicesAreReportedWithTheirLines) {
  vxtest::BoxCapture boxes;
  Vector* v = NewVector();
  EXPECT_EQ(VectorGet(v, 0), 0u);
  VectorSet(v, -1, 1);
  // An insert may go at most at the count, which is 0 here, so 2 is refused; so is 1 in the Double
  // vector below.
  EXPECT_FALSE(VectorInsert(v, 2, 1));
  VectorRemove(v, 0);
  Vector* w = NewVector(8);
  EXPECT_EQ(VectorGetDouble(w, 0), 0.0);
  VectorSetDouble(w, 0, 1.0);
  EXPECT_FALSE(VectorInsertDouble(w, 1, 1.0));
  // The numbers follow the order of the calls above, first the four on v and then the three on w,
  // and not their size.
  const int lines[] = {67, 94, 131, 167, 81, 106, 156};
  ASSERT_EQ(boxes.boxes().size(), 7u);
  for (int k = 0; k < 7; ++k) {
    EXPECT_NE(boxes.boxes()[size_t(k)].text.find("array : " + std::to_string(lines[k])), std::string::npos) << k;
  }
  DisposeVector(v);
  DisposeVector(w);
}

TEST(Vector, InsertAppendRemoveAndResize) {
  Vector* v = NewVector();
  for (uint32_t k = 0; k < 100; ++k) ASSERT_TRUE(VectorAppend(v, k));
  ASSERT_TRUE(VectorInsert(v, 0, 1000));
  EXPECT_EQ(VectorCount(v), 101);
  EXPECT_EQ(VectorGet(v, 0), 1000u);
  EXPECT_EQ(VectorGet(v, 100), 99u);
  VectorRemove(v, 50);
  // After the insert at 0, index k holds k - 1. Removing index 50, which held 49, brings 50 down
  // from index 51.
  EXPECT_EQ(VectorGet(v, 50), 50u);
  ASSERT_TRUE(VectorResize(v, 200));
  EXPECT_EQ(VectorGet(v, 199), 0u);
  ASSERT_TRUE(VectorResize(v, 3));
  ASSERT_TRUE(VectorResize(v, 10));
  // Index 5 held 4 before the cut to three elements, so growing must clear the storage it takes
  // back into use.
  EXPECT_EQ(VectorGet(v, 5), 0u);  // regrown elements are zero again
  EXPECT_FALSE(VectorResize(v, -1));
  EXPECT_FALSE(VectorResize(v, INT32_MAX));
  // The two refused sizes must leave the vector with its ten elements.
  EXPECT_EQ(VectorCount(v), 10);
  DisposeVector(v);
}

}  // namespace
