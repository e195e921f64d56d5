// MemoryBlock: widths and signs, the byte order, the range rule (which no
// offset can wrap), strings in both forms, pointers and views.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/memory/memory.h"
#include "base/strings/string.h"
#include "runtime/objects/objects.h"
#include "system/memoryblock/memory_block.h"
#include "tests/values/guarded_call.h"

using namespace vx;
using namespace valstest;

namespace {

constexpr const char* kOOB = "OutOfBoundsException";

// Copies by length rather than up to a zero byte. The reference stays with the caller, who still
// has to release s.
std::string Text(RuntimeString* s) { return std::string(str::text(s), size_t(str::length(s))); }

class MemoryBlockTest : public ::testing::Test {
 protected:
  // Runs before each test, so installing has to bear being repeated within one process.
  void SetUp() override { InstallMemoryBlocks(); }
  GuardedCalls calls;
};

// Gives the tests sight of the size and owns fields, which the plain object pointer does not show.
MemoryBlockObject* Fields(RuntimeObject* o) { return reinterpret_cast<MemoryBlockObject*>(o); }

TEST_F(MemoryBlockTest, NewBlocksAreZeroedAndSizedAndNilBelowOne) {
  EXPECT_EQ(newMemoryBlock(0), nullptr);
  EXPECT_EQ(newMemoryBlock(-4), nullptr);
  RuntimeObject* b = newMemoryBlock(4);
  ASSERT_NE(b, nullptr);
  EXPECT_STREQ(str::text(b->cls->name), "MemoryBlock");
  EXPECT_EQ(Fields(b)->size, 4);
  EXPECT_EQ(Fields(b)->owns, 1);
  EXPECT_EQ(memoryGetLong(b, 0), 0);
  ReleaseObject(b);
}

TEST_F(MemoryBlockTest, NilWhenMemoryIsShort) {
  // Makes the next allocation fail. The count is set back to 0 afterwards so that no failure is
  // left over for a later test.
  InjectAllocationFailures(1);
  EXPECT_EQ(newMemoryBlock(1 << 20), nullptr);
  InjectAllocationFailures(0);
}

TEST_F(MemoryBlockTest, WidthsSignsAndByteOrder) {
  RuntimeObject* b = newMemoryBlock(8);
  memorySetLong(b, 0, 5);
  EXPECT_EQ(memoryGetByte(b, 0), 5);  // little-endian
  memorySetLong(b, 0, 0x01020304);
  EXPECT_EQ(memoryGetByte(b, 0), 4);
  EXPECT_EQ(memoryGetByte(b, 3), 1);
  // The bytes in memory are 04 03 02 01, so the short at offset 1 is made of 03 and 02, low byte
  // first.
  EXPECT_EQ(memoryGetShort(b, 1), 0x0203);
  memorySetByte(b, 4, 0xFF);
  memorySetByte(b, 5, 0xFF);
  // The same two FF bytes read as 65535 without a sign and as -1 with one.
  EXPECT_EQ(memoryGetUShort(b, 4), 65535);
  EXPECT_EQ(memoryGetShort(b, 4), -1);
  memorySetShort(b, 4, 0x12345);  // the low bits only
  EXPECT_EQ(memoryGetUShort(b, 4), 0x2345);
  memorySetShort(b, 4, -2);
  EXPECT_EQ(memoryGetUShort(b, 4), 65534);
  memorySetByte(b, 7, 300);
  // Only the low eight bits are kept: 300 - 256 = 44.
  EXPECT_EQ(memoryGetByte(b, 7), 44);
  memorySetLong(b, 3, -1);  // unaligned
  EXPECT_EQ(memoryGetLong(b, 3), -1);
  memorySetSingle(b, 4, 0.1);
  // The value is stored with single precision, so it returns as the float nearest to 0.1 and not
  // as the double. Offset 4 plus four bytes ends exactly at the block's end.
  EXPECT_EQ(memoryGetSingle(b, 4), double(0.1f));
  ReleaseObject(b);
}

// An access needs its offset plus its width to stay within the size. Added in 32 bits, 0x7FFFFFFE
// + 4 would wrap to a negative number and seem to fit in four bytes, so the rule must hold without
// such a sum.
TEST_F(MemoryBlockTest, TheRangeRuleCannotOverflow) {
  RuntimeObject* b = newMemoryBlock(4);
  struct Case {
    const char* what;
    Outcome got;
  };
  // The calls run while this array is being built; the loop after it only looks at their outcomes.
  const Case raising[] = {
      {"Long(1) write", Call(memorySetLong, b, 1, 5)},
      {"Long(0x7FFFFFFF)", Call(memoryGetLong, b, 0x7FFFFFFF)},
      {"Long(0x7FFFFFFE) write", Call(memorySetLong, b, 0x7FFFFFFE, 1)},
      {"Long(-1)", Call(memoryGetLong, b, -1)},
      {"Short(3)", Call(memoryGetShort, b, 3)},
      {"UShort(INT_MIN)", Call(memoryGetUShort, b, INT32_MIN)},
      {"Byte(4)", Call(memoryGetByte, b, 4)},
      {"Byte(4) write", Call(memorySetByte, b, 4, 1)},
      {"Single(1)", CallFp(memoryGetSingle, b, 1)},
      {"Single(1) write", CallWithDouble(memorySetSingle, b, 1, 1.0)},
      {"Ptr(2)", Call(memoryGetPtr, b, 2)},
      {"Ptr(2) write", Call(memorySetPtr, b, 2, (RuntimeObject*)nullptr)},
      {"CString(4)", Call(memoryGetCString, b, 4)},
      {"PString(-1)", Call(memoryGetPString, b, -1)},
  };
  for (const Case& c : raising) EXPECT_TRUE(c.got.Raised(kOOB)) << c.what;
  // The last offsets that still fit: a long at 0 and a byte at 3 both end at the fourth byte.
  EXPECT_FALSE(Call(memorySetLong, b, 0, 5).Raised(kOOB));
  EXPECT_FALSE(Call(memoryGetByte, b, 3).Raised(kOOB));
  EXPECT_EQ(memoryGetLong(b, 0), 5);  // the refused writes stored nothing
  ReleaseObject(b);
}

TEST_F(MemoryBlockTest, CStrings) {
  RuntimeObject* b = newMemoryBlock(3);
  RuntimeString* abc = str::makeC("abc");
  EXPECT_TRUE(Call(memorySetCString, b, 0, abc).Raised(kOOB));  // needs 4 bytes
  // The size is checked before anything is copied, so a refused string leaves no part of itself
  // behind.
  EXPECT_EQ(memoryGetByte(b, 0), 0);
  ReleaseObject(b);

  RuntimeObject* c = newMemoryBlock(8);
  memorySetCString(c, 1, abc);
  RuntimeString* got = memoryGetCString(c, 1);
  EXPECT_EQ(Text(got), "abc");
  str::release(got);
  // An empty result is a null string, so there is nothing to release.
  EXPECT_EQ(memoryGetCString(c, 0), nullptr);  // starts at the zero byte
  // No zero byte before the end: the read stops at the block's end.
  for (int32_t k = 0; k < 8; ++k) memorySetByte(c, k, 'x');
  // Every byte is now x, so reading from offset 5 takes bytes 5, 6 and 7 and ends there.
  got = memoryGetCString(c, 5);
  EXPECT_EQ(Text(got), "xxx");
  str::release(got);
  memorySetCString(c, 7, nullptr);  // the empty string: just the zero byte
  EXPECT_EQ(memoryGetByte(c, 7), 0);
  ReleaseObject(c);
  str::release(abc);
}

TEST_F(MemoryBlockTest, PStrings) {
  RuntimeObject* b = newMemoryBlock(300);
  RuntimeString* hi = str::makeC("hi");
  memorySetPString(b, 10, hi);
  // The length byte comes first and the characters follow it, so "hi" takes offsets 10 to 12.
  EXPECT_EQ(memoryGetByte(b, 10), 2);
  RuntimeString* got = memoryGetPString(b, 10);
  EXPECT_EQ(Text(got), "hi");
  str::release(got);
  EXPECT_EQ(memoryGetPString(b, 0), nullptr);  // length byte 0
  memorySetByte(b, 298, 5);  // a length beyond the end
  // Five characters after the length byte would reach offset 303, but the block ends at 299.
  // Writing "hi" here fails as well, since it needs offsets 298 to 300.
  EXPECT_TRUE(Call(memoryGetPString, b, 298).Raised(kOOB));
  EXPECT_TRUE(Call(memorySetPString, b, 298, hi).Raised(kOOB));

  std::string long_(400, 'z');
  RuntimeString* big = str::make(long_.data(), int32_t(long_.size()));
  memorySetPString(b, 0, big);  // cut to 255 bytes, the most a length byte tells
  EXPECT_EQ(memoryGetByte(b, 0), 255);
  // The 255 characters fill offsets 1 to 255. Offset 256 still holds its first zero, which shows
  // that the copy stopped there.
  EXPECT_EQ(memoryGetByte(b, 256), 0);
  got = memoryGetPString(b, 0);
  EXPECT_EQ(str::length(got), 255);
  str::release(got);
  str::release(big);
  str::release(hi);
  ReleaseObject(b);
}

TEST_F(MemoryBlockTest, PointersAndViews) {
  RuntimeObject* b = newMemoryBlock(8);
  EXPECT_EQ(memoryGetPtr(b, 0), nullptr);  // a zero word is nil
  RuntimeObject* target = newMemoryBlock(16);
  memorySetPtr(b, 4, target);
  RuntimeObject* view = memoryGetPtr(b, 4);
  ASSERT_NE(view, nullptr);
  // Reading a pointer makes a new block object over the same memory, so the objects differ while
  // their data addresses agree.
  EXPECT_NE(view, target);
  EXPECT_EQ(memoryBlockGetPtr(view), memoryBlockGetPtr(target));
  EXPECT_EQ(Fields(view)->size, 0);  // unknown size
  EXPECT_EQ(Fields(view)->owns, 0);
  // Offset 12 would break the range rule for a size of 0, but that size switches the check off.
  // The caller must know the real extent, here the 16 bytes of target.
  memorySetLong(view, 12, 77);  // a view is not checked
  EXPECT_EQ(memoryGetLong(target, 12), 77);
  ReleaseObject(view);  // does not free what it views
  EXPECT_EQ(memoryGetLong(target, 12), 77);
  memorySetPtr(b, 4, nullptr);
  EXPECT_EQ(memoryGetPtr(b, 4), nullptr);

  char outside[] = "view";
  // The view does not own the array, so the array must outlive it, and releasing the view leaves
  // the array alone.
  RuntimeObject* v = PtrToMemoryBlock(outside);
  RuntimeString* s = memoryGetCString(v, 0);
  EXPECT_EQ(Text(s), "view");
  str::release(s);
  ReleaseObject(v);
  ReleaseObject(target);
  ReleaseObject(b);
}

TEST_F(MemoryBlockTest, ANilBlockRaisesNilObject) {
  // A variable gives the argument the type RuntimeObject*, which a bare nullptr does not have.
  RuntimeObject* none = nullptr;
  EXPECT_TRUE(Call(memoryGetLong, none, 0).Raised("NilObjectException"));
  EXPECT_TRUE(Call(memoryBlockGetPtr, none).Raised("NilObjectException"));
}

}  // namespace
