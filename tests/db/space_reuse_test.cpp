// Space comes back: a steady load of updates on a few live rows keeps the
// file's size, because the versions earlier commits killed make room before
// a leaf splits.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace test
}  // namespace db
}  // namespace vx
