// The small-block allocator, guarded records and resizable blocks.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "base/memory/memory.h"
#include "tests/runtime/box_capture.h"

using namespace vx;

// Sizes are rounded up to whole 4-byte words, and each word count has a free list that hands out
// the block freed last. SmallFree is told the size because the size selects the list.
TEST(SmallAllocate, OneToFourBytesShareTheOneWordList) {
  void* a = SmallAllocate(3, false);
  SmallFree(a, 3);
  void* b = SmallAllocate(4, false);
  EXPECT_EQ(a, b) << "a freed 3-byte block is the next 4-byte block";
  SmallFree(b, 4);
  for (int size : {1, 2, 3}) {
    void* c = SmallAllocate(size, false);
    EXPECT_EQ(a, c) << size;
    SmallFree(c, size);
  }
}

TEST(SmallAllocate, WordCountsKeepSeparateLists) {
  // 8 bytes are two words and 12 are three, so the freed block must not serve the second request.
  void* a = SmallAllocate(8, false);
  SmallFree(a, 8);
  void* b = SmallAllocate(12, false);
  EXPECT_NE(a, b);
  void* c = SmallAllocate(5, false);  // 5..8 bytes are two words: a's list
  EXPECT_EQ(a, c);
  SmallFree(b, 12);
  SmallFree(c, 5);
}

// The counter adds the size asked for, not the rounded one: 7 bytes count as 7, not 8. From 253
// bytes on nothing is counted, yet the block must still be usable to its full size.
TEST(SmallAllocate, UsedBytesCountRequestedSizesUpTo252) {
  struct Case {
    int32_t size;
    int32_t counted;
  } cases[] = {{1, 1}, {7, 7}, {252, 252}, {253, 0}, {4096, 0}};
  for (const Case& c : cases) {
    int32_t before = RuntimeDebugMemoryUsed();
    void* p = SmallAllocate(c.size, false);
    ASSERT_NE(p, nullptr);
    std::memset(p, 0xAB, static_cast<size_t>(c.size));
    EXPECT_EQ(RuntimeDebugMemoryUsed() - before, c.counted) << c.size;
    SmallFree(p, c.size);
    EXPECT_EQ(RuntimeDebugMemoryUsed(), before) << c.size;
  }
}

TEST(SmallAllocate, SizesBelowOneGiveNil) {
  EXPECT_EQ(SmallAllocate(0, false), nullptr);
  EXPECT_EQ(SmallAllocate(-5, false), nullptr);
  EXPECT_EQ(MemAllocate(0, false), nullptr);
  SmallFree(nullptr, 10);  // nothing
}

TEST(SmallAllocate, BlocksDoNotOverlapAcrossChunks) {
  // More than one 8,192-byte chunk of 252-byte blocks: each block is its own.
  std::vector<unsigned char*> blocks;
  // 100 blocks of 252 bytes are 25,200 bytes, more than three chunks hold.
  for (int i = 0; i < 100; ++i) {
    auto* p = static_cast<unsigned char*>(SmallAllocate(252, false));
    std::memset(p, i, 252);
    blocks.push_back(p);
  }
  for (int i = 0; i < 100; ++i) {
    // First and last byte are checked, since an overlap with a neighbour would show at the edges.
    EXPECT_EQ(blocks[i][0], i);
    EXPECT_EQ(blocks[i][251], i);
  }
  for (auto* p : blocks) SmallFree(p, 252);
}

TEST(SmallAllocate, FailureMayBeReportedWhenAllowed) {
  // Drain the current chunk so the next block needs a new one, then fail it.
  std::vector<void*> blocks;
  // 40 blocks of 248 bytes are 9,920 bytes, more than one chunk.
  for (int i = 0; i < 40; ++i) blocks.push_back(SmallAllocate(248, false));
  InjectAllocationFailures(1);
  void* p = nullptr;
  // A chunk holds at most 33 such blocks, so 40 more requests must need a new chunk and meet the
  // injected failure. If none failed, p would end up non-null and the check below would catch it.
  for (int i = 0; i < 40 && (p = SmallAllocate(248, true)) != nullptr; ++i) blocks.push_back(p);
  // Clears any failure still pending, so it cannot hit a later allocation.
  InjectAllocationFailures(0);
  EXPECT_EQ(p, nullptr);
  for (void* b : blocks) SmallFree(b, 248);
  InjectAllocationFailures(1);
  EXPECT_EQ(MemAllocate(100, true), nullptr);
  InjectAllocationFailures(0);
}

TEST(SmallAllocateDeath, FailureWhereNotAllowedEndsTheProcessWithCodeZero) {
  // The injected failures are set in the process that exits, so they do not reach the tests that
  // follow.
  EXPECT_EXIT(
      {
        InjectAllocationFailures(1000);
        MemAllocate(100, false);
      },
      testing::ExitedWithCode(0), "");
}

TEST(Record, CarriesSizeAndGuard) {
  auto* p = static_cast<uint32_t*>(NewRecord(20));
  // Two 32-bit words sit in front of the address handed out: the size, then the guard.
  EXPECT_EQ(p[-2], 20u);
  EXPECT_EQ(p[-1], kRecordGuardLive);
  DeleteRecord(p);
  EXPECT_EQ(p[-1], kRecordGuardDead);
}

TEST(Record, SecondReleaseReportsTheAssertionAndLeavesTheListsAlone) {
  vxtest::BoxCapture boxes;
  // 40 bytes plus the 8 bytes in front make 48, which is why the requests below ask for 48: they
  // draw on the same free list.
  void* p = NewRecord(40);
  DeleteRecord(p);
  DeleteRecord(p);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_NE(boxes.boxes()[0].text.find("Failed Assertion: 4\n"), std::string::npos);
  EXPECT_NE(boxes.boxes()[0].text.find(" dump : 64"), std::string::npos);
  // Had the block gone onto its free list twice, two requests would share it.
  void* a = SmallAllocate(48, false);
  void* b = SmallAllocate(48, false);
  EXPECT_NE(a, b);
  SmallFree(a, 48);
  SmallFree(b, 48);
}

TEST(Block, ResizeKeepsTheCommonBytes) {
  MemoryBlock* b = NewClearedBlock(16);
  ASSERT_EQ(BlockSize(b), 16);
  EXPECT_EQ(static_cast<unsigned char*>(b->data)[15], 0);
  std::memcpy(b->data, "0123456789abcdef", 16);
  // Growing to 4000 bytes leaves the small-block range and shrinking to 3 returns to it, so the
  // contents must survive both moves.
  ASSERT_TRUE(ResizeBlock(b, 4000));
  EXPECT_EQ(std::memcmp(b->data, "0123456789abcdef", 16), 0);
  ASSERT_TRUE(ResizeBlock(b, 3));
  EXPECT_EQ(BlockSize(b), 3);
  EXPECT_EQ(std::memcmp(b->data, "012", 3), 0);
  // Size 0 gives up the data but not the block, which still has to be disposed of.
  ASSERT_TRUE(ResizeBlock(b, 0));
  EXPECT_EQ(BlockSize(b), 0);
  EXPECT_EQ(b->data, nullptr);
  DisposeBlock(b);
  // A null block counts as empty: its size is 0, resizing it succeeds and disposing of it does
  // nothing.
  EXPECT_EQ(BlockSize(nullptr), 0);
  EXPECT_TRUE(ResizeBlock(nullptr, 10));
  DisposeBlock(nullptr);
}

TEST(Block, FailedResizeLeavesTheBlockAsItWas) {
  MemoryBlock* b = NewBlock(8);
  std::memcpy(b->data, "abcdefgh", 8);
  InjectAllocationFailures(1);
  // The old data must be kept until the new memory has been obtained, otherwise a failure would
  // lose it.
  EXPECT_FALSE(ResizeBlock(b, 1000));
  InjectAllocationFailures(0);
  EXPECT_EQ(BlockSize(b), 8);
  EXPECT_EQ(std::memcmp(b->data, "abcdefgh", 8), 0);
  DisposeBlock(b);
}

namespace {

// Threads allocating and freeing at once: every block keeps what its thread
// wrote until that thread frees it, and the counter comes back to where it was.
TEST(SmallBlocks, ThreadsShareTheAllocatorSafely) {
  int32_t before = SmallBytesUsed();
  std::atomic<int> damaged{0};
  // Each thread owns 64 slots, and every step picks one at random: a full slot is checked and
  // freed, an empty one is allocated and filled.
  auto work = [&](unsigned seed) {
    void* held[64] = {};
    int32_t sizes[64] = {};
    for (int i = 0; i < 20000; ++i) {
      // Unsigned arithmetic wraps, so the sequence is the same on every run for a given seed.
      seed = seed * 1103515245u + 12345u;
      int k = int(seed >> 26);  // 0..63
      if (held[k]) {
        const unsigned char* p = static_cast<unsigned char*>(held[k]);
        for (int32_t b = 0; b < sizes[k]; ++b) {
          // The pattern depends on slot and position, wrapped to a byte: slot 10, byte 250 holds
          // 260 - 256 = 4. A block handed out twice is therefore likely to show wrong bytes.
          if (p[b] != static_cast<unsigned char>(k + b)) ++damaged;
        }
        SmallFree(held[k], sizes[k]);
        held[k] = nullptr;
      } else {
        // Gives 1 to 252, exactly the sizes that the counter covers.
        sizes[k] = 1 + int32_t((seed >> 8) % 252);
        unsigned char* p = static_cast<unsigned char*>(SmallAllocate(sizes[k], false));
        for (int32_t b = 0; b < sizes[k]; ++b) p[b] = static_cast<unsigned char>(k + b);
        held[k] = p;
      }
    }
    // Slots that are empty at the end pass null, which SmallFree ignores.
    for (int k = 0; k < 64; ++k) SmallFree(held[k], sizes[k]);
  };
  std::vector<std::thread> threads;
  for (unsigned t = 0; t < 4; ++t) threads.emplace_back(work, 17u + t);
  // All threads must have ended before the totals are read, and before the variables they share go
  // out of scope.
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(damaged.load(), 0);
  EXPECT_EQ(SmallBytesUsed(), before);
}

}  // namespace
