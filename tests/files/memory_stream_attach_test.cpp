// A MemoryStream over a caller's block: the block the caller holds is always
// exactly as long as the stream.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/bytestream/stream.h"
#include "base/memory/memory.h"

using namespace vx;

namespace {

TEST(MemoryStreamOverACallersBlock, WritingPastTheEndGrowsTheBlockToTheNewEnd) {
  MemoryBlock* b = NewBlock(4);
  std::memcpy(b->data, "wxyz", 4);
  {
    MemoryStream m;
    m.Attach(b);
    ASSERT_TRUE(m.SetPosition(4));
    ASSERT_TRUE(m.Write("123456", 6));
    EXPECT_EQ(m.GetLength(), 10);
    EXPECT_EQ(BlockSize(b), 10);
    EXPECT_EQ(std::string(static_cast<char*>(b->data), 10), "wxyz123456");
    ASSERT_TRUE(m.SetPosition(2));
    ASSERT_TRUE(m.Write("AB", 2));  // inside the length: no resize
    EXPECT_EQ(BlockSize(b), 10);
  }
  EXPECT_EQ(BlockSize(b), 10);
  DisposeBlock(b);
}

TEST(MemoryStreamOverACallersBlock, SetLengthResizesTheBlock) {
  struct Case {
    int32_t length, size;
  } cases[] = {{2, 2}, {9, 9}, {-3, 0}, {4, 4}};
  for (const Case& c : cases) {
    MemoryBlock* b = NewBlock(4);
    std::memcpy(b->data, "wxyz", 4);
    MemoryStream m;
    m.Attach(b);
    ASSERT_TRUE(m.SetLength(c.length));
    EXPECT_EQ(m.GetLength(), c.size) << c.length;
    EXPECT_EQ(BlockSize(b), c.size) << c.length;
    DisposeBlock(b);
  }
}

}  // namespace
