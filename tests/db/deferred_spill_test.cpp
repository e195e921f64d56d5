// A scan that moves every row of a large table keeps the moved records within
// a memory bound (the rest wait in a temporary stream), and every one of them
// comes back into the tree in order, once.
#include <gtest/gtest.h>

#include "db_test_util.h"
#include "memory_files.h"

namespace vx {
namespace db {
namespace test {
namespace {

std::vector<uint8_t> Row(int32_t k, size_t size) {
  std::vector<uint8_t> r(4, 0);  // the row id goes here
  uint8_t v[4];
  Put32(v, static_cast<uint32_t>(k) ^ 0x80000000u);
  AppendField(&r, 0, kTypeInteger, v, 4);
  std::string text(size, char('a' + k % 26));
  AppendTextField(&r, 1, kTypeText, text.data(), static_cast<int32_t>(text.size()));
  return r;
}

std::vector<uint8_t> KeyOfInteger(int32_t k) {
  std::vector<uint8_t> key = {1};
  uint8_t v[4];
  Put32(v, static_cast<uint32_t>(k) ^ 0x80000000u);
  key.push_back(v[0] ^ 0x80);
  key.insert(key.end(), v + 1, v + 4);
  return key;
}

TEST(DbDeferredSpill, MovedRecordsStayWithinTheBoundAndAllComeBack) {
  MemoryFiles fs;
  DbFault fault;
  DatabaseFile* db = DatabaseFile::Create(fs, "s.db", &fault);
  ASSERT_NE(db, nullptr);
  uint32_t tree;
  ASSERT_TRUE(CreateTree(db, "t", &tree));
  const int kRows = 4000;
  const size_t kSize = 500;  // 2 MB of moved records in all
  {
    TreeHandle h(db, tree, {0});
    for (int k = 0; k < kRows; ++k) {
      std::vector<uint8_t> r = Row(k, kSize);
      ASSERT_TRUE(h.InsertRecord(r.data(), static_cast<int32_t>(r.size())));
    }
  }
  ASSERT_TRUE(db->Commit());
  {
    // Every key moves up by a million: each record is deferred.
    TreeHandle h(db, tree, {0});
    int moved = 0;
    while (h.NextMatching()) {
      Field f;
      bool damaged;
      ASSERT_TRUE(FindField(h.CurrentPayload(), h.CurrentPayloadLength(), 0, &f, &damaged));
      int32_t k = static_cast<int32_t>(Get32(f.value) ^ 0x80000000u);
      ASSERT_LT(k, 1000000) << "the scan met a record it moved";
      std::vector<uint8_t> r = Row(k + 1000000, kSize);
      ASSERT_TRUE(h.UpdateCurrent(r.data(), static_cast<int32_t>(r.size())));
      ++moved;
      EXPECT_LE(h.DeferredBytesInMemory(), DeferredRecords::kMemoryLimit);
    }
    EXPECT_EQ(moved, kRows);
    // Uniqueness checks see spilled records as well as those in memory.
    EXPECT_TRUE(h.DeferredHasKey(KeyOfInteger(1000000 + 5)));
    EXPECT_TRUE(h.DeferredHasKey(KeyOfInteger(1000000 + kRows - 1)));
    EXPECT_FALSE(h.DeferredHasKey(KeyOfInteger(5)));
  }
  ASSERT_TRUE(db->Commit());
  {
    TreeHandle h(db, tree, {0});
    int32_t expect = 1000000;
    while (h.NextMatching()) {
      Field f;
      bool damaged;
      ASSERT_TRUE(FindField(h.CurrentPayload(), h.CurrentPayloadLength(), 0, &f, &damaged));
      EXPECT_EQ(static_cast<int32_t>(Get32(f.value) ^ 0x80000000u), expect);
      ++expect;
    }
    EXPECT_EQ(expect, 1000000 + kRows);
  }
  EXPECT_EQ(db->Fault(), DbFault::kNone);
  delete db;
}

// Looking for a key among the moved records tries only those with its hash,
// in memory and spilled: a scan checking each moved row against those moved
// before does n lookups of a few tries, not n * n / 2.
TEST(DbDeferredSpill, FindingAKeyTriesOnlyTheRecordsWithItsHash) {
  DeferredRecords d;
  const int kRecords = 6000;  // past the memory bound: some are spilled
  long tries = 0;
  auto count = [&](const std::vector<uint8_t>&) { return ++tries, false; };
  for (int k = 0; k < kRecords; ++k) {
    std::vector<uint8_t> key = KeyOfInteger(k);
    ASSERT_FALSE(d.Find(DeferredKeyHash(key), count));
    ASSERT_TRUE(d.Add(Row(k, 300), DeferredKeyHash(key)));
  }
  EXPECT_LT(tries, kRecords / 10) << tries;
  // Each record is found by its own key, kept in memory or spilled.
  for (int k : {0, kRecords / 2, kRecords - 1}) {
    std::vector<uint8_t> key = KeyOfInteger(k);
    std::vector<uint8_t> expected = Row(k, 300);
    EXPECT_TRUE(d.Find(DeferredKeyHash(key), [&](const std::vector<uint8_t>& r) { return r == expected; })) << k;
  }
  // Taken records are no longer found.
  std::vector<uint8_t> first = Row(0, 300);
  d.Pop();
  EXPECT_FALSE(d.Find(DeferredKeyHash(KeyOfInteger(0)), [&](const std::vector<uint8_t>& r) { return r == first; }));
}

}  // namespace
}  // namespace test
}  // namespace db
}  // namespace vx
