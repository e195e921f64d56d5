// Tables, schema, records and their errors, over an in-memory file system and
// (once) over a real file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>

#include "db/storage/blob_store.h"
#include "db_test_util.h"
#include "memory_files.h"

namespace vx {
namespace db {
namespace test {
namespace {

// Exercises the table layer through an EngineDatabase kept in a MemoryFiles object: rows go in as
// column name and text pairs, and are read back through cursors or as joined text rows. The
// fixture creates an empty database before each test that uses it, and TearDown has it checked for
// soundness before deleting it, so a test must leave db_ either consistent or null. Reopen closes
// and loads the same file again, which separates what was really stored from what only lived in
// memory. Later tests go below the cursors, to damage page bytes in the stored file or to count
// blob records in their tree.
class TableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DbFault fault;
    db_ = EngineDatabase::Create(fs_, "t.db", &fault);
    ASSERT_NE(db_, nullptr);
  }
  void TearDown() override {
    // Null when creation or reopening failed, or when a test deleted the database itself and
    // cleared the pointer.
    if (db_) {
      ExpectSound(db_);
      delete db_;
    }
  }
  // Close also stores the pending transaction: tests insert rows, call this without Commit and
  // still expect to read them back. Cursors opened earlier belong to the deleted database, so
  // delete them first.
  void Reopen() {
    ASSERT_TRUE(db_->Close());
    delete db_;
    DbFault fault;
    db_ = EngineDatabase::Open(fs_, "t.db", &fault);
    ASSERT_NE(db_, nullptr);
  }
  bool Insert(const char* table, std::vector<ValueSpec> values) { return db_->InsertRecord(table, values); }
  // The key array holds column positions, here just 0 for id. The false in a column spec makes it
  // reject nulls, so an insert without id fails while name and born may be left out.
  void People() {
    std::vector<ColumnSpec> cols = {{"id", kTypeInteger, false}, {"Name", kTypeText, true}, {"born", kTypeDate, true}};
    uint8_t pk[] = {0};
    ASSERT_TRUE(db_->CreateTable("people", cols, pk, 1));
  }
  MemoryFiles fs_;
  EngineDatabase* db_ = nullptr;
};

TEST_F(TableTest, RowsSurviveCommitAndReopenInKeyOrder) {
  People();
  ASSERT_TRUE(Insert("people", {{"id", "2"}, {"name", "Bea"}, {"born", "1999-12-31"}}));
  // Table and column names match without regard to case, the values may come in any order, and the
  // omitted born reads as NULL. Id -1 goes in second but must come out first, so integer keys sort
  // by signed value.
  ASSERT_TRUE(Insert("PEOPLE", {{"NAME", "Al"}, {"id", "-1"}}));
  Reopen();
  EXPECT_EQ(TableRows(db_, "people"), (std::vector<std::string>{"-1|Al|NULL", "2|Bea|1999-12-31"}));
}

TEST_F(TableTest, SeekByPrimaryKeyFindsLiveRowsOnly) {
  std::vector<ColumnSpec> cols = {{"a", kTypeText, false}, {"b", kTypeInteger, false}, {"v", kTypeInteger, true}};
  uint8_t pk[] = {1, 0};  // key (b, a)
  ASSERT_TRUE(db_->CreateTable("k", cols, pk, 2));
  // Row i gets the key (i / 2, parity), so each b has an "even" and an "odd" row: 154 is (77,
  // even) and 155 is (77, odd). The last two rows are 298 at (149, even) and 299 at (149, odd).
  for (int i = 0; i < 300; ++i)
    ASSERT_TRUE(Insert("k", {{"a", i % 2 ? "odd" : "even"}, {"b", std::to_string(i / 2)}, {"v", std::to_string(i)}}));
  DbCursor* c = db_->OpenTable("k");
  ASSERT_TRUE(c->SeekPrimaryKey({"77", "odd"}));
  EXPECT_EQ(ValueText(c, 2), "155");
  ASSERT_TRUE(c->UpdateRow({{2, "-1"}}));  // same key: the old version dies beside the new
  ASSERT_TRUE(c->SeekPrimaryKey({"77", "odd"}));
  EXPECT_EQ(ValueText(c, 2), "-1");
  ASSERT_TRUE(c->DeleteRow());
  // The deleted row must not be found, nor its older version from before the update.
  EXPECT_FALSE(c->SeekPrimaryKey({"77", "odd"}));
  EXPECT_FALSE(c->SeekPrimaryKey({"77", "Odd"}));
  // Row (77, even) is still live, so this shows that a seek needs a value for every key column and
  // does not settle for a leading part.
  EXPECT_FALSE(c->SeekPrimaryKey({"77"}));
  ASSERT_TRUE(c->SeekPrimaryKey({"149", "even"}));
  EXPECT_TRUE(c->NextRow());  // then on in key order
  EXPECT_EQ(ValueText(c, 2), "299");
  EXPECT_FALSE(c->NextRow());
  delete c;
}

// Text keys that share long beginnings or are prefixes of one another, put in
// no order and seeked between inserts: every one is found, nothing else is.
TEST_F(TableTest, SeeksFindTextKeysThatShareTheirBeginnings) {
  // The temporary vector lives until the end of the full statement, so its data pointer stays
  // valid throughout the call.
  ASSERT_TRUE(db_->CreateTable("w", {{"k", kTypeText, false}, {"v", kTypeInteger, true}}, std::vector<uint8_t>{0}.data(), 1));
  std::vector<std::string> keys;
  for (int i = 0; i < 400; ++i) {
    std::string base = i % 3 == 0 ? "common-prefix-" : i % 3 == 1 ? "c" : "";
    // 7 and 400 share no factor, so i * 7 % 400 gives each number from 0 to 399 once and no two
    // keys collide. The first three are "common-prefix-0", "c7" and "14".
    keys.push_back(base + std::to_string(i * 7 % 400));
  }
  keys.push_back("co");
  keys.push_back("common");
  // The fixed seed gives the same order on each run with a given standard library, so a failure
  // can be repeated.
  std::shuffle(keys.begin(), keys.end(), std::mt19937(9));
  DbCursor* c = db_->OpenTable("w");
  for (size_t i = 0; i < keys.size(); ++i) {
    ASSERT_TRUE(Insert("w", {{"k", keys[i]}, {"v", std::to_string(i)}}));
    // Index i / 2 is at most i, so this key is already in. The cursor was opened on an empty table
    // and has to find rows added since, while the tree grows under it.
    const std::string& back = keys[i / 2];
    ASSERT_TRUE(c->SeekPrimaryKey({back})) << back;
  }
  for (size_t i = 0; i < keys.size(); ++i) {
    ASSERT_TRUE(c->SeekPrimaryKey({keys[i]})) << keys[i];
    EXPECT_EQ(ValueText(c, 1), std::to_string(i));
  }
  // Near misses around real keys: "common-prefix-40" and "c4" exist, so two of these extend a
  // stored key, while "commo" falls between "co" and "common". The empty string and "zzz" try the
  // two ends.
  for (const char* absent : {"common-prefix-", "common-prefix-4000", "c4000", "commo", "", "zzz"})
    EXPECT_FALSE(c->SeekPrimaryKey({absent})) << absent;
  delete c;
}

TEST_F(TableTest, ACursorWhoseRowWasRolledBackChangesNoOtherRow) {
  People();
  ASSERT_TRUE(Insert("people", {{"id", "1"}}));
  ASSERT_TRUE(Insert("people", {{"id", "3"}}));
  ASSERT_TRUE(db_->Commit());
  ASSERT_TRUE(Insert("people", {{"id", "2"}}));
  DbCursor* c = db_->OpenTable("people");
  ASSERT_TRUE(c->SeekPrimaryKey({"2"}));
  db_->Rollback();
  // The row under the cursor went with the rollback. Acting on whatever now sits at that position
  // would damage row 1 or 3, so both changes must be refused.
  EXPECT_FALSE(c->DeleteRow());
  EXPECT_FALSE(c->UpdateRow({{1, "x"}}));
  EXPECT_TRUE(c->NextRow());  // on with the row after
  EXPECT_EQ(ValueText(c, 0), "3");
  delete c;
  EXPECT_EQ(TableRows(db_, "people"), (std::vector<std::string>{"1|NULL|NULL", "3|NULL|NULL"}));
}

TEST_F(TableTest, InsertErrorsCarryTheirCodesAndMessages) {
  People();
  // Each case must fail without leaving a row behind; the final row list, which holds only id 7,
  // proves it for all of them.
  struct Case {
    const char* table;
    std::vector<ValueSpec> values;
    int32_t code;
    const char* message;
  } cases[] = {
      {"nobody", {{"id", "1"}}, 2003, "Unknown table nobody"},
      {"people", {{"name", "x"}}, 2003, "NotNull column violation"},
      {"people", {{"id", "1"}, {"age", "3"}}, 2003, "Unknown column"},
      {"people", {{"id", "1"}, {"born", "12/31/1999"}}, 2003, "Invalid date format"},
      {"people", {{"id", "1"}, {"name", std::string(8200, 'x')}}, 2006, "Insert failed: data too long"},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(Insert(c.table, c.values));
    EXPECT_EQ(db_->ErrorCode(), c.code) << c.message;
    EXPECT_EQ(db_->ErrorMessage(), c.message);
  }
  ASSERT_TRUE(Insert("people", {{"id", "7"}}));
  // A successful insert clears the error left by the last failing case.
  EXPECT_EQ(db_->ErrorCode(), 0);
  EXPECT_FALSE(Insert("people", {{"id", "7"}}));
  EXPECT_EQ(db_->ErrorCode(), 2005);
  EXPECT_EQ(db_->ErrorMessage(), "Insert failed: primary key violation");
  EXPECT_EQ(TableRows(db_, "people"), (std::vector<std::string>{"7|NULL|NULL"}));
}

TEST_F(TableTest, TheLongestRecordThatFitsIsStored) {
  std::vector<ColumnSpec> cols = {{"t", kTypeText, true}};
  ASSERT_TRUE(db_->CreateTable("w", cols, nullptr, 0));
  // item header 6 + row id 4 + column, type, length 6 = 16 bytes around the text.
  EXPECT_TRUE(Insert("w", {{"t", std::string(kItemAreaSize - 16, 'a')}}));
  // One byte more than the longest text that fits. The row count of 3 at the end shows that this
  // failure stored nothing.
  EXPECT_FALSE(Insert("w", {{"t", std::string(kItemAreaSize - 15, 'a')}}));
  EXPECT_EQ(db_->ErrorCode(), 2006);
  EXPECT_TRUE(Insert("w", {{"t", "short"}}));
  // Two records of full size cannot share a page, so this one also forces the tree to make room
  // around the short row.
  EXPECT_TRUE(Insert("w", {{"t", std::string(kItemAreaSize - 16, 'b')}}));
  EXPECT_EQ(TableRows(db_, "w").size(), 3u);
}

TEST_F(TableTest, TextConversions) {
  std::vector<ColumnSpec> cols = {{"s", kTypeSmallInt, true}, {"i", kTypeInteger, true}, {"b", kTypeBoolean, true},
                                  {"t", kTypeTime, true},     {"d", kTypeDouble, true},  {"f", kTypeFloat, true}};
  ASSERT_TRUE(db_->CreateTable("v", cols, nullptr, 0));
  // Conversions are lenient: 70000 wraps to 16 bits as 70000 - 65536 = 4464, "12a3" loses its
  // letter and gives 123, the double stops at the first character that does not fit, and &hFF is
  // read as hexadecimal 255.
  ASSERT_TRUE(Insert("v", {{"s", "70000"}, {"i", "12a3"}, {"b", "TRUE"}, {"t", "10:30"}, {"d", "  12.5abc"}, {"f", "&hFF"}}));
  // For a boolean "yes" counts as false, and a double without any digits becomes 0 rather than an
  // error. Times are stricter: the lone "10" below is refused.
  ASSERT_TRUE(Insert("v", {{"i", "-5"}, {"b", "yes"}, {"t", "1:2:3"}, {"d", "abc"}}));
  EXPECT_FALSE(Insert("v", {{"t", "10"}}));
  EXPECT_EQ(db_->ErrorMessage(), "Invalid time format");
  EXPECT_EQ(TableRows(db_, "v"),
            (std::vector<std::string>{"4464|123|true|10:30:0|12.5|255", "NULL|-5|false|1:2:3|0|NULL"}));
}

// Numbers from text: plain integers as scanf reads them, the rest by scanf.
TEST(NumberText, ReadsAsScanfDoes) {
  for (const char* t : {"0", "-0", "7", "-123456789", "999999999", "1234567890", "-", "", "12a", " 5", "1e3", "0.5",
                        "-2147483648", "00012"}) {
    double d = 0;
    // For "-" and "" scanf converts nothing, and the expected result is then plain zero.
    if (std::sscanf(t, "%lf", &d) != 1) d = 0;
    double n = NumberFromText(t);
    // The sign bit is compared separately because -0.0 == 0.0 holds, so equality alone would let
    // "-0" lose its sign.
    EXPECT_TRUE(n == d && std::signbit(n) == std::signbit(d)) << t << ": " << n << " " << d;
  }
}

TEST_F(TableTest, CreateTableErrors) {
  People();
  std::vector<ColumnSpec> cols = {{"a", kTypeInteger, true}};
  // Differs from the existing table only in case, which is enough to clash; the message repeats
  // the name as the caller wrote it.
  EXPECT_FALSE(db_->CreateTable("People", cols, nullptr, 0));
  EXPECT_EQ(db_->ErrorCode(), 2000);
  EXPECT_EQ(db_->ErrorMessage(), "Unable to create People because it already exists");
  std::vector<ColumnSpec> stamp = {{"a", kTypeTimestamp, true}};
  EXPECT_FALSE(db_->CreateTable("s", stamp, nullptr, 0));
  EXPECT_EQ(db_->ErrorCode(), 2002);
  EXPECT_EQ(db_->ErrorMessage(), "Unable to create s because an unsupported column type was used");
  EXPECT_FALSE(db_->AddColumn("nope", {"c", kTypeInteger, true}));
  EXPECT_EQ(db_->ErrorMessage(), "Unable to add column c because table 'nope' doesn't exist");
  EXPECT_FALSE(db_->AddColumn("people", {"c", kTypeTimestamp, true}));
  EXPECT_EQ(db_->ErrorMessage(), "Unable to add c because an unsupported  type was used");
}

TEST_F(TableTest, SchemaCursors) {
  People();
  ASSERT_TRUE(db_->AddColumn("people", {"age", kTypeSmallInt, true}));
  DbCursor* t = db_->TableSchemaCursor();
  EXPECT_EQ(Rows(t), (std::vector<std::string>{"people"}));
  delete t;
  DbCursor* f = db_->FieldSchemaCursor("people");
  ASSERT_NE(f, nullptr);
  // Collated name order, not creation order.
  EXPECT_EQ(Rows(f), (std::vector<std::string>{"age|2|false|false", "born|8|false|false", "id|3|true|true",
                                                "Name|5|false|false"}));
  delete f;
  // An unknown table gives a null pointer, not an empty cursor, so callers must test the result
  // before using it.
  EXPECT_EQ(db_->FieldSchemaCursor("nobody"), nullptr);
}

TEST_F(TableTest, AddedColumnTakesTheSmallestFreeIdAndOldRowsReadNull) {
  People();
  // Row 1 is written before the age column exists. It is not given a value later; reading it must
  // supply the fourth NULL.
  ASSERT_TRUE(Insert("people", {{"id", "1"}}));
  ASSERT_TRUE(db_->AddColumn("people", {"age", kTypeInteger, true}));
  ASSERT_TRUE(Insert("people", {{"id", "2"}, {"age", "40"}}));
  Reopen();
  EXPECT_EQ(TableRows(db_, "people"), (std::vector<std::string>{"1|NULL|NULL|NULL", "2|NULL|NULL|40"}));
}

TEST_F(TableTest, UpdateKeepsKeyOrderAndChecksUniqueness) {
  People();
  for (const char* id : {"1", "2", "3"}) ASSERT_TRUE(Insert("people", {{"id", id}, {"name", id}}));
  DbCursor* c = db_->OpenTable("people");
  int seen = 0;
  while (c->NextRow()) {
    ++seen;
    std::string id = ValueText(c, 0);
    if (id == "1") {
      // Uniqueness is checked at once, although the re-insert itself waits. The refused update
      // leaves the cursor on row 1, so the next call can still move it.
      EXPECT_FALSE(c->UpdateRow({{0, "3"}}));  // 3 is taken
      EXPECT_EQ(db_->ErrorCode(), 2005);
      EXPECT_TRUE(c->UpdateRow({{0, "10"}}));  // key moves: re-inserted after the scan
    } else if (id == "2") {
      EXPECT_TRUE(c->UpdateRow({{1, "two"}}));  // same key: in place
    }
  }
  // Had key 10 gone in at once, the scan would have reached it after 3 and counted four rows.
  EXPECT_EQ(seen, 3);  // the moved row is not met again
  // Ends the scan, after which the moved row must stand at its new key. The rows then read 2, 3,
  // 10, in numeric and not text order.
  EXPECT_TRUE(c->Finish());
  delete c;
  EXPECT_EQ(TableRows(db_, "people"), (std::vector<std::string>{"2|two|NULL", "3|3|NULL", "10|1|NULL"}));
  Reopen();
  EXPECT_EQ(TableRows(db_, "people"), (std::vector<std::string>{"2|two|NULL", "3|3|NULL", "10|1|NULL"}));
}

TEST_F(TableTest, RollbackDiscardsTheTransactionAndTheSchemaFollows) {
  People();
  ASSERT_TRUE(Insert("people", {{"id", "1"}}));
  ASSERT_TRUE(db_->Commit());
  ASSERT_TRUE(Insert("people", {{"id", "2"}}));
  DbCursor* c = db_->OpenTable("people");
  ASSERT_TRUE(c->NextRow());
  ASSERT_TRUE(c->DeleteRow());
  delete c;
  ASSERT_TRUE(Insert("people", {{"id", "1"}}));  // inserted, deleted, inserted again
  std::vector<ColumnSpec> cols = {{"a", kTypeInteger, true}};
  ASSERT_TRUE(db_->CreateTable("later", cols, nullptr, 0));
  // Undoes the insert of 2, both changes to row 1 and the new table together. FindTable must then
  // return null, so the schema held in memory has to go back along with the pages.
  db_->Rollback();
  EXPECT_EQ(TableRows(db_, "people"), (std::vector<std::string>{"1|NULL|NULL"}));
  EXPECT_EQ(db_->FindTable("later"), nullptr);
  Reopen();
  EXPECT_EQ(TableRows(db_, "people"), (std::vector<std::string>{"1|NULL|NULL"}));
}

TEST_F(TableTest, DeferredReinsertsGoInAtCommitAndAwayAtRollback) {
  People();
  ASSERT_TRUE(Insert("people", {{"id", "1"}}));
  ASSERT_TRUE(Insert("people", {{"id", "2"}}));
  ASSERT_TRUE(db_->Commit());
  DbCursor* c = db_->OpenTable("people");
  ASSERT_TRUE(c->NextRow());
  ASSERT_TRUE(c->UpdateRow({{0, "5"}}));
  // Key 5 becomes part of the committed state here, which is why it outlives the later rollback.
  ASSERT_TRUE(db_->Commit());  // the cursor is still open: its moved row goes in first
  ASSERT_TRUE(c->NextRow());
  ASSERT_TRUE(c->UpdateRow({{0, "6"}}));
  // Row 2 returns to its old key, and deleting the cursor afterwards must not bring the pending 6
  // back.
  db_->Rollback();  // and this move is forgotten with the rest of the transaction
  delete c;
  EXPECT_EQ(TableRows(db_, "people"), (std::vector<std::string>{"2|NULL|NULL", "5|NULL|NULL"}));
}

TEST_F(TableTest, ADamagedFileGivesAnErrorOnTheCallThatMeetsIt) {
  People();
  // Enough rows to spread over several pages, so that the tree has interior nodes to damage as
  // well as leaves.
  for (int k = 0; k < 400; ++k) ASSERT_TRUE(Insert("people", {{"id", std::to_string(k)}, {"name", std::string(50, 'n')}}));
  ASSERT_TRUE(db_->Close());
  delete db_;
  // Keeps TearDown away from the deleted database; the loops below open and delete their own.
  db_ = nullptr;
  std::vector<uint8_t> good = fs_.files["t.db"];
  // The file is a 64-byte header followed by pages of 8192 bytes, so page n starts at 64 + n *
  // 8192.
  size_t pages = (good.size() - 64) / 8192;
  struct Damage {
    const char* what;
    int offset;  // within the page
    uint8_t byte;
  } damages[] = {
      {"used bytes beyond the item area", 16, 0xFF},
      {"an item length of zero", 18, 0x00},
      {"an unknown page tag", 0, 0x12},
      {"a child page beyond the file", 18 + 8, 0x7F},
  };
  for (const Damage& d : damages) {
    for (size_t page = 4; page < pages; ++page) {
      // Starts from the undamaged copy each time, so exactly one kind of damage on one page is in
      // play.
      fs_.files["t.db"] = good;
      uint8_t* p = fs_.files["t.db"].data() + 64 + page * 8192;
      bool interior = Get32(p) == kInteriorNode;
      if (d.offset == 18 + 8 && !interior) continue;  // child numbers live in interior nodes
      if (d.offset == 18) p[19] = 0;  // the item's length word, both bytes
      p[d.offset] = d.byte;
      DbFault fault;
      EngineDatabase* db = EngineDatabase::Open(fs_, "t.db", &fault);
      if (!db) continue;  // refused at open: also an error, not a crash
      DbCursor* c = db->OpenTable("people");
      ASSERT_NE(c, nullptr);
      int rows = 0;
      while (c->NextRow()) ++rows;
      // The page may lie outside what this scan reads, and then all 400 rows arrive. A short count
      // is acceptable only with error 2008; without it, rows would be missing silently.
      if (rows != 400) {
        EXPECT_EQ(db->ErrorCode(), 2008) << d.what << ", page " << page;
      }
      delete c;
      // The integrity check must notice the damage even where the scan did not touch that page.
      EXPECT_FALSE(CheckIntegrity(db).Sound()) << d.what << ", page " << page;
      delete db;
    }
  }
}

TEST_F(TableTest, ABlobIndexThatNamesItselfReadsAsMissing) {
  std::vector<ColumnSpec> cols = {{"body", kTypeLongBinary, true}};
  ASSERT_TRUE(db_->CreateTable("b", cols, nullptr, 0));
  ASSERT_TRUE(Insert("b", {{"body", std::string(9000, 'z')}}));
  // The index record is the last blob record; point its first pair at itself.
  {
    TreeHandle blobs(db_->File(), db_->BlobTree());
    uint32_t index = 0;
    while (blobs.NextMatching()) index = Get32(blobs.CurrentPayload());
    ASSERT_NE(index, 0u);
    DbCursor* c = db_->OpenTable("b");
    ASSERT_TRUE(c->NextRow());
    // Confirms that the blob reads in full before it is damaged, so the empty result below can
    // only come from the change.
    EXPECT_EQ(ValueText(c, 0).size(), 9000u);
    delete c;
    uint8_t key[4];
    Put32(key, index);
    bool found;
    ASSERT_TRUE(blobs.Seek(key, 4, &found) && found);
    PageRef page = db_->File()->GetPage(db_->File()->PageCount() - 1);
    // Items lie end to end and each starts with its own length, which gives the step to the next.
    // The payload follows a 6-byte item header, so its id is at off + 6. The record is looked for
    // on the file's last page only.
    for (int32_t off = 0; off < page.used(); off += Get16(page.items() + off))
      if (Get32(page.items() + off + 6) == index) Put32(page.items() + off + 20, index);
  }
  DbCursor* c = db_->OpenTable("b");
  ASSERT_TRUE(c->NextRow());
  EXPECT_EQ(ValueText(c, 0), "");  // a blob that cannot be read comes back empty
  delete c;
  // Nothing was committed, so this drops the table together with the altered page, and TearDown
  // gets a sound database to check.
  db_->Rollback();
}

TEST_F(TableTest, UpdatingALongValueFreesTheOldBlobOnlyOnceReplaced) {
  std::vector<ColumnSpec> cols = {{"k", kTypeInteger, false}, {"memo", kTypeLongText, true}, {"d", kTypeDate, true}};
  uint8_t pk[] = {0};
  ASSERT_TRUE(db_->CreateTable("m", cols, pk, 1));
  ASSERT_TRUE(Insert("m", {{"k", "1"}, {"memo", std::string(9000, 'o')}}));
  // Opens a new handle on each call, so every count starts at the first record.
  auto liveBlobRecords = [&]() {
    TreeHandle blobs(db_->File(), db_->BlobTree());
    int n = 0;
    while (blobs.NextMatching()) ++n;
    return n;
  };
  EXPECT_EQ(liveBlobRecords(), 4);  // three chunks and their index
  DbCursor* c = db_->OpenTable("m");
  ASSERT_TRUE(c->NextRow());
  // A failing conversion abandons the update: the old value stays, the new blob goes.
  EXPECT_FALSE(c->UpdateRow({{1, std::string(5000, 'n')}, {2, "not a date"}}));
  EXPECT_EQ(db_->ErrorMessage(), "Invalid date format");
  EXPECT_EQ(liveBlobRecords(), 4);
  ASSERT_TRUE(c->UpdateRow({{1, "short"}}));
  delete c;
  // A value that fits in one chunk has no index record, so one record remains and the four old
  // ones are gone.
  EXPECT_EQ(liveBlobRecords(), 1);
  EXPECT_EQ(TableRows(db_, "m"), (std::vector<std::string>{"1|short|NULL"}));
}

TEST_F(TableTest, BlobsRoundTripAndAreFreedWithTheirRow) {
  std::vector<ColumnSpec> cols = {{"k", kTypeInteger, false}, {"body", kTypeLongText, true}};
  uint8_t pk[] = {0};
  ASSERT_TRUE(db_->CreateTable("docs", cols, pk, 1));
  std::string big;
  // 2100000 characters at 4000 to a chunk make 525 chunks.
  for (int i = 0; i < 2100000; ++i) big += char('a' + i % 26);  // more than 500 chunks: nested index
  // The sizes sit on the edges: nothing at all, exactly one full chunk, and one character more,
  // which needs a second chunk. Each row's key is its size, so the scan returns them in ascending
  // order.
  for (std::string v : {std::string(), std::string(4000, 'x'), std::string(4001, 'y'), big}) {
    ASSERT_TRUE(Insert("docs", {{"k", std::to_string(v.size())}, {"body", v}}));
  }
  Reopen();
  DbCursor* c = db_->OpenTable("docs");
  std::vector<size_t> sizes;
  while (c->NextRow()) {
    std::string body = ValueText(c, 1);
    sizes.push_back(body.size());
    // Comparing inside EXPECT_TRUE keeps a failure from printing two strings of two million
    // characters.
    if (body.size() == big.size()) { EXPECT_TRUE(body == big); }
    if (body.size() == 4001) { EXPECT_EQ(body, std::string(4001, 'y')); }
    // Deletes the row under the cursor in mid-scan; NextRow must still go on to the following one.
    ASSERT_TRUE(c->DeleteRow());
  }
  delete c;
  EXPECT_EQ(sizes, (std::vector<size_t>{0, 4000, 4001, big.size()}));
  // Loads the file again, so the check below sees the stored blob tree and not pages left in
  // memory.
  Reopen();
  TreeHandle blobs(db_->File(), db_->BlobTree());
  EXPECT_FALSE(blobs.NextMatching());  // every chunk and index record went with its row
}

}  // namespace
}  // namespace test
}  // namespace db
}  // namespace vx
