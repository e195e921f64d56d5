// Crash safety: a "machine" that stops at the k-th write (whole or torn), for
// every k across a commit; after each crash the file must open with exactly
// the rows of the last acknowledged commit. And writes that fail without a
// crash (disk full, read-only file) must be reported, never taken as success.
#include <gtest/gtest.h>

#include "db_test_util.h"
#include "memory_files.h"

namespace vx {
namespace db {
namespace test {
namespace {

const std::vector<ColumnSpec> kColumns = {{"k", kTypeInteger, false}, {"v", kTypeText, true}, {"b", kTypeLongText, true}};

// A committed table of 150 rows (two levels of tree), then an open
// transaction that inserts, deletes, updates and grows a blob.
EngineDatabase* Prepared(MemoryFiles& fs) {
  DbFault fault;
  EngineDatabase* db = EngineDatabase::Create(fs, "c.db", &fault);
  uint8_t pk[] = {0};
  db->CreateTable("t", kColumns, pk, 1);
  for (int k = 0; k < 150; ++k) db->InsertRecord("t", {{"k", std::to_string(k * 2)}, {"v", std::string(60, 'a')}});
  db->InsertRecord("t", {{"k", "-1"}, {"b", std::string(9000, 'b')}});
  EXPECT_TRUE(db->Commit());
  return db;
}

void Change(EngineDatabase* db) {
  for (int k = 0; k < 40; ++k) db->InsertRecord("t", {{"k", std::to_string(k * 5 + 1)}, {"v", std::string(80, 'n')}});
  DbCursor* c = db->OpenTable("t");
  int i = 0;
  while (c->NextRow()) {
    if (i % 3 == 0) c->DeleteRow();
    else if (i % 3 == 1) c->UpdateRow({{1, "updated"}, {2, std::string(5000, 'u')}});
    ++i;
  }
  c->Finish();
  delete c;
}

std::vector<std::string> Reopened(MemoryFiles& fs) {
  DbFault fault;
  EngineDatabase* db = EngineDatabase::Open(fs, "c.db", &fault);
  if (!db) return {"<not opened>"};
  std::vector<std::string> rows = TableRows(db, "t");
  ExpectSound(db);
  delete db;
  return rows;
}

struct Expected {
  std::vector<std::string> before, after;
  long commitWrites;
};

// The rows before and after Change, and the steps of its commit.
Expected MeasureCommit(MemoryFiles& fs, EngineDatabase* db) {
  Expected e;
  e.before = TableRows(db, "t");
  Change(db);
  e.after = TableRows(db, "t");
  long start = fs.spent;
  EXPECT_TRUE(db->Commit());
  e.commitWrites = fs.spent - start;
  delete db;
  return e;
}

Expected Measure() {
  MemoryFiles fs;
  return MeasureCommit(fs, Prepared(fs));
}

class CrashTest : public ::testing::TestWithParam<bool> {};

TEST_P(CrashTest, EveryStopInACommitLeavesTheLastCommittedRows) {
  bool torn = GetParam();
  Expected e = Measure();
  ASSERT_GT(e.commitWrites, 5);
  std::printf("a commit of %ld writes\n", e.commitWrites);
  for (long k = 0; k <= e.commitWrites; ++k) {
    MemoryFiles fs;
    EngineDatabase* db = Prepared(fs);
    // A transaction that is rolled back first, then the one that crashes.
    db->InsertRecord("t", {{"k", "100001"}});
    db->Rollback();
    Change(db);
    fs.budget = k;
    fs.torn = torn;
    bool acknowledged = db->Commit();
    delete db;  // the process dies
    fs.Revive();
    std::vector<std::string> rows = Reopened(fs);
    EXPECT_TRUE(rows == (acknowledged ? e.after : e.before)) << "stop at write " << k << (acknowledged ? " (acknowledged)" : "");
    EXPECT_EQ(fs.files.count("c.db-journal"), 0u) << k;
    // The recovered file takes new work.
    DbFault fault;
    db = EngineDatabase::Open(fs, "c.db", &fault);
    ASSERT_NE(db, nullptr);
    EXPECT_TRUE(db->InsertRecord("t", {{"k", "100000"}}));
    EXPECT_TRUE(db->Close());
    delete db;
  }
}

INSTANTIATE_TEST_SUITE_P(WholeAndTornWrites, CrashTest, ::testing::Values(false, true));

// A power cut keeps any subset of the changes since each file's last flush
// and of the names since the folder's last flush: the commit's flushes must
// order what has to be on the disk first. Each cut is tried with every change
// lost, every change kept, and changes kept at random.
std::vector<std::function<bool()>> Cuts(long k) {
  std::vector<std::function<bool()>> cuts = {[] { return false; }, [] { return true; }};
  for (unsigned s = 0; s < 8; ++s) cuts.push_back(MemoryFiles::AtRandom(unsigned(k) * 31 + s));
  return cuts;
}

// The prepared file, closed (so its next commit makes its journal).
MemoryFiles ClosedPrepared() {
  MemoryFiles start;
  EngineDatabase* db = Prepared(start);
  EXPECT_TRUE(db->Close());
  delete db;
  return start;
}

// MeasureCommit on the disk tracked from start (flushes count as steps),
// through the session's database.
Expected MeasureOnDisk(const MemoryFiles& start, const std::function<EngineDatabase*(MemoryFiles&)>& session) {
  MemoryFiles fs = start;
  fs.TrackDisk();
  return MeasureCommit(fs, session(fs));
}

EngineDatabase* OpenC(MemoryFiles& fs) {
  DbFault fault;
  return EngineDatabase::Open(fs, "c.db", &fault);
}

// With a commit before it in the same session (its journal is then there,
// emptied) or without (the commit makes its journal).
class PowerLossTest : public ::testing::TestWithParam<bool> {};

TEST_P(PowerLossTest, EveryStepOfACommitLeavesTheLastCommittedRows) {
  bool second = GetParam();
  MemoryFiles start = ClosedPrepared();
  auto session = [&](MemoryFiles& fs) {
    EngineDatabase* db = OpenC(fs);
    if (second) {
      EXPECT_TRUE(db->InsertRecord("t", {{"k", "100001"}, {"v", "first"}}));
      EXPECT_TRUE(db->Commit());
    }
    return db;
  };
  Expected e = MeasureOnDisk(start, session);
  const long steps = e.commitWrites;
  for (long k = 0; k <= steps; ++k) {
    for (const auto& keep : Cuts(k)) {
      MemoryFiles fs = start;
      fs.TrackDisk();
      EngineDatabase* db = session(fs);
      Change(db);
      fs.budget = k;  // k == steps: the commit completes, then the power goes
      bool acknowledged = db->Commit();
      delete db;
      fs.LosePower(keep);
      std::vector<std::string> rows = Reopened(fs);
      if (acknowledged) EXPECT_TRUE(rows == e.after) << "power lost after the commit, at " << k;
      else EXPECT_TRUE(rows == e.before || rows == e.after) << "power lost at " << k;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(FirstAndSecondCommit, PowerLossTest, ::testing::Values(false, true));

TEST(DbWriteFailure, AFailedJournalKeepsTheTransactionForARetry) {
  MemoryFiles fs;
  EngineDatabase* db = Prepared(fs);
  Change(db);
  std::vector<std::string> after = TableRows(db, "t");
  fs.budget = 2;  // disk full while the journal is written
  EXPECT_FALSE(db->Commit());
  EXPECT_EQ(db->ErrorCode(), 2007);
  EXPECT_EQ(db->ErrorMessage(), "Unable to write the database file");
  fs.Revive();
  EXPECT_EQ(TableRows(db, "t"), after);
  EXPECT_TRUE(db->Commit());
  delete db;
  EXPECT_EQ(Reopened(fs), after);
}

TEST(DbWriteFailure, AFailureInPlaceMakesTheDatabaseRefuseWorkUntilReopened) {
  Expected e = Measure();
  MemoryFiles fs;
  EngineDatabase* db = Prepared(fs);
  Change(db);
  fs.budget = e.commitWrites - 3;  // among the page writes
  EXPECT_FALSE(db->Commit());
  EXPECT_EQ(db->ErrorCode(), 2007);
  fs.Revive();
  EXPECT_FALSE(db->InsertRecord("t", {{"k", "5555"}}));
  EXPECT_EQ(db->ErrorCode(), 2007);
  EXPECT_FALSE(db->Close());
  delete db;
  EXPECT_EQ(Reopened(fs), e.before);
}

TEST(DbWriteFailure, AReadOnlyFileReadsButRefusesChanges) {
  MemoryFiles fs;
  EngineDatabase* db = Prepared(fs);
  std::vector<std::string> rows = TableRows(db, "t");
  ASSERT_TRUE(db->Close());
  delete db;
  fs.readOnly = true;
  DbFault fault;
  db = EngineDatabase::Open(fs, "c.db", &fault);
  ASSERT_NE(db, nullptr);
  EXPECT_EQ(TableRows(db, "t"), rows);
  EXPECT_FALSE(db->InsertRecord("t", {{"k", "5555"}}));
  EXPECT_EQ(db->ErrorCode(), 2007);
  EXPECT_TRUE(db->Close());
  delete db;
}

TEST(DbPowerLoss, TheJournalsFolderEntryIsFlushedBeforeTheFileIsWritten) {
  MemoryFiles fs;
  EngineDatabase* db = Prepared(fs);
  ASSERT_TRUE(db->Close());  // removes the journal
  delete db;
  DbFault fault;
  db = EngineDatabase::Open(fs, "c.db", &fault);
  Change(db);
  std::vector<uint8_t> before = fs.files["c.db"];
  int seen = 0;
  fs.onFolderFlush = [&](const char* path) {
    ++seen;
    EXPECT_STREQ(path, "c.db-journal");
    EXPECT_EQ(fs.files.count("c.db-journal"), 1u);
    EXPECT_TRUE(fs.files["c.db"] == before) << "the file was written in place before its journal was safe";
  };
  ASSERT_TRUE(db->Commit());
  EXPECT_EQ(seen, 1);
  // The journal stays (emptied) for the next commit, which needs no folder flush.
  Change(db);
  ASSERT_TRUE(db->Commit());
  EXPECT_EQ(seen, 1);
  fs.onFolderFlush = nullptr;
  delete db;
}

TEST(DbRecovery, AWholeJournalLeftByACompletedCommitIsStale) {
  // The crash takes the commit's last step, emptying its journal: the header
  // already holds the words the journal names, so the commit stands.
  Expected e = Measure();
  MemoryFiles fs;
  EngineDatabase* db = Prepared(fs);
  Change(db);
  fs.budget = e.commitWrites - 1;
  EXPECT_TRUE(db->Commit());
  delete db;
  fs.Revive();
  ASSERT_GT(fs.files["c.db-journal"].size(), size_t(kPageSize));
  EXPECT_TRUE(Reopened(fs) == e.after);
  EXPECT_EQ(fs.files.count("c.db-journal"), 0u);
}

TEST(DbRecovery, AFlagLeftWithoutJournalIsCleared) {
  MemoryFiles fs;
  EngineDatabase* db = Prepared(fs);
  std::vector<std::string> rows = TableRows(db, "t");
  ASSERT_TRUE(db->Close());
  delete db;
  fs.files["c.db"][15] = 1;  // a run that ended inside a transaction before writing in place
  EXPECT_EQ(Reopened(fs), rows);
  EXPECT_EQ(fs.files["c.db"][15], 0);
  fs.files["c.db"][15] = 1;
  fs.readOnly = true;  // cannot be repaired: refused
  DbFault fault;
  EXPECT_EQ(EngineDatabase::Open(fs, "c.db", &fault), nullptr);
}

// The recoveries of commits cut by a power loss near their end (the header
// written or not, the journal live), each cut again at every step.
TEST(DbPowerLoss, EveryStepOfARecoveryLeavesTheLastCommittedRows) {
  MemoryFiles start = ClosedPrepared();
  Expected e = MeasureOnDisk(start, OpenC);
  const long steps = e.commitWrites;
  int recoveries = 0;
  for (long c = steps - 6; c < steps; ++c) {
    for (unsigned seed = 0; seed < 6; ++seed) {
      MemoryFiles cut = start;
      cut.TrackDisk();
      EngineDatabase* db = OpenC(cut);
      Change(db);
      cut.budget = c;
      db->Commit();  // acknowledged or not, either state is what the journal must keep
      delete db;
      cut.LosePower(MemoryFiles::AtRandom(seed * 977 + unsigned(c)));
      // Only a journal with its mark can be live.
      if (!cut.files.count("c.db-journal") || cut.files["c.db-journal"].size() < size_t(kPageSize) ||
          cut.files["c.db-journal"][0] != 'V')
        continue;
      std::vector<std::string> expected;
      {
        MemoryFiles probe = cut;
        expected = Reopened(probe);
        ASSERT_TRUE(expected == e.before || expected == e.after) << c << " " << seed;
      }
      ++recoveries;
      bool recovered = false;
      for (long k = 0; !recovered && k < 200; ++k) {
        MemoryFiles fs = cut;
        fs.budget = k;  // the power goes at the k-th write or flush of the recovery
        EngineDatabase* r = OpenC(fs);
        recovered = !fs.crashed;
        delete r;
        for (const auto& keep : Cuts(k)) {
          MemoryFiles lost = fs;
          lost.LosePower(keep);
          EXPECT_TRUE(Reopened(lost) == expected) << "commit cut at " << c << ", recovery at " << k;
        }
      }
      EXPECT_TRUE(recovered);
    }
  }
  EXPECT_GT(recoveries, 0);
}

TEST(DbRecovery, AJournalThatCannotBeReadNowKeepsTheFileForALaterOpen) {
  Expected e = Measure();
  MemoryFiles fs;
  EngineDatabase* db = Prepared(fs);
  Change(db);
  fs.budget = e.commitWrites - 3;  // among the page writes: the journal is needed
  ASSERT_FALSE(db->Commit());
  delete db;
  fs.Revive();
  fs.journalLocked = true;
  DbFault fault;
  EngineDatabase* opened = EngineDatabase::Open(fs, "c.db", &fault);
  EXPECT_EQ(opened, nullptr);
  delete opened;
  EXPECT_EQ(fault, DbFault::kReadFailed);
  fs.journalLocked = false;
  EXPECT_TRUE(Reopened(fs) == e.before);
}

TEST(DbRecovery, AStaleJournalAfterACompletedCommitIsIgnored) {
  MemoryFiles fs;
  EngineDatabase* db = Prepared(fs);
  Change(db);
  std::vector<std::string> after = TableRows(db, "t");
  // Keep a copy of the journal as the commit wrote it, as if its delete was lost.
  ASSERT_TRUE(db->Commit());
  delete db;
  fs.files["c.db-journal"] = std::vector<uint8_t>(200, 7);
  EXPECT_EQ(Reopened(fs), after);
  EXPECT_EQ(fs.files.count("c.db-journal"), 0u);
}

}  // namespace
}  // namespace test
}  // namespace db
}  // namespace vx
