// Dead items of committed transactions leave the file: a page that loses them
// when it is loaded is written back at the next commit.
#include <gtest/gtest.h>

#include "db_test_util.h"
#include "memory_files.h"

namespace vx {
namespace db {
namespace test {
namespace {

uint32_t DeadItemsOnDisk(MemoryFiles& fs) {
  DbFault fault;
  EngineDatabase* db = EngineDatabase::OpenReadOnly(fs, "p.db", &fault);
  if (!db) return ~0u;
  IntegrityReport r = CheckIntegrity(db);
  EXPECT_TRUE(r.Sound());
  delete db;
  return r.deadItems;
}

TEST(DbDeadItemPurge, PurgedPagesAreWrittenBack) {
  MemoryFiles fs;
  DbFault fault;
  EngineDatabase* db = EngineDatabase::Create(fs, "p.db", &fault);
  uint8_t pk[] = {0};
  db->CreateTable("t", {{"k", kTypeInteger, false}, {"v", kTypeText, true}}, pk, 1);
  for (int k = 0; k < 300; ++k) db->InsertRecord("t", {{"k", std::to_string(k)}, {"v", std::string(40, 'v')}});
  ASSERT_TRUE(db->Commit());
  DbCursor* c = db->OpenTable("t");
  for (int i = 0; c->NextRow(); ++i)
    if (i % 2 == 0) c->DeleteRow();
  delete c;
  std::vector<std::string> rows = TableRows(db, "t");
  ASSERT_TRUE(db->Close());
  delete db;
  ASSERT_GE(DeadItemsOnDisk(fs), 150u);

  // A session that only reads the table purges its pages as they load.
  db = EngineDatabase::Open(fs, "p.db", &fault);
  EXPECT_EQ(TableRows(db, "t"), rows);
  ASSERT_TRUE(db->Close());
  delete db;
  EXPECT_EQ(DeadItemsOnDisk(fs), 0u);
  db = EngineDatabase::Open(fs, "p.db", &fault);
  EXPECT_EQ(TableRows(db, "t"), rows);
  ExpectSound(db);
  delete db;
}

}  // namespace
}  // namespace test
}  // namespace db
}  // namespace vx
