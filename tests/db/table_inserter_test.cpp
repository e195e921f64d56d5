// The typed insert path stores what the text path stores for the same values,
// and refuses what it refuses.
#include <gtest/gtest.h>

#include "db/tables/db_cursor.h"
#include "db/tables/table_inserter.h"
#include "db_test_util.h"
#include "memory_files.h"

namespace vx {
namespace db {
namespace test {
namespace {

// Checks TableInserter and bound key seeks against their text counterparts. Each test gets a new
// database with two tables of these same columns, so rows inserted as typed values into one can be
// compared with rows inserted as text into the other. Refusals are checked through the error code
// or message left on the database. Position matters: key definitions refer to columns by index,
// and bound rows follow the order of names given to the inserter.
const std::vector<ColumnSpec> kColumns = {
    {"k", kTypeInteger, false}, {"s", kTypeSmallInt, true}, {"f", kTypeFloat, true},   {"d", kTypeDouble, true},
    {"t", kTypeText, true},     {"b", kTypeBoolean, true},  {"day", kTypeDate, true}, {"long", kTypeLongText, true}};

class TableInserterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DbFault fault;
    db_ = EngineDatabase::Create(fs_, "i.db", &fault);
    // Key entries are column indexes, so 0 makes k the primary key of both tables.
    uint8_t pk[] = {0};
    ASSERT_TRUE(db_->CreateTable("typed", kColumns, pk, 1));
    ASSERT_TRUE(db_->CreateTable("texts", kColumns, pk, 1));
  }
  void TearDown() override { delete db_; }
  MemoryFiles fs_;
  EngineDatabase* db_ = nullptr;
};

TEST_F(TableInserterTest, StoresWhatTheTextPathStores) {
  std::vector<std::string> names = {"k", "s", "f", "d", "t", "b", "day", "long"};
  // 6000 characters are accepted in the long text column; the refusal test shows 9000 being too
  // many for the plain text column t.
  std::string big(6000, 'L');
  {
    TableInserter in(db_, "typed", names);
    ASSERT_TRUE(in.Ready());
    // Values follow the order of names. The boolean is bound as integer 1 and must equal the text
    // "true" below.
    BoundValue row1[] = {BoundValue::Integer(1),       BoundValue::Integer(-7),    BoundValue::Real(1.5),
                         BoundValue::Real(-2.25),      BoundValue::Text("hi", 2),  BoundValue::Integer(1),
                         BoundValue::Text("2001-2-3", 8), BoundValue::Text(big.data(), int32_t(big.size()))};
    ASSERT_TRUE(in.Insert(row1, 8));
    // Numbers into text columns and text into number columns go through text.
    BoundValue row2[] = {BoundValue::Text("2", 1), BoundValue::Real(3.9), BoundValue::Integer(4), BoundValue::Integer(5),
                         BoundValue::Integer(42),  BoundValue(),         BoundValue(),           BoundValue()};
    ASSERT_TRUE(in.Insert(row2, 8));
  }
  ASSERT_TRUE(db_->InsertRecord("texts", {{"k", "1"}, {"s", "-7"}, {"f", "1.5"}, {"d", "-2.25"}, {"t", "hi"},
                                          {"b", "true"}, {"day", "2001-2-3"}, {"long", big}}));
  // Columns left out here must read the same as the empty BoundValue entries of row2, that is, as
  // NULL.
  ASSERT_TRUE(db_->InsertRecord("texts", {{"k", "2"}, {"s", "3"}, {"f", "4"}, {"d", "5"}, {"t", "42"}}));
  EXPECT_EQ(TableRows(db_, "typed"), TableRows(db_, "texts"));
  ExpectSound(db_);
}

TEST_F(TableInserterTest, RefusesWhatTheTextPathRefuses) {
  EXPECT_FALSE(TableInserter(db_, "nothing", {"k"}).Ready());
  // The inserter was a temporary and is already gone; the error is kept by the database.
  EXPECT_EQ(db_->ErrorCode(), kErrBadInput);
  EXPECT_FALSE(TableInserter(db_, "typed", {"k", "nope"}).Ready());
  EXPECT_FALSE(TableInserter(db_, "typed", {"s"}).Ready());  // k is NOT NULL
  EXPECT_EQ(db_->ErrorMessage(), "NotNull column violation");
  TableInserter in(db_, "typed", {"k", "t"});
  ASSERT_TRUE(in.Ready());
  BoundValue a[] = {BoundValue::Integer(9), BoundValue::Text("x", 1)};
  ASSERT_TRUE(in.Insert(a, 2));
  // The same row again repeats key 9, so the primary key refuses it.
  EXPECT_FALSE(in.Insert(a, 2));
  EXPECT_EQ(db_->ErrorCode(), kErrPrimaryKey);
  BoundValue nullKey[] = {BoundValue(), BoundValue::Text("x", 1)};
  EXPECT_FALSE(in.Insert(nullKey, 2));
  EXPECT_EQ(db_->ErrorMessage(), "NotNull column violation");
  std::string tooLong(9000, 'z');
  BoundValue longRow[] = {BoundValue::Integer(10), BoundValue::Text(tooLong.data(), int32_t(tooLong.size()))};
  EXPECT_FALSE(in.Insert(longRow, 2));
  EXPECT_EQ(db_->ErrorCode(), kErrTooLong);
  // One value for an inserter opened on two columns is refused.
  EXPECT_FALSE(in.Insert(a, 1));
  // Only the first insert left a row, and the columns not named to the inserter are NULL.
  EXPECT_EQ(TableRows(db_, "typed"), std::vector<std::string>({"9|NULL|NULL|NULL|x|NULL|NULL|NULL"}));
}

TEST_F(TableInserterTest, ABoundSeekFindsWhatTheTextSeekFinds) {
  // The key order is name, then n, the reverse of the column order. Seeks below therefore bind
  // name first, while inserted rows bind n first.
  uint8_t pk[] = {1, 0};
  ASSERT_TRUE(db_->CreateTable("pairs", {{"n", kTypeInteger, false}, {"name", kTypeText, false}}, pk, 2));
  TableInserter in(db_, "pairs", {"n", "name"});
  for (int k = 0; k < 300; ++k) {
    // Only seven names occur, so n is what makes each key unique: 150 gives "n3", as does 3.
    std::string name = "n" + std::to_string(k % 7);
    BoundValue row[] = {BoundValue::Integer(k), BoundValue::Text(name.data(), int32_t(name.size()))};
    ASSERT_TRUE(in.Insert(row, 2));
  }
  DbCursor* c = db_->OpenTable("pairs");
  for (int k : {0, 1, 150, 299}) {
    std::string name = "n" + std::to_string(k % 7);
    BoundValue key[] = {BoundValue::Text(name.data(), int32_t(name.size())), BoundValue::Integer(k)};
    ASSERT_TRUE(c->SeekPrimaryKey(key, 2)) << k;
    EXPECT_EQ(ValueText(c, 0), std::to_string(k));
    ASSERT_TRUE(c->SeekPrimaryKey({name, std::to_string(k)}));
    EXPECT_EQ(ValueText(c, 0), std::to_string(k));
  }
  // Both parts exist but not together, since 2 was stored with "n2".
  BoundValue absent[] = {BoundValue::Text("n1", 2), BoundValue::Integer(2)};
  EXPECT_FALSE(c->SeekPrimaryKey(absent, 2));
  BoundValue nulls[] = {BoundValue(), BoundValue::Integer(2)};
  EXPECT_FALSE(c->SeekPrimaryKey(nulls, 2));
  // A key with fewer values than the primary key has columns finds nothing, though rows named "n1"
  // exist.
  EXPECT_FALSE(c->SeekPrimaryKey(absent, 1));
  // The caller owns the cursor and deletes it before TearDown deletes the database.
  delete c;
}

}  // namespace
}  // namespace test
}  // namespace db
}  // namespace vx
