// The read-only open never writes: a file that needs recovery is refused and
// left as it is, a stale journal stays, dead items stay on their pages, and
// every change is refused.
#include <gtest/gtest.h>

#include "db_test_util.h"
#include "memory_files.h"

namespace vx {
namespace db {
namespace test {
namespace {

const std::vector<ColumnSpec> kColumns = {{"k", kTypeInteger, false}, {"v", kTypeText, true}};

// A committed table of 200 rows, every third then deleted and committed.
MemoryFiles Prepared(std::vector<std::string>* rows) {
  MemoryFiles fs;
  DbFault fault;
  EngineDatabase* db = EngineDatabase::Create(fs, "r.db", &fault);
  uint8_t pk[] = {0};
  db->CreateTable("t", kColumns, pk, 1);
  for (int k = 0; k < 200; ++k) db->InsertRecord("t", {{"k", std::to_string(k)}, {"v", std::string(50, 'v')}});
  EXPECT_TRUE(db->Commit());
  DbCursor* c = db->OpenTable("t");
  for (int i = 0; c->NextRow(); ++i)
    if (i % 3 == 0) c->DeleteRow();
  delete c;
  EXPECT_TRUE(db->Commit());
  *rows = TableRows(db, "t");
  EXPECT_TRUE(db->Close());
  delete db;
  return fs;
}

TEST(DbReadOnlyOpen, AFileThatNeedsRecoveryIsRefusedAndLeftAlone) {
  std::vector<std::string> rows;
  MemoryFiles fs = Prepared(&rows);
  {
    // A commit cut among its page writes: the journal is needed.
    DbFault fault;
    EngineDatabase* db = EngineDatabase::Open(fs, "r.db", &fault);
    for (int k = 1000; k < 1100; ++k) db->InsertRecord("t", {{"k", std::to_string(k)}});
    long start = fs.spent;
    fs.budget = 6;
    EXPECT_FALSE(db->Commit());
    delete db;
    fs.Revive();
    ASSERT_GT(fs.spent - start, 3);
  }
  ASSERT_GT(fs.files["r.db-journal"].size(), size_t(kPageSize));
  std::map<std::string, std::vector<uint8_t>> before = fs.files;
  long spent = fs.spent;
  DbFault fault;
  EXPECT_EQ(EngineDatabase::OpenReadOnly(fs, "r.db", &fault), nullptr);
  EXPECT_EQ(fault, DbFault::kNeedsRecovery);
  EXPECT_TRUE(fs.files == before);
  EXPECT_EQ(fs.spent, spent);
  // Opening to write recovers it.
  EngineDatabase* db = EngineDatabase::Open(fs, "r.db", &fault);
  ASSERT_NE(db, nullptr);
  EXPECT_EQ(TableRows(db, "t"), rows);
  delete db;
}

TEST(DbReadOnlyOpen, ReadsWithoutWritingAndRefusesChanges) {
  std::vector<std::string> rows;
  MemoryFiles fs = Prepared(&rows);
  fs.files["r.db-journal"] = std::vector<uint8_t>(100, 1);  // stale: the flag is clear
  std::map<std::string, std::vector<uint8_t>> before = fs.files;
  long spent = fs.spent;
  DbFault fault;
  EngineDatabase* db = EngineDatabase::OpenReadOnly(fs, "r.db", &fault);
  ASSERT_NE(db, nullptr);
  EXPECT_EQ(TableRows(db, "t"), rows);
  IntegrityReport r = CheckIntegrity(db);
  EXPECT_TRUE(r.Sound());
  EXPECT_GT(r.deadItems, 0u);  // the deleted rows are still on their pages
  EXPECT_FALSE(db->InsertRecord("t", {{"k", "5000"}}));
  EXPECT_EQ(db->ErrorCode(), kErrFileWrite);
  EXPECT_FALSE(db->CreateTable("u", kColumns, nullptr, 0));
  EXPECT_TRUE(db->Close());
  delete db;
  EXPECT_TRUE(fs.files == before);
  EXPECT_EQ(fs.spent, spent);
}

TEST(DbReadOnlyOpen, AFileWithoutSystemTreesReadsAsEmpty) {
  MemoryFiles fs;
  DbFault fault;
  DatabaseFile* f = DatabaseFile::Create(fs, "bare.db", &fault);
  ASSERT_TRUE(f->Close());
  delete f;
  std::vector<uint8_t> bytes = fs.files["bare.db"];
  EngineDatabase* db = EngineDatabase::OpenReadOnly(fs, "bare.db", &fault);
  ASSERT_NE(db, nullptr);
  EXPECT_TRUE(db->Tables().empty());
  EXPECT_EQ(db->OpenTable("t"), nullptr);
  EXPECT_TRUE(CheckIntegrity(db).Sound());
  delete db;
  EXPECT_EQ(fs.files["bare.db"], bytes);
  EXPECT_EQ(EngineDatabase::OpenReadOnly(fs, "missing.db", &fault), nullptr);
  EXPECT_EQ(fault, DbFault::kNotFound);
}

}  // namespace
}  // namespace test
}  // namespace db
}  // namespace vx
