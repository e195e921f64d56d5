// Tree operations in random order against a plain in-memory model, checked
// with the integrity walk; splits at their edges; cursors beside each other.
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "db/storage/btree.h"
#include "db_test_util.h"
#include "memory_files.h"

namespace vx {
namespace db {
namespace test {
namespace {

using Model = std::map<int, std::string>;

// Builds rows as "key|value" in ascending key order, because a std::map iterates sorted. Comparing
// the result with TableRows therefore checks the order of the scan as well as its content.
std::vector<std::string> ModelRows(const Model& m) {
  std::vector<std::string> rows;
  for (const auto& kv : m) rows.push_back(std::to_string(kv.first) + "|" + kv.second);
  return rows;
}

TEST(DbTree, RandomOperationsMatchTheModel) {
  MemoryFiles fs;
  DbFault fault;
  EngineDatabase* db = EngineDatabase::Create(fs, "r.db", &fault);
  ASSERT_NE(db, nullptr);
  std::vector<ColumnSpec> cols = {{"k", kTypeInteger, false}, {"v", kTypeText, true}};
  uint8_t pk[] = {0};
  ASSERT_TRUE(db->CreateTable("t", cols, pk, 1));
  ASSERT_TRUE(db->Commit());
  // The fixed seed repeats the same sequence of operations on each run, so a failing round can be
  // reproduced.
  std::mt19937 rng(12345);
  // The model follows each change at once, while committed keeps the copy that a rollback must
  // bring back. Both start empty, like the table.
  Model model, committed;
  auto value = [&]() {
    // About one value in ten has 1500 to 3999 characters, the others 1 to 200, so leaves hold very
    // different numbers of items when they split.
    int n = rng() % 10 == 0 ? 1500 + int(rng() % 2500) : 1 + int(rng() % 200);
    return std::string(size_t(n), char('a' + rng() % 26));
  };
  for (int round = 0; round < 60; ++round) {
    for (int i = 0; i < 120; ++i) {
      // Keys run from -1000 to 1999. The cast comes before the subtraction because the generator's
      // result is unsigned and would wrap below zero.
      int k = int(rng() % 3000) - 1000;
      std::string v = value();
      bool ok = db->InsertRecord("t", {{"k", std::to_string(k)}, {"v", v}});
      // An insert must succeed exactly when the key is absent. A refused duplicate leaves the
      // model's old value in place, and the comparison after the scan then shows whether the table
      // kept it too.
      EXPECT_EQ(ok, model.count(k) == 0) << k;
      if (ok) model[k] = v;
    }
    // A scan that deletes some rows, moves some keys and rewrites others.
    DbCursor* c = db->OpenTable("t");
    int pick = int(rng() % 5);
    // Rows given a new key wait here until the scan ends. The merge below overwrites the model at
    // those keys, so a moved row that the cursor handed out again and changed would show up as a
    // difference.
    Model moved;
    while (c->NextRow()) {
      int k = std::stoi(ValueText(c, 0));
      // The bit masks work for negative keys too. With pick 2, keys 10 and -6 are deleted (both &
      // 7 give 2), 11 is rewritten (11 & 15 is 9 + 2), and 15 moves to 5015 (15 % 13 is 2).
      if ((k & 7) == pick) {
        ASSERT_TRUE(c->DeleteRow());
        model.erase(k);
      } else if ((k & 15) == 9 + pick) {
        std::string v = value();
        ASSERT_TRUE(c->UpdateRow({{1, v}}));
        model[k] = v;
      } else if (k % 13 == pick && !model.count(k + 5000) && !moved.count(k + 5000)) {
        ASSERT_TRUE(c->UpdateRow({{0, std::to_string(k + 5000)}}));
        moved[k + 5000] = model[k];
        model.erase(k);
      }
    }
    ASSERT_TRUE(c->Finish());
    delete c;
    for (const auto& kv : moved) model[kv.first] = kv.second;
    // Rounds go in fours: 1 commits, 3 rolls back, 0 and 2 leave their changes open. Round 3 thus
    // undoes round 2 as well and returns to the rows of round 1. The last round, 59, is a
    // rollback, so the reopened file must hold the rows committed in round 57.
    if (round % 4 == 3) {
      db->Rollback();
      model = committed;
    } else if (round % 2 == 1) {
      ASSERT_TRUE(db->Commit());
      committed = model;
    }
    ASSERT_EQ(TableRows(db, "t"), ModelRows(model)) << "round " << round;
    if (round % 10 == 9) ExpectSound(db);
  }
  ASSERT_TRUE(db->Close());
  delete db;
  // A new database object has to take its rows from the file, so this comparison also covers what
  // was written, not just the pages held in memory.
  db = EngineDatabase::Open(fs, "r.db", &fault);
  ASSERT_NE(db, nullptr);
  EXPECT_EQ(TableRows(db, "t"), ModelRows(model));
  IntegrityReport r = CheckIntegrity(db);
  EXPECT_TRUE(r.Sound());
  // Guards the test itself: with only a few pages the tree would hardly have split.
  EXPECT_GT(r.pages, 50u);
  delete db;
}

TEST(DbTree, AnItemThatFillsThePageExactlyDoesNotSplit) {
  MemoryFiles fs;
  DbFault fault;
  DatabaseFile* f = DatabaseFile::Create(fs, "s.db", &fault);
  ASSERT_NE(f, nullptr);
  uint32_t tree;
  ASSERT_TRUE(CreateTree(f, "x", &tree));
  {
  // The block ends the life of both handles before the file they work on is rolled back and
  // deleted.
  TreeHandle h(f, tree);
  // The header is subtracted so that the whole item takes 4000 bytes. The next item, sized the
  // same way, takes kItemAreaSize - 4000, and together they leave no byte free.
  std::vector<uint8_t> payload(4000 - kItemHeaderSize, 0);
  ASSERT_TRUE(h.InsertRecord(payload.data(), int32_t(payload.size())));
  std::vector<uint8_t> rest(kItemAreaSize - 4000 - kItemHeaderSize, 0);
  ASSERT_TRUE(h.InsertRecord(rest.data(), int32_t(rest.size())));
  EXPECT_EQ(f->PageCount(), 2u);  // catalog and the full leaf
  uint8_t one[4] = {};
  ASSERT_TRUE(h.InsertRecord(one, 4));
  EXPECT_EQ(f->PageCount(), 4u);  // a new leaf and a new root
  int n = 0;
  TreeHandle scan(f, tree);
  while (scan.NextMatching()) ++n;
  EXPECT_EQ(n, 3);
  }
  f->Rollback();
  delete f;
}

TEST(DbTree, ManyTreesSplitTheCatalogRoot) {
  MemoryFiles fs;
  DbFault fault;
  EngineDatabase* db = EngineDatabase::Create(fs, "c.db", &fault);
  ASSERT_NE(db, nullptr);
  std::vector<ColumnSpec> cols = {{"a", kTypeInteger, true}};
  for (int i = 0; i < 400; ++i)
    ASSERT_TRUE(db->CreateTable(("table_with_a_long_name_" + std::to_string(i)).c_str(), cols, nullptr, 0));
  // A root that is no longer page 0 shows that the catalog outgrew its first page. Otherwise the
  // lookups after the reopen would not go through a split catalog.
  EXPECT_NE(db->File()->CatalogRoot(), 0u);
  ASSERT_TRUE(db->Close());
  delete db;
  db = EngineDatabase::Open(fs, "c.db", &fault);
  ASSERT_NE(db, nullptr);
  EXPECT_EQ(db->Tables().size(), 400u);
  // The upper-case name must find the table created in lower case.
  ASSERT_TRUE(db->InsertRecord("TABLE_WITH_A_LONG_NAME_399", {{"a", "1"}}));
  ExpectSound(db);
  delete db;
}

TEST(DbTree, ASecondCursorStaysOnItsRowWhileTheFirstInserts) {
  MemoryFiles fs;
  DbFault fault;
  EngineDatabase* db = EngineDatabase::Create(fs, "m.db", &fault);
  ASSERT_NE(db, nullptr);
  std::vector<ColumnSpec> cols = {{"k", kTypeInteger, false}, {"pad", kTypeText, true}};
  uint8_t pk[] = {0};
  ASSERT_TRUE(db->CreateTable("t", cols, pk, 1));
  for (int k = 0; k < 400; k += 2)
    ASSERT_TRUE(db->InsertRecord("t", {{"k", std::to_string(k)}, {"pad", std::string(100, 'p')}}));
  DbCursor* reader = db->OpenTable("t");
  std::vector<int> seen;
  // Fifty even keys from 0 leave the reader on 98.
  for (int i = 0; i < 50; ++i) {
    ASSERT_TRUE(reader->NextRow());
    seen.push_back(std::stoi(ValueText(reader, 0)));
  }
  // Odd keys before and after the reader's row split the leaves under it.
  for (int k = 1; k < 400; k += 2)
    ASSERT_TRUE(db->InsertRecord("t", {{"k", std::to_string(k)}, {"pad", std::string(100, 'q')}}));
  // Read without another NextRow: the inserts must not change the row the reader stands on.
  EXPECT_EQ(ValueText(reader, 0), "98");
  while (reader->NextRow()) seen.push_back(std::stoi(ValueText(reader, 0)));
  delete reader;
  // Every even row once, in order, and the new odd rows after the reader's place.
  std::vector<int> expect;
  for (int k = 0; k < 100; k += 2) expect.push_back(k);
  // Keys 1 to 97 went in behind the reader and stay unseen, while 99 lands directly after its row
  // and must appear. That makes 50 even keys and then 301 consecutive ones.
  for (int k = 99; k < 400; ++k) expect.push_back(k);
  EXPECT_EQ(seen, expect);
  ExpectSound(db);
  delete db;
}

TEST(DbTree, AScanOfALargeTableKeepsTheCacheBounded) {
  MemoryFiles fs;
  DbFault fault;
  EngineDatabase* db = EngineDatabase::Create(fs, "big.db", &fault);
  ASSERT_NE(db, nullptr);
  std::vector<ColumnSpec> cols = {{"pad", kTypeText, true}};
  ASSERT_TRUE(db->CreateTable("t", cols, nullptr, 0));
  for (int i = 0; i < 1500; ++i) ASSERT_TRUE(db->InsertRecord("t", {{"pad", std::string(5000, 'x')}}));
  ASSERT_TRUE(db->Close());
  delete db;
  // Reopening starts with a new cache, so the pages counted below come from this object's work and
  // not from the inserts.
  db = EngineDatabase::Open(fs, "big.db", &fault);
  ASSERT_NE(db, nullptr);
  DbCursor* c = db->OpenTable("t");
  int rows = 0;
  while (c->NextRow()) ++rows;
  delete c;
  EXPECT_EQ(rows, 1500);
  // The bound below means something only if the file has more pages than the cache may keep.
  EXPECT_GT(db->File()->PageCount(), uint32_t(DatabaseFile::kCacheLimit));
  EXPECT_LE(db->File()->CachedPages(), DatabaseFile::kCacheLimit);
  delete db;
}

TEST(DbTree, ACursorKeepsItsPlaceWhenItsLeafComesBackPurged) {
  MemoryFiles fs;
  DbFault fault;
  EngineDatabase* db = EngineDatabase::Create(fs, "p.db", &fault);
  ASSERT_NE(db, nullptr);
  std::vector<ColumnSpec> cols = {{"k", kTypeInteger, false}, {"pad", kTypeText, true}};
  uint8_t pk[] = {0};
  ASSERT_TRUE(db->CreateTable("t", cols, pk, 1));
  // Three rows to a leaf, more leaves than the cache keeps.
  const int rows = 3 * (DatabaseFile::kCacheLimit + 200);
  for (int k = 0; k < rows; ++k) ASSERT_TRUE(db->InsertRecord("t", {{"k", std::to_string(k)}, {"pad", std::string(2500, 'p')}}));
  ASSERT_TRUE(db->Close());
  delete db;
  db = EngineDatabase::Open(fs, "p.db", &fault);
  ASSERT_NE(db, nullptr);
  {
    DbCursor* writer = db->OpenTable("t");
    ASSERT_TRUE(writer->SeekPrimaryKey({"30"}));  // the row before the reader's, same leaf
    ASSERT_TRUE(writer->DeleteRow());
    delete writer;
  }
  ASSERT_TRUE(db->Commit());
  // The reader stands behind the dead row, which stays in the cached leaf.
  DbCursor* reader = db->OpenTable("t");
  ASSERT_TRUE(reader->SeekPrimaryKey({"31"}));
  DbCursor* other = db->OpenTable("t");  // a scan that pushes the reader's leaf out of the cache
  int n = 0;
  while (other->NextRow()) ++n;
  delete other;
  // Only the deleted key 30 is missing.
  EXPECT_EQ(n, rows - 1);
  // Once the dead item is purged, 31 and 32 lie nearer the start of the page. A byte position
  // remembered from before would miss 32, so the cursor has to find its place again.
  ASSERT_TRUE(reader->NextRow());
  EXPECT_EQ(ValueText(reader, 0), "32");
  // Deleting through the same cursor checks that it also changes the right item. The lookups of
  // 31, 32 and 33 would reveal a neighbour removed by mistake.
  ASSERT_TRUE(reader->DeleteRow());
  delete reader;
  DbCursor* check = db->OpenTable("t");
  EXPECT_TRUE(check->SeekPrimaryKey({"31"}));
  EXPECT_FALSE(check->SeekPrimaryKey({"32"}));
  EXPECT_TRUE(check->SeekPrimaryKey({"33"}));
  delete check;
  delete db;
}

TEST(DbTree, TablesWithoutKeyKeepInsertionOrderAndDuplicates) {
  MemoryFiles fs;
  DbFault fault;
  EngineDatabase* db = EngineDatabase::Create(fs, "n.db", &fault);
  ASSERT_NE(db, nullptr);
  std::vector<ColumnSpec> cols = {{"a", kTypeInteger, true}};
  // No key columns are given, so the second "3" below is accepted as a row of its own.
  ASSERT_TRUE(db->CreateTable("t", cols, nullptr, 0));
  for (const char* v : {"3", "1", "3"}) ASSERT_TRUE(db->InsertRecord("t", {{"a", v}}));
  DbCursor* c = db->OpenTable("t");
  ASSERT_TRUE(c->NextRow());
  ASSERT_TRUE(c->UpdateRow({{0, "9"}}));  // a fresh row id: it moves to the end
  ASSERT_TRUE(c->Finish());
  delete c;
  // From 3, 1, 3 the first row leaves the front and returns as 9 at the end.
  EXPECT_EQ(TableRows(db, "t"), (std::vector<std::string>{"1", "3", "9"}));
  delete db;
}

}  // namespace
}  // namespace test
}  // namespace db
}  // namespace vx
