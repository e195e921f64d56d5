// The engine over real files of the operating system: a round trip, the
// journal beside the file, and exclusive use.
#include <gtest/gtest.h>

#include <cstdio>

#include "db_test_util.h"

namespace vx {
namespace db {
namespace test {
namespace {

TEST(DbFile, RoundTripThroughARealFile) {
  const char* path = "db_round_trip.vxdb";
  std::remove(path);
  DbFault fault;
  EngineDatabase* db = EngineDatabase::Create(OsDbStorage(), path, &fault);
  ASSERT_NE(db, nullptr);
  std::vector<ColumnSpec> cols = {{"k", kTypeInteger, false}, {"name", kTypeText, true}, {"note", kTypeLongText, true}};
  uint8_t pk[] = {0};
  ASSERT_TRUE(db->CreateTable("t", cols, pk, 1));
  for (int k = 0; k < 500; ++k)
    ASSERT_TRUE(db->InsertRecord("t", {{"k", std::to_string(k)}, {"name", "row " + std::to_string(k)},
                                       {"note", k == 7 ? std::string(10000, 'n') : ""}}));
  ASSERT_TRUE(db->Commit());
  // Exclusive use: a second opener is refused while the file is open, and so
  // is creating a new database over it.
  EXPECT_EQ(EngineDatabase::Open(OsDbStorage(), path, &fault), nullptr);
  EXPECT_EQ(EngineDatabase::Create(OsDbStorage(), path, &fault), nullptr);
  ASSERT_TRUE(db->Close());
  delete db;
  EXPECT_FALSE(OsFileExists((std::string(path) + "-journal").c_str()));
  db = EngineDatabase::Open(OsDbStorage(), path, &fault);
  ASSERT_NE(db, nullptr);
  std::vector<std::string> rows = TableRows(db, "t");
  ASSERT_EQ(rows.size(), 500u);
  EXPECT_EQ(rows[7], "7|row 7|" + std::string(10000, 'n'));
  ExpectSound(db);
  delete db;
  std::remove(path);
}

}  // namespace
}  // namespace test
}  // namespace db
}  // namespace vx
