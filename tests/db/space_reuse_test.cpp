// Space comes back: a steady load of updates on a few live rows keeps the
// file's size, because the versions earlier commits killed make room before
// a leaf splits.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "db_test_util.h"
#include "memory_files.h"

namespace vx {
namespace db {
namespace test {
namespace {

TEST(DbSpaceReuse, SteadyUpdatesOfFewRowsKeepTheFileSize) {
  MemoryFiles fs;
  DbFault fault;
  EngineDatabase* db = EngineDatabase::Create(fs, "u.db", &fault);
  uint8_t pk[] = {0};
  db->CreateTable("t", {{"k", kTypeInteger, false}, {"v", kTypeText, true}}, pk, 1);
  for (int k = 0; k < 40; ++k) db->InsertRecord("t", {{"k", std::to_string(k)}, {"v", "0"}});
  ASSERT_TRUE(db->Commit());
  size_t settled = 0;
  for (int round = 1; round <= 200; ++round) {
    DbCursor* c = db->OpenTable("t");
    while (c->NextRow()) ASSERT_TRUE(c->UpdateRow({{1, std::to_string(round) + std::string(60, 'x')}}));
    ASSERT_TRUE(c->Finish());
    delete c;
    ASSERT_TRUE(db->Commit());
    if (round == 20) settled = fs.files["u.db"].size();
  }
  // Growing by a transaction's worth of versions each time would add ~900 KB.
  EXPECT_LE(fs.files["u.db"].size(), settled + 2 * kPageSize);
  std::vector<std::string> rows = TableRows(db, "t");
  ASSERT_EQ(rows.size(), 40u);
  EXPECT_EQ(rows[7], "7|200" + std::string(60, 'x'));
  ExpectSound(db);
  ASSERT_TRUE(db->Close());
  delete db;
  db = EngineDatabase::Open(fs, "u.db", &fault);
  EXPECT_EQ(TableRows(db, "t"), rows);
  ExpectSound(db);
  delete db;
}

// Rows that arrive in no order split their leaves near the middle, leaving
// room on both sides; rows in key order fill each leaf before it splits.
TEST(DbSpaceReuse, LeavesOfAShuffledLoadStayMoreThanHalfFull) {
  for (bool shuffled : {true, false}) {
    MemoryFiles fs;
    DbFault fault;
    EngineDatabase* db = EngineDatabase::Create(fs, "s.db", &fault);
    uint8_t pk[] = {0};
    db->CreateTable("t", {{"k", kTypeInteger, false}, {"v", kTypeText, true}}, pk, 1);
    std::vector<int> keys;
    for (int k = 0; k < 6000; ++k) keys.push_back(k);
    if (shuffled) std::shuffle(keys.begin(), keys.end(), std::mt19937(5));
    for (int k : keys) ASSERT_TRUE(db->InsertRecord("t", {{"k", std::to_string(k)}, {"v", std::string(50, 'v')}}));
    ASSERT_TRUE(db->Close());
    delete db;
    // Each item is 6 + 4 + 6 + 53 = 69 bytes: 6000 fill 51 pages (a split at
    // the place of the new item left 106 for the shuffled load).
    size_t pages = (fs.files["s.db"].size() - kHeaderSize) / kPageSize;
    EXPECT_LT(pages, shuffled ? 90u : 60u) << (shuffled ? "shuffled" : "ascending");
    db = EngineDatabase::Open(fs, "s.db", &fault);
    EXPECT_EQ(TableRows(db, "t").size(), 6000u);
    ExpectSound(db);
    delete db;
  }
}

}  // namespace
}  // namespace test
}  // namespace db
}  // namespace vx
