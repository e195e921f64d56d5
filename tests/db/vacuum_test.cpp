// Vacuum: the rewritten file holds the same rows, blobs and schema in fewer
// pages, and a crash at any step of it leaves a whole file at the path.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "db_test_util.h"
#include "db/tables/vacuum.h"
#include "memory_files.h"

namespace vx {
namespace db {
namespace test {
namespace {

// Rows inserted in a shuffled order, every third deleted, some with blobs.
void Prepare(MemoryFiles& fs, std::vector<std::string>* rows) {
  DbFault fault;
  EngineDatabase* db = EngineDatabase::Create(fs, "v.db", &fault);
  uint8_t pk[] = {0};
  db->CreateTable("t", {{"k", kTypeInteger, false}, {"v", kTypeText, true}, {"b", kTypeLongText, true}}, pk, 1);
  db->CreateTable("log", {{"line", kTypeText, true}}, nullptr, 0);
  std::vector<int> keys;
  for (int k = 0; k < 1500; ++k) keys.push_back(k);
  // The fixed seed gives the same order on every run with the same standard library, so the layout
  // of the file is repeatable.
  std::shuffle(keys.begin(), keys.end(), std::mt19937(3));
  for (int k : keys) {
    std::vector<ValueSpec> row = {{"k", std::to_string(k)}, {"v", std::string(30 + k % 50, 'v')}};
    // Six rows get a long text, from 6000 characters for key 0 to 7250 for key 1250.
    if (k % 250 == 0) row.push_back({"b", std::string(6000 + k, 'b')});
    ASSERT_TRUE(db->InsertRecord("t", row));
    if (k % 100 == 0) {
      ASSERT_TRUE(db->InsertRecord("log", {{"line", "row " + std::to_string(k)}}));
    }
  }
  // Ends the transaction with the inserts, so the deletes below form one of their own.
  ASSERT_TRUE(db->Commit());
  DbCursor* c = db->OpenTable("t");
  // The scan runs in key order over keys 0 to 1499, so i equals the key and the multiples of 3 go.
  // That leaves 1000 rows, four of them with a long text; keys 0 and 750 lose theirs.
  for (int i = 0; c->NextRow(); ++i)
    if (i % 3 == 0) c->DeleteRow();
  delete c;
  ASSERT_TRUE(db->Close());
  delete db;
  db = EngineDatabase::Open(fs, "v.db", &fault);
  *rows = TableRows(db, "t");
  std::vector<std::string> log = TableRows(db, "log");
  // Rows of "t" first, then those of "log". RowsAt builds its list in the same order, and the
  // comparisons rely on that.
  rows->insert(rows->end(), log.begin(), log.end());
  delete db;
}

std::vector<std::string> RowsAt(MemoryFiles& fs) {
  DbFault fault;
  EngineDatabase* db = EngineDatabase::Open(fs, "v.db", &fault);
  // This text matches no expected list, so a file that cannot be opened shows up as a failed
  // comparison.
  if (!db) return {"<not opened>"};
  std::vector<std::string> rows = TableRows(db, "t");
  std::vector<std::string> log = TableRows(db, "log");
  rows.insert(rows.end(), log.begin(), log.end());
  ExpectSound(db);
  delete db;
  return rows;
}

TEST(DbVacuum, TheCopyHoldsEverythingInFewerPages) {
  MemoryFiles fs;
  std::vector<std::string> rows;
  Prepare(fs, &rows);
  size_t before = fs.files["v.db"].size();
  std::string error;
  ASSERT_TRUE(VacuumDatabase(fs, "v.db", &error)) << error;
  EXPECT_EQ(fs.files.count("v.db-vacuum"), 0u);
  // A third of the rows were deleted; the copy packs the rest.
  EXPECT_LT(fs.files["v.db"].size() * 10, before * 7) << before << " -> " << fs.files["v.db"].size();
  EXPECT_EQ(RowsAt(fs), rows);
  // The file goes on as before: new rows take ids above the old ones.
  DbFault fault;
  EngineDatabase* db = EngineDatabase::Open(fs, "v.db", &fault);
  ASSERT_TRUE(db->InsertRecord("t", {{"k", "100000"}, {"b", std::string(5000, 'n')}}));
  ASSERT_TRUE(db->Close());
  delete db;
  std::vector<std::string> now = RowsAt(fs);
  EXPECT_EQ(now.size(), rows.size() + 1);
}

TEST(DbVacuum, ACrashAtAnyStepLeavesAWholeFile) {
  MemoryFiles clean;
  std::vector<std::string> rows;
  Prepare(clean, &rows);
  // A full run on a copy measures the work of the vacuum alone, as the difference in spent; the
  // clean files stay unchanged for the crash runs.
  MemoryFiles measure = clean;
  long start = measure.spent;
  std::string error;
  ASSERT_TRUE(VacuumDatabase(measure, "v.db", &error));
  long steps = measure.spent - start;
  // Samples the crash points instead of trying each one. With 400 steps the stride is 11, giving k
  // = 0, 11, 22 up to 396.
  for (long k = 0; k <= steps; k += 1 + steps / 40) {
    MemoryFiles fs = clean;
    fs.budget = k;
    // The result is ignored, since the run may fail or succeed depending on where the budget ends.
    VacuumDatabase(fs, "v.db", &error);
    // Ends the simulated crash, so that the files can be opened again for the comparison.
    fs.Revive();
    // Old file or new, the rows must be the same.
    EXPECT_EQ(RowsAt(fs), rows) << "crash at step " << k << " of " << steps;
  }
}

// A power cut at any step, keeping any part of what was not flushed: the file
// at the path is the old one or the copy, whole, and no journal of the old
// file is applied to the copy.
TEST(DbVacuum, APowerCutAtAnyStepLeavesAWholeFile) {
  MemoryFiles clean;
  std::vector<std::string> rows;
  Prepare(clean, &rows);
  MemoryFiles measure = clean;
  measure.TrackDisk();  // flushes count as steps
  long start = measure.spent;
  std::string error;
  ASSERT_TRUE(VacuumDatabase(measure, "v.db", &error));
  long steps = measure.spent - start;
  std::vector<long> at;
  for (long k = 0; k < steps; k += 1 + steps / 30) at.push_back(k);
  for (long k = steps - 6; k <= steps; ++k) at.push_back(k);  // around the replace
  for (long k : at) {
    MemoryFiles fs = clean;
    fs.TrackDisk();
    fs.budget = k;
    VacuumDatabase(fs, "v.db", &error);
    std::vector<std::function<bool()>> cuts = {[] { return false; }, [] { return true; }};
    for (unsigned s = 0; s < 4; ++s) cuts.push_back(MemoryFiles::AtRandom(unsigned(k) * 7 + s));
    for (const auto& keep : cuts) {
      MemoryFiles lost = fs;
      lost.LosePower(keep);
      EXPECT_EQ(RowsAt(lost), rows) << "power lost at step " << k << " of " << steps;
    }
  }
}

// Every id comes from one counter; a vacuum numbers the copy from 1, so a
// file whose counter ran out takes new rows again.
TEST(DbVacuum, TheCopyIsNumberedAfreshAndAnExhaustedCounterRefusesTheCommit) {
  MemoryFiles fs;
  std::vector<std::string> rows;
  Prepare(fs, &rows);
  DbFault fault;
  EngineDatabase* db = EngineDatabase::Open(fs, "v.db", &fault);
  db->File()->RaiseIdCounter(0xFFFFFFF0u);
  ASSERT_TRUE(db->Commit());
  int committed = 0;
  for (int i = 0; i < 40; ++i) {
    if (!db->InsertRecord("t", {{"k", std::to_string(200000 + i)}, {"b", std::string(5000, 'x')}})) break;
    if (!db->Commit()) break;
    ++committed;
  }
  EXPECT_GT(committed, 0);
  EXPECT_LT(committed, 16);
  EXPECT_EQ(db->ErrorCode(), 2009);
  EXPECT_NE(db->ErrorMessage().find("vacuum"), std::string::npos) << db->ErrorMessage();
  db->Rollback();
  // Refused: the rows are those committed, and the file is sound.
  std::vector<std::string> now = TableRows(db, "t");
  ExpectSound(db);
  EXPECT_FALSE(db->InsertRecord("t", {{"k", "300000"}, {"b", std::string(9000, 'y')}}) && db->Commit());
  db->Rollback();
  EXPECT_EQ(TableRows(db, "t"), now);
  ASSERT_TRUE(db->Close());
  delete db;
  std::vector<std::string> expected = now;
  std::vector<std::string> log;
  {
    db = EngineDatabase::Open(fs, "v.db", &fault);
    log = TableRows(db, "log");
    delete db;
  }
  std::string error;
  ASSERT_TRUE(VacuumDatabase(fs, "v.db", &error)) << error;
  db = EngineDatabase::Open(fs, "v.db", &fault);
  ASSERT_NE(db, nullptr);
  EXPECT_EQ(TableRows(db, "t"), expected);
  EXPECT_EQ(TableRows(db, "log"), log);
  EXPECT_LT(db->File()->IdCounter(), 10000u);
  ExpectSound(db);
  EXPECT_TRUE(db->InsertRecord("t", {{"k", "300000"}, {"b", std::string(9000, 'y')}}));
  EXPECT_TRUE(db->Commit());
  ExpectSound(db);
  delete db;
}

// A copy an interrupted vacuum left behind is removed, never written through.
TEST(DbVacuum, AStaleCopyIsReplaced) {
  MemoryFiles fs;
  std::vector<std::string> rows;
  Prepare(fs, &rows);
  fs.files["v.db-vacuum"] = std::vector<uint8_t>(100000, 0x55);
  fs.files["v.db-vacuum-journal"] = std::vector<uint8_t>(300, 0x66);
  std::string error;
  ASSERT_TRUE(VacuumDatabase(fs, "v.db", &error)) << error;
  EXPECT_EQ(fs.files.count("v.db-vacuum"), 0u);
  EXPECT_EQ(RowsAt(fs), rows);
}

TEST(DbVacuum, ADamagedFileIsLeftAsItIs) {
  MemoryFiles fs;
  std::vector<std::string> rows;
  Prepare(fs, &rows);
  std::vector<uint8_t>& f = fs.files["v.db"];
  f[f.size() - 1] = 9;  // slack of the last page
  // A copy, taken after the damage, so the comparison below shows that the refused vacuum changed
  // nothing.
  std::vector<uint8_t> before = f;
  std::string error;
  EXPECT_FALSE(VacuumDatabase(fs, "v.db", &error));
  EXPECT_NE(error.find("damaged"), std::string::npos) << error;
  EXPECT_EQ(fs.files["v.db"], before);
  EXPECT_FALSE(VacuumDatabase(fs, "none.db", &error));
  EXPECT_EQ(error, "no such file");
}

}  // namespace
}  // namespace test
}  // namespace db
}  // namespace vx
