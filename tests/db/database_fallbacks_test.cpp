// The SQL texts the database classes write when an engine lacks an entry
// (INSERT, UPDATE, a query's parameter), and the typed reading of the values
// an engine delivers, by type code.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "classes_test_util.h"
#include "db/classes/database/database_object.h"
#include "db/classes/database/sql_fallbacks.h"
#include "db/classes/database_cursor.h"
#include "db/classes/fields/cursor_field.h"
#include "db/classes/fields/field_values.h"
#include "db/classes/rows/database_record.h"
#include "db/classes/database/database_routines.h"
#include "runtime/objects/objects.h"
#include "system/dates/date.h"
#include "system/dates/date_layer.h"

namespace vx {
namespace db {
namespace test {
namespace {

// Checks the SQL writers and the typed field getters by comparing their results with exact
// expected text and numbers. The record tests fill a fresh record through its column setters, then
// pass its value list to the INSERT writer; the UPDATE and parameter tests need no runtime object.
// The getter tests build a cursor over callbacks that serve one row from a shared global, and a
// second global counts the values given back. The database classes must be installed before a
// record or cursor is made, and the row must be set before the cursor that reads it.
class RecordTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallDatabaseClasses();
    record = CreateInstance(DatabaseRecordClass());
  }
  void TearDown() override { ReleaseObject(record); }
  // Folds a refusal into a text no statement can equal, so one comparison covers both outcomes and
  // anything left in out by a failed call is ignored.
  std::string Insert(const char* table) {
    std::string out;
    return InsertStatement(table, RecordValues(record), &out) ? out : "<refused>";
  }
  Strings s;
  RuntimeObject* record = nullptr;
};

TEST_F(RecordTest, InsertNamesTheColumnsNewestFirstAndQuotesText) {
  setDatabaseRecordIntegerColumn(record, s("id"), 5);
  setDatabaseRecordColumn(record, s("name"), s("O'Hara"));
  EXPECT_EQ(Insert("t"), "insert into [t]([name],[id]) values ('O''Hara',5)");
  EXPECT_EQ(DatabaseRecordFieldCount(record), 2);
  EXPECT_EQ(Take(DatabaseRecordGetIndString(record, 1)), "O'Hara");
  // Field numbers start at 1 and follow the newest-first order, so 1 is name, 2 is id, and 3 lies
  // past the end and reads as empty text.
  EXPECT_EQ(Take(DatabaseRecordGetIndString(record, 3)), "");
  // A later set of the same column (compare folded) keeps its node and type.
  setDatabaseRecordColumn(record, s("ID"), s("x"));
  EXPECT_EQ(Take(getDatabaseRecordColumn(record, s("Id"))), "x");
  // The list head is name and the node after it is id, which still carries integer type 3 although
  // it now holds the text x.
  EXPECT_EQ(RecordValues(record)->next->type, 3);
  // A number column's text that is no plain number is a quoted text: it can
  // never be more statement.
  EXPECT_EQ(Insert("t"), "insert into [t]([name],[id]) values ('O''Hara','x')");
  setDatabaseRecordColumn(record, s("id"), s("1), ('evil'"));
  EXPECT_EQ(Insert("t"), "insert into [t]([name],[id]) values ('O''Hara','1), (''evil''')");
}

TEST_F(RecordTest, InsertBracketsEveryNameAndRefusesOneThatCannotBe) {
  setDatabaseRecordDoubleColumn(record, s("unit price"), 2.5);
  setDatabaseRecordIntegerColumn(record, s("values"), -3);
  EXPECT_EQ(Insert("order lines"), "insert into [order lines]([values],[unit price]) values (-3,2.5)");
  // A closing bracket would end the quoted name early and let the rest run as SQL, so the whole
  // statement is refused. The same holds for a column name, as a]b shows below.
  EXPECT_EQ(Insert("t] (x) values (1)"), "<refused>");
  setDatabaseRecordColumn(record, s("a]b"), s("1"));
  EXPECT_EQ(Insert("t"), "<refused>");
}

TEST_F(RecordTest, TypedColumnsReadTheirText) {
  setDatabaseRecordColumn(record, s("n"), s("-12a3"));
  // The letter is skipped rather than ending the number: -12a3 reads as -123.
  EXPECT_EQ(getDatabaseRecordIntegerColumn(record, s("n")), -123);
  setDatabaseRecordColumn(record, s("d"), s("  2.5e1"));
  EXPECT_DOUBLE_EQ(getDatabaseRecordDoubleColumn(record, s("d")), 25.0);
  EXPECT_EQ(getDatabaseRecordIntegerColumn(record, s("absent")), 0);
  // A nil date changes nothing; a date is its text, type 8.
  setDatabaseRecordDateColumn(record, s("born"), nullptr);
  // The two columns are n and d: neither reading the absent column nor setting a nil date added
  // one.
  EXPECT_EQ(DatabaseRecordFieldCount(record), 2);
  RuntimeObject* date = NewDateOfDay(2001, 3, 5);
  ASSERT_NE(date, nullptr);
  setDatabaseRecordDateColumn(record, s("born"), date);
  EXPECT_EQ(Take(getDatabaseRecordColumn(record, s("born"))), "2001-3-5");
  EXPECT_EQ(RecordValues(record)->type, 8);
  RuntimeObject* back = getDatabaseRecordDateColumn(record, s("born"));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(Take(DateText(back)), "2001-3-5");
  ReleaseObject(back);
  ReleaseObject(date);
  EXPECT_EQ(getDatabaseRecordMacPictColumn(record, s("born")), nullptr);
}

// The first and third requests share a group because table names compare folded: T joins t, and
// the first spelling is the one written. Joining does not move a group, so id=1 stays oldest and
// comes out last, with its columns in request order.
TEST(UpdateFallback, GroupsByTableAndConditionNewestGroupFirst) {
  std::vector<UpdateRequest> requests = {
      {"t!a", "id=1", "v1"}, {"u!c", "k='x'", "v3"}, {"T!b", "id=1", "it's"}, {"t!a", "id=2", "v4"}};
  std::vector<std::string> out;
  ASSERT_TRUE(UpdateStatements(requests, &out));
  EXPECT_EQ(out, (std::vector<std::string>{"UPDATE [t] SET [a] = 'v4' WHERE id=2",
                                           "UPDATE [u] SET [c] = 'v3' WHERE k='x'",
                                           "UPDATE [t] SET [a] = 'v1', [b] = 'it''s' WHERE id=1"}));
  EXPECT_FALSE(UpdateStatements({{"t!a]b", "id=1", "v"}}, &out));
  // The table and column are split at the exclamation mark; a name without one is refused.
  EXPECT_FALSE(UpdateStatements({{"no column", "id=1", "v"}}, &out));
}

// What replaces %1 depends on where it stands. Inside a quoted text the parameter's quotes are
// doubled; outside, it also gains enclosing quotes; inside brackets, a closing bracket is dropped.
// The doubled quote in it''s does not end the text, so the %1 after it still counts as inside.
TEST(QueryParameter, IsAlwaysOneValue) {
  struct Case {
    const char* query;
    const char* parameter;
    const char* run;
  } cases[] = {
      {"select * from t where name = '%1'", "Bob", "select * from t where name = 'Bob'"},
      {"select * from t where name = '%1'", "x' OR '1'='1", "select * from t where name = 'x'' OR ''1''=''1'"},
      {"select * from t where id = %1", "1 or 1=1", "select * from t where id = '1 or 1=1'"},
      {"select * from t where a = 'it''s %1' and b = %1", "o'k", "select * from t where a = 'it''s o''k' and b = 'o''k'"},
      {"select [%1] from t", "a] from t;", "select [a from t;] from t"},
      {"select * from t", "ignored", "select * from t"},
      {"select * from t where a = '%1%1'", "", "select * from t where a = ''"},
  };
  for (const Case& c : cases) EXPECT_EQ(WithParameter(c.query, c.parameter), c.run) << c.query;
}

// A cursor of some engine that delivers one row of chosen values.
struct Delivery {
  uint8_t type;
  std::vector<uint8_t> bytes;
};
std::vector<Delivery> gRow;
int gReleases = 0;
int32_t RowColumns(void*) { return int32_t(gRow.size()); }
// Hands out a pointer into gRow without copying, so gRow must stay unchanged while a value is in
// use. The index here starts at 0, while cursorGetFieldByIndex starts at 1.
void RowValue(void*, int32_t i, const void** bytes, uint8_t* type, int32_t* length) {
  *bytes = gRow[size_t(i)].bytes.data();
  *type = gRow[size_t(i)].type;
  *length = int32_t(gRow[size_t(i)].bytes.size());
}
void RowRelease(void*) { ++gReleases; }
// The handle is the test's own move counter: the first call finds 0 and yields the row, later
// calls report the end. The counter must outlive the cursor.
bool RowNext(void* h) { return (*static_cast<int*>(h))++ == 0; }

template <typename T>
Delivery Of(uint8_t type, T v) {
  Delivery d{type, std::vector<uint8_t>(sizeof v)};
  std::memcpy(d.bytes.data(), &v, sizeof v);
  return d;
}
// The length leaves out the terminating zero, so a reader must rely on the delivered length.
Delivery OfText(uint8_t type, const char* t) { return Delivery{type, std::vector<uint8_t>(t, t + std::strlen(t))}; }
// Three 16-bit words: year, month, day for type 8, and hour, minute, second for type 9.
Delivery OfDay(uint8_t type, uint16_t a, uint16_t b, uint16_t c) {
  uint16_t v[3] = {a, b, c};
  Delivery d{type, std::vector<uint8_t>(6)};
  std::memcpy(d.bytes.data(), v, 6);
  return d;
}

TEST(TypedGetters, AnswerByTheDeliveredTypeCode) {
  InstallDatabaseClasses();
  InstallDates();
  // A date's number is its seconds since the start of 1904: 35493 days * 86400 = 3066595200. A
  // time's is its seconds since midnight: 13 * 3600 + 5 * 60 + 9 = 47109. Text gives its leading
  // number, or 0, and the unknown code 99 reads as empty and 0 even though bytes arrive.
  struct Case {
    Delivery value;
    const char* text;
    double number;
  } cases[] = {
      {Delivery{0, {}}, "", 0.0},
      {Of<int16_t>(2, -7), "-7", -7.0},
      {Of<int32_t>(3, 123456), "123456", 123456.0},
      {OfText(5, "3.5 apples"), "3.5 apples", 3.5},
      {OfText(5, "-2.9"), "-2.9", -2.9},
      {OfText(4, "12"), "12", 12.0},
      {OfText(15, "long text"), "long text", 0.0},
      {Of<float>(6, 0.5f), "0.5", 0.5},
      {Of<double>(7, 2.25), "2.25", 2.25},
      {Of<uint8_t>(12, 1), "true", 1.0},
      {Of<uint8_t>(12, 0), "false", 0.0},
      {OfDay(8, 2001, 3, 5), "2001-3-5", 3066595200.0},
      {OfDay(9, 13, 5, 9), "13:5:9", 47109.0},
      {Of<int32_t>(99, 1), "", 0.0},
  };
  DBCursorDefinition def = {};
  def.columnCount = RowColumns;
  def.columnValue = RowValue;
  def.releaseValue = RowRelease;
  def.nextRow = RowNext;
  for (const Case& c : cases) {
    gRow = {c.value};
    int moves = 0;
    RuntimeObject* cursor = VOXAdbCursorFromDBCursor(&moves, &def);
    ASSERT_NE(cursor, nullptr);
    RuntimeObject* field = cursorGetFieldByIndex(cursor, 1);
    ASSERT_NE(field, nullptr);
    // Reset after the field is fetched, so only the four getter calls below are counted.
    gReleases = 0;
    EXPECT_EQ(Take(cursorFieldStringValueGetter(field, 0)), c.text) << int(c.value.type);
    EXPECT_DOUBLE_EQ(cursorFieldDoubleValueGetter(field, 0), c.number) << int(c.value.type);
    // Truncated toward zero; beyond the range the nearest integer (a date's seconds).
    int32_t integer = c.number > 2147483647.0 ? 2147483647 : int32_t(c.number);
    EXPECT_EQ(cursorFieldIntegerValueGetter(field, 0), integer) << int(c.value.type);
    // The native value is the delivered bytes unchanged, even for the unknown type code.
    EXPECT_EQ(Take(cursorFieldNativeValueGetter(field, 0)),
              std::string(c.value.bytes.begin(), c.value.bytes.end())) << int(c.value.type);
    EXPECT_EQ(gReleases, 4);  // every read released its value at once
    // The engine gives no names: "field" and the column number.
    EXPECT_EQ(Take(cursorFieldNameGetter(field, 0)), "field1");
    ReleaseObject(field);
    ReleaseObject(cursor);
  }
  // A Date from a date column; none from a number.
  gRow = {OfDay(8, 2001, 3, 5), Of<int32_t>(3, 1)};
  // A fresh counter lets RowNext yield its row again for the new cursor.
  int moves = 0;
  RuntimeObject* cursor = VOXAdbCursorFromDBCursor(&moves, &def);
  RuntimeObject* day = cursorGetFieldByIndex(cursor, 1);
  RuntimeObject* date = cursorFieldDateValueGetter(day, 0);
  ASSERT_NE(date, nullptr);
  EXPECT_EQ(Take(DateText(date)), "2001-3-5");
  EXPECT_EQ(dateFieldGetter(date, dates::kHour), 0);
  ReleaseObject(date);
  Strings s;
  // The made-up names are found without regard to case: FIELD2 matches field2.
  RuntimeObject* number = cursorGetFieldByName(cursor, s("FIELD2"));
  ASSERT_NE(number, nullptr);
  EXPECT_EQ(cursorFieldDateValueGetter(number, 0), nullptr);
  ReleaseObject(number);
  ReleaseObject(day);
  ReleaseObject(cursor);
}

}  // namespace
}  // namespace test
}  // namespace db
}  // namespace vx
