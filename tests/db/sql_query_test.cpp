// Statements run on the built-in engine: rows, order, joins, sorting,
// grouping, the comparison and NULL rules, and the faults the dialect mends.
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "base/bytestream/stream.h"
#include "db/query/join_cursor.h"
#include "db/query/result_cursor_definition.h"
#include "db/query/sort_cursor.h"
#include "db/query/table_scan.h"
#include "db/sql/sql_parser.h"
#include "sql_test_util.h"

namespace vx {
namespace db {
namespace test {
namespace {

class SqlQuery : public SqlFixture {
 protected:
  // The expected results below depend on these rows: they are inserted out of key order, row 2 has
  // no city and so holds NULL there, rows 1 and 3 have names that differ only in case, and rows 1
  // and 2 share an age.
  void People() {
    Run("create table people (id integer not null, name varchar(30), age integer, city char(20), primary key (id))");
    Run("insert into people (id, name, age, city) values (3, 'Smith', 40, 'Oslo')");
    Run("insert into people (id, name, age, city) values (1, 'SMITH', 25, 'Bergen')");
    Run("insert into people (id, name, age) values (2, 'O''Brien', 25)");
    Run("insert into people (id, name, age, city) values (4, 'smyth', 31, 'Oslo')");
  }
};

TEST_F(SqlQuery, RowsComeInKeyOrderAndStarGivesColumnsInNameOrder) {
  People();
  EXPECT_EQ(Names("select * from people"), (RowList{"age", "city", "id", "name"}));
  // The rows went in as 3, 1, 2, 4 and come out by primary key without an ORDER BY.
  EXPECT_EQ(Select("select id, name from people"), (RowList{"1|SMITH", "2|O'Brien", "3|Smith", "4|smyth"}));
}

TEST_F(SqlQuery, ComparisonsFollowTheColumnType) {
  People();
  EXPECT_EQ(Select("select id from people where name = 'SMITH'"), (RowList{"1", "3"}));  // folded
  EXPECT_EQ(Select("select id from people where name like 'Sm_th'"), (RowList{"3"}));    // case-sensitive
  EXPECT_EQ(Select("select id from people where name like '%th'"), (RowList{"3", "4"}));
  // Row 4 is kept because 'smyth' begins with a small s and LIKE does not fold case.
  EXPECT_EQ(Select("select id from people where name not like 'S%'"), (RowList{"2", "4"}));
  EXPECT_EQ(Select("select id from people where name = 'O''Brien'"), (RowList{"2"}));
  EXPECT_EQ(Select("select id from people where age >= 31"), (RowList{"3", "4"}));
  EXPECT_EQ(Select("select id from people where age <= '3a1'"), (RowList{"1", "2", "4"}));  // integer from text: 31
  EXPECT_EQ(Select("select id from people where age like '2%'"), RowList{});              // LIKE only on text
  // Grouped from the right this is id > 1 and (age = 25 or city = 'Oslo'): row 2 passes by its
  // age, rows 3 and 4 by their city, and row 1 fails on id.
  EXPECT_EQ(Select("select id from people where id > 1 and age = 25 or city = 'Oslo'"), (RowList{"2", "3", "4"}));
}

TEST_F(SqlQuery, NullComparesFalseExceptWithIsNull) {
  People();
  // Row 2 has no city, so even <> must be false: NULL is not "different from Oslo", it compares
  // with nothing.
  for (const char* op : {"=", "<>", "<", ">", "<=", ">="})
    EXPECT_EQ(Select(std::string("select id from people where id = 2 and city ") + op + " 'Oslo'"), RowList{}) << op;
  EXPECT_EQ(Select("select id from people where city is null"), (RowList{"2"}));
  EXPECT_EQ(Select("select id from people where city is not null"), (RowList{"1", "3", "4"}));
}

TEST_F(SqlQuery, DatesCompareByTheirParts) {
  Run("create table d (id integer, day date, at time)");
  Run("insert into d (id, day, at) values (1, '2020-1-31', '10:05:00')");
  // The time is given without seconds.
  Run("insert into d (id, day, at) values (2, '2019-12-1', '9:30')");
  EXPECT_EQ(Select("select id from d where day > '2019-12-31'"), (RowList{"1"}));
  // Compared as text, '9:30' would come after '10:00:00', because '9' is greater than '1'. Only a
  // comparison of hours and minutes finds row 2.
  EXPECT_EQ(Select("select id from d where at < '10:00:00'"), (RowList{"2"}));
  // Text that is no date matches no row, and the statement is still no error.
  EXPECT_EQ(Select("select id from d where day = 'not a date'"), RowList{});
  // Each part counts: dates a day apart, times a second apart.
  Run("insert into d (id, day, at) values (3, '2020-1-30', '10:05:01')");
  EXPECT_EQ(Select("select id from d where day < '2020-1-31'"), (RowList{"2", "3"}));
  EXPECT_EQ(Select("select id from d where day = '2020-1-30'"), (RowList{"3"}));
  EXPECT_EQ(Select("select id from d where at > '10:05:00'"), (RowList{"3"}));
  EXPECT_EQ(Select("select id from d where at = '10:05:01'"), (RowList{"3"}));
  EXPECT_EQ(Select("select id from d where at <= '10:05:00'"), (RowList{"1", "2"}));
}

// A sort compares the summaries of the first term's values first: wherever
// two summaries differ they must order as the values do.
TEST(SortPrefixes, OrderAsTheValuesDoWhereverTheyDiffer) {
  // Owns the bytes of one value. The views made further down point into it, so values must not
  // grow once the comparisons start.
  struct Held {
    uint8_t type;
    std::vector<uint8_t> bytes;
  };
  std::vector<Held> values;
  auto raw = [&](uint8_t type, const void* p, size_t n) {
    const uint8_t* b = static_cast<const uint8_t*>(p);
    values.push_back(Held{type, std::vector<uint8_t>(b, b + n)});
  };
  values.push_back(Held{kTypeNull, {}});
  // The smallest integer is written as a subtraction because 2147483648 does not fit an int before
  // the minus sign is applied.
  for (int32_t i : {-2147483647 - 1, -5, 0, 7, 2147483647}) raw(kTypeInteger, &i, 4);
  for (int16_t i : {-3, 7}) raw(kTypeSmallInt, &i, 2);
  // -0.0 and 0.0 have different bits but equal values, so their summaries must be equal too;
  // otherwise the check that c is not 0 would fail.
  for (double d : {-1e300, -0.0, 0.0, 1.5, 7.0, 1e300}) raw(kTypeDouble, &d, 8);
  for (float f : {-2.5f, 7.0f}) raw(kTypeFloat, &f, 4);
  for (auto d : {std::array<int16_t, 3>{2020, 1, 31}, {2020, 1, 30}, {-5, 12, 1}}) raw(kTypeDate, d.data(), 6);
  for (auto t : {std::array<int16_t, 3>{10, 5, 0}, {10, 5, 1}}) raw(kTypeTime, t.data(), 6);
  for (uint8_t b : {0, 1}) raw(kTypeBoolean, &b, 1);
  // The last long texts share their first 16 characters, so a summary that holds only leading
  // bytes can be equal for different values.
  for (const char* t : {"", "a", "A", "ab", "abcdefghijklmnop", "abcdefghijklmnopq", "abcdefghijklmnopr", "zz"})
    raw(kTypeText, t, std::strlen(t));
  // The length is passed by hand because strlen would stop at the zero byte in the middle.
  raw(kTypeText, "a\0b", 3);
  for (const char* t : {"", "\x01", "\xff\xff"}) raw(kTypeLongBinary, t, std::strlen(t));
  auto view = [](const Held& h) {
    query::ValueView v;
    v.type = h.type;
    v.bytes = h.bytes.data();
    v.length = static_cast<int32_t>(h.bytes.size());
    return v;
  };
  // Each pair is tried in both directions and across types, NULL included, since one column of a
  // result is sorted by the same rule whatever its values are.
  for (const Held& a : values) {
    for (const Held& b : values) {
      query::SortPrefix pa = query::SortPrefixOf(view(a)), pb = query::SortPrefixOf(view(b));
      // Equal summaries decide nothing: the values may still differ, and the full comparison has
      // to settle them.
      if (pa == pb) continue;
      int c = query::SortCompare(view(a), view(b));
      // Differing summaries must agree with SortCompare on the direction, and the next check adds
      // that the values then really differ. A summary that told equal values apart would hide a
      // tie from the later terms.
      EXPECT_EQ(pa < pb, c < 0) << int(a.type) << " " << int(b.type);
      EXPECT_NE(c, 0) << int(a.type) << " " << int(b.type);
    }
  }
}

// X'hex' is a text literal of any bytes (the shell's dump writes them so).
TEST_F(SqlQuery, HexLiteralsHoldAnyBytes) {
  Run("create table h (id integer, v varchar)");
  // The four bytes are A, a zero, a quote and b: the zero and the quote are the ones that ordinary
  // handling of text could cut or end early.
  Run("insert into h (id, v) values (1, X'41002762')");
  EXPECT_EQ(Select("select v from h where v = x'41002762'"), (RowList{std::string("A\0'b", 4)}));
  EXPECT_EQ(Select("select id from h where v = X''"), RowList{});
  // Not hex: a word like any other, which matches nothing here.
  EXPECT_EQ(Select("select id from h where v = X'4g'"), RowList{});
}

// A typo can change every row: "WEHRE" or "andd" are errors, and nothing runs.
TEST_F(SqlQuery, ATypoAfterAStatementChangesNothing) {
  People();
  EXPECT_EQ(Error("DELETE FROM people WEHRE id=1"), "200 Unexpected text after the statement: WEHRE");
  EXPECT_EQ(Error("delete from people where age=25 andd id=2"), "200 Unexpected text after the statement: andd");
  EXPECT_EQ(Error("update people set age = 0 wher id = 1"), "200 Unexpected text after the statement: wher");
  // The two deletes would have removed rows had they run up to the misspelt word, so the full
  // count shows that the text is checked before anything changes.
  EXPECT_EQ(Select("select count(*) from people"), (RowList{"4"}));
  EXPECT_EQ(Select("select id from people where age = 0"), RowList{});
}

// Conditions the engine cannot push down are still evaluated on each row.
TEST_F(SqlQuery, LikeAndIsNullInUpdateAndDeleteSelectOnlyTheirRows) {
  People();
  // LIKE keeps case apart, so 'Sm%' takes Smith but not SMITH.
  Run("update people set age = 99 where name like 'Sm%'");
  EXPECT_EQ(Select("select id from people where age = 99"), (RowList{"3"}));
  Run("delete from people where city is null");
  EXPECT_EQ(Select("select id from people"), (RowList{"1", "3", "4"}));
  // SMITH has only a capital T, so row 1 matches "not like" and goes; Smith and smyth stay.
  Run("delete from people where name not like '%t%'");
  EXPECT_EQ(Select("select id from people"), (RowList{"3", "4"}));
}

TEST_F(SqlQuery, TwoColumnsOfOneTableAreCompared) {
  Run("create table p (id integer, a integer, b integer)");
  Run("insert into p (id, a, b) values (1, 5, 5)");
  Run("insert into p (id, a, b) values (2, 5, 6)");
  // b is NULL in this row, so neither =, < nor <> selects it, and it survives the delete below.
  Run("insert into p (id, a) values (3, 7)");
  EXPECT_EQ(Select("select id from p where a = b"), (RowList{"1"}));
  EXPECT_EQ(Select("select id from p where a < b"), (RowList{"2"}));
  // The same table under two names: each x row meets the y row of its own id, then a and b are
  // compared within x.
  EXPECT_EQ(Select("select x.id from p x, p y where x.id = y.id and x.a = x.b"), (RowList{"1"}));
  Run("delete from p where a <> b");
  EXPECT_EQ(Select("select id from p"), (RowList{"1", "3"}));
  // The unknown column is reported before any row is touched, as the unchanged rows on the next
  // line show.
  EXPECT_EQ(Error("delete from p where a = nosuch"), "206 Unknown column: nosuch");
  EXPECT_EQ(Select("select id from p"), (RowList{"1", "3"}));
}

TEST_F(SqlQuery, UpdateChecksItsFieldsAndChangesKeyedRowsOnce) {
  People();
  EXPECT_EQ(Error("update people set nosuch = 1"), "208 Mismatched update fields");
  Run("update people set id = 10, city = 'Rome' where age = 25 and id = 1");  // the key changes: re-inserted
  // Row 4 already has this key, so putting the changed row back under it is refused.
  EXPECT_EQ(Error("update people set id = 4 where id = 3"), "2005 Insert failed: primary key violation");
  EXPECT_EQ(Select("select id, city from people where city = 'Rome'"), (RowList{"10|Rome"}));
  EXPECT_EQ(Error("update nosuch set a = 1"), "202 Invalid table nosuch");
}

TEST_F(SqlQuery, JoinPushesOuterValuesDown) {
  Run("create table a (id integer, x varchar)");
  Run("create table b (aid integer, y varchar)");
  for (int i = 1; i <= 3; ++i) Run("insert into a (id, x) values (" + std::to_string(i) + ", 'a" + std::to_string(i) + "')");
  Run("insert into b (aid, y) values (1, 'p')");
  Run("insert into b (aid, y) values (3, 'q')");
  Run("insert into b (aid, y) values (3, 'r')");
  // a2 has no partner and gives no row, while a3 has two and appears twice, in the order of the
  // outer table.
  EXPECT_EQ(Select("select a.x, b.y from a, b where a.id = b.aid"), (RowList{"a1|p", "a3|q", "a3|r"}));
  EXPECT_EQ(Names("select a.x, b.y from a, b"), (RowList{"a.x", "b.y"}));
  // The pushed-down form of a.id > b.aid at b is aid < the current a.id.
  EXPECT_EQ(Select("select a.id, b.aid from a, b where a.id > b.aid"), (RowList{"2|1", "3|1"}));
  EXPECT_EQ(Select("select x, y from a, b where b.aid = a.id and y <> 'q'"), (RowList{"a1|p", "a3|r"}));
  // Once a is called t, its columns are reached by t; aid alone is clear because only b has it.
  EXPECT_EQ(Select("select x from a t, b where t.id = aid and aid = 3"), (RowList{"a3", "a3"}));
  // Without a condition each row meets each other row: 3 * 3 = 9.
  EXPECT_EQ(Select("select count(*) from a, b"), (RowList{"9"}));
}

TEST_F(SqlQuery, OrAcrossTablesIsEvaluatedOnTheCombinedRow) {
  Run("create table a (id integer)");
  Run("create table b (id integer)");
  for (int i = 1; i <= 3; ++i) {
    Run("insert into a (id) values (" + std::to_string(i) + ")");
    Run("insert into b (id) values (" + std::to_string(i) + ")");
  }
  // Neither side of the OR can be used on one table alone: dropping the b rows with id other than
  // 1 would lose 1|2 and 1|3.
  EXPECT_EQ(Select("select a.id, b.id from a, b where a.id = 1 or b.id = 1"), (RowList{"1|1", "1|2", "1|3", "2|1", "3|1"}));
  // Grouped from the right this is a.id = 2 and (b.id = 3 or a.id = b.id). With AND binding
  // tighter, 1|1 and 3|3 would appear as well.
  EXPECT_EQ(Select("select a.id, b.id from a, b where a.id = 2 and b.id = 3 or a.id = b.id"),
            (RowList{"2|2", "2|3"}));
}

// A NULL of the outer table never becomes "" (which an integer reads as 0).
TEST_F(SqlQuery, NullInAJoinConditionMatchesNothing) {
  Run("create table a (id integer, ref integer)");
  Run("create table b (id integer)");
  // ref stays NULL here and is 0 in the next row; b holds a 0, so a NULL passed down as 0 would
  // show up as a second match.
  Run("insert into a (id) values (1)");
  Run("insert into a (id, ref) values (2, 0)");
  Run("insert into b (id) values (0)");
  EXPECT_EQ(Select("select a.id, b.id from a, b where a.ref = b.id"), (RowList{"2|0"}));
  EXPECT_EQ(Select("select a.id, b.id from a, b where b.id = a.ref"), (RowList{"2|0"}));
  // 0 <> 0 is false and NULL <> 0 is false too, so nothing is left.
  EXPECT_EQ(Select("select a.id from a, b where a.ref <> b.id"), RowList{});
}

// A mirrored LIKE (the column on the right) keeps text and pattern apart.
TEST_F(SqlQuery, MirroredLikeNeverSwapsTextAndPattern) {
  Run("create table words (w varchar)");
  Run("create table pats (p varchar)");
  Run("insert into words (w) values ('abc')");
  Run("insert into words (w) values ('a%')");
  Run("insert into pats (p) values ('a%')");
  // The pattern 'a%' matches both words. The next line asks the same with the tables the other way
  // round, so that the pattern comes from the outer one.
  EXPECT_EQ(Select("select w, p from words, pats where w like p"), (RowList{"abc|a%", "a%|a%"}));
  EXPECT_EQ(Select("select w, p from pats, words where w like p"), (RowList{"abc|a%", "a%|a%"}));
  // Now w is the pattern: 'a%' like 'abc' is false and only 'a%' like 'a%' holds. Swapped sides
  // would let abc through.
  EXPECT_EQ(Select("select w from pats, words where p like w"), (RowList{"a%"}));
  EXPECT_EQ(Select("select w from words, pats where w not like p"), RowList{});
}

TEST_F(SqlQuery, NameResolutionErrors) {
  People();
  Run("create table other (id integer, town varchar)");
  EXPECT_EQ(Error("select nosuch from people"), "206 Unknown column: nosuch");
  // No table is called x, so the column is unknown under that prefix even though people has an id.
  EXPECT_EQ(Error("select x.id from people"), "206 Unknown column: id");
  EXPECT_EQ(Error("select * from people where nosuch = 1"), "206 Unknown column: nosuch");
  EXPECT_EQ(Error("select id from people, other"), "205 Ambiguous column reference: id");
  EXPECT_EQ(Error("select * from nosuch"), "202 Invalid table nosuch");
  EXPECT_EQ(Error("select name from people order by 2"), "201 Invalid column index");
  // other is empty, so no row is expected; what counts is that town and city resolve without a
  // prefix, each being in one table only.
  EXPECT_EQ(Select("select people.id, o.id from people, other o where town = city"), RowList{});
  // The star gives four columns, so position 5 is out of range, while 4 is valid on the next line.
  EXPECT_EQ(Error("select * from people order by 5"), "201 Invalid column index");
  EXPECT_EQ(Select("select * from people where id = 1 order by 4"), (RowList{"25|Bergen|1|SMITH"}));
}

TEST_F(SqlQuery, OrderByTextUsesTheCollationAndIntegersNumerically) {
  Run("create table s (id integer, t varchar, n integer)");
  const char* rows[][3] = {{"1", "b", "10"}, {"2", "a", "9"}, {"3", "B", "-1"}, {"4", "A", "100"}, {"5", "a", "2"}};
  for (auto& r : rows) Run(std::string("insert into s (id, t, n) values (") + r[0] + ", '" + r[1] + "', " + r[2] + ")");
  // Upper and lower case of a letter stand together, the capital first. Order by bytes would give
  // A, B, a, a, b.
  EXPECT_EQ(Select("select t from s order by t"), (RowList{"A", "a", "a", "B", "b"}));
  // As text, "9" would come before "100" in descending order.
  EXPECT_EQ(Select("select n from s order by n desc"), (RowList{"100", "10", "9", "2", "-1"}));
  // Equal in every term: the remaining columns decide.
  EXPECT_EQ(Select("select t, id from s order by 1"), (RowList{"A|4", "a|2", "a|5", "B|3", "b|1"}));
  // desc belongs to t alone: the two rows with 'a' then follow by rising n, 2 before 9, which puts
  // id 5 before id 2.
  EXPECT_EQ(Select("select id from s order by t desc, n"), (RowList{"1", "3", "5", "2", "4"}));
}

TEST_F(SqlQuery, AggregatesAndGroups) {
  Run("create table g (k varchar, v integer)");
  EXPECT_EQ(Select("select count(*) from g"), RowList{});  // no input, no row
  Run("insert into g (k, v) values ('x', 10)");
  Run("insert into g (k) values ('x')");
  Run("insert into g (k, v) values ('x', 20)");
  Run("insert into g (k, v) values ('y', 5)");
  // COUNT(*) takes the row with the NULL as well, the others skip it: 10 + 20 + 5 = 35.
  EXPECT_EQ(Select("select count(*), sum(v), min(v), max(v) from g"), (RowList{"4|35|5|20"}));
  // AVG divides by every row, the NULL one too: (10 * 2 + 20) / 3.
  EXPECT_EQ(Select("select avg(v) from g where k = 'x'"), (RowList{"13.333333333333334"}));
  EXPECT_EQ(Select("select k, sum(v) from g group by k"), (RowList{"x|30", "y|5"}));
  EXPECT_EQ(Select("select k, count(*) from g group by k"), (RowList{"x|3", "y|1"}));
  EXPECT_EQ(Names("select k, count(*), sum(v) from g group by k"), (RowList{"k", "COUNT(*)", "SUM(v)"}));
  // The condition removes all rows, and an aggregate over none gives no row rather than a 0.
  EXPECT_EQ(Select("select count(*) from g where v > 100"), RowList{});
}

// Groups found by hashing (integer group column, order-free aggregates) are
// the groups the sort finds, in the same order.
TEST_F(SqlQuery, HashedGroupsAgreeWithSortedGroups) {
  Run("create table h (g integer, s smallint, v integer, t varchar)");
  // Every eleventh row has no g and every fifth no v. The others get g from -6 to 6, which is 13
  // values and, with NULL, 14 groups.
  for (int i = 0; i < 300; ++i) {
    std::string g = i % 11 == 0 ? "" : "g, ";
    std::string gv = i % 11 == 0 ? "" : std::to_string(i * 7 % 13 - 6) + ", ";
    std::string v = i % 5 == 0 ? "" : ", v";
    std::string vv = i % 5 == 0 ? "" : ", " + std::to_string(i * 31 % 97 - 40);
    Run("insert into h (" + g + "s, t" + v + ") values (" + gv + std::to_string(i % 3) + ", 'x'" + vv + ")");
  }
  RowList hashed = Select("select g, count(*), sum(v), min(v), max(s) from h group by g");
  // The extra min(t) is over text, which keeps this query off the hashed path; it comes out as 0,
  // hence the "|0" added before the comparison below.
  RowList sorted = Select("select g, count(*), sum(v), min(v), max(s), min(t) from h group by g");
  ASSERT_EQ(hashed.size(), 14u);  // 13 values and NULL
  EXPECT_EQ(hashed.front().substr(0, 5), "NULL|");
  for (size_t i = 0; i < hashed.size(); ++i) EXPECT_EQ(hashed[i] + "|0", sorted[i]);
}

// A result through the engine interface's cursor operations, as the
// database classes see it: columns, values, and changes of its one table.
TEST_F(SqlQuery, ResultsAnswerTheCursorOperations) {
  People();
  std::unique_ptr<query::RowCursor> rows;
  ASSERT_FALSE(query::RunStatement(db_, "select name, id from people where age = 25", &rows));
  const DBCursorDefinition* def = query::ResultCursorDefinition();
  // The operations take a bare handle, so ownership passes from the pointer to def->close.
  void* h = rows.release();
  EXPECT_EQ(def->columnCount(h), 2);
  RuntimeString* name = def->columnName(h, 1);
  EXPECT_EQ(std::string(str::text(name), size_t(str::length(name))), "id");
  // columnName hands out a string the caller must release; an index past the last column gives
  // null instead.
  str::release(name);
  EXPECT_EQ(def->columnName(h, 2), nullptr);
  ASSERT_TRUE(def->nextRow(h));
  const void* bytes;
  uint8_t type;
  int32_t length;
  def->columnValue(h, 0, &bytes, &type, &length);
  // The value comes as bytes and a length, so the length is used rather than a terminator.
  EXPECT_EQ(std::string(static_cast<const char*>(bytes), size_t(length)), "SMITH");
  const char *target, *where;
  int32_t targetLength, whereLength;
  // The answer names table and column as table!column, and gives a condition that finds this row
  // again by its key.
  ASSERT_TRUE(def->updateInformation(h, 0, &target, &targetLength, &where, &whereLength));
  EXPECT_EQ(std::string(target, size_t(targetLength)), "people!name");
  EXPECT_EQ(std::string(where, size_t(whereLength)), "id=1");
  DBChange change{nullptr, 0, str::makeC("Smithers")};
  def->updateRow(h, &change);
  str::release(change.text);
  // Row 2 has age 25 too. Reaching it shows that the change of row 1 did not disturb the cursor's
  // place.
  ASSERT_TRUE(def->nextRow(h));
  def->deleteRow(h);
  EXPECT_FALSE(def->nextRow(h));
  def->close(h);
  EXPECT_EQ(Select("select id, name from people"), (RowList{"1|Smithers", "3|Smith", "4|smyth"}));

  // A sorted result is not over one table's cursor: no changes through it,
  // and the engine's error says so.
  ASSERT_FALSE(query::RunStatement(db_, "select name from people order by name", &rows));
  h = rows.release();
  ASSERT_TRUE(def->nextRow(h));
  EXPECT_FALSE(def->updateInformation(h, 0, &target, &targetLength, &where, &whereLength));
  def->deleteRow(h);
  EXPECT_EQ(db_->ErrorCode(), db::kErrNotChangeable);
  // The earlier text was released after the first update, so a new one is made.
  change.text = str::makeC("Smithers");
  def->updateRow(h, &change);
  str::release(change.text);
  EXPECT_EQ(db_->ErrorCode(), db::kErrNotChangeable);
  def->close(h);
  // Row 2 was deleted through the first cursor, which left three rows; the refused delete took
  // none.
  EXPECT_EQ(Select("select count(*) from people"), (RowList{"3"}));
}

TEST_F(SqlQuery, SortColumnsAndJoinedTablesAreBounded) {
  std::string create = "create table wide (c0 integer";
  for (int i = 1; i < 130; ++i) create += ", c" + std::to_string(i) + " integer";
  Run(create + ")");
  Run("insert into wide (c0, c1) values (2, 1)");
  // Columns not named in ORDER BY break ties, so a star over this table needs all 130 columns as
  // sort terms, even though only one is written.
  EXPECT_EQ(Error("select * from wide order by 1"), "201 Too many columns to sort");
  // Two result columns mean two terms: the limit is on the columns selected, not on the table's
  // width.
  EXPECT_EQ(Select("select c0, c1 from wide order by 2"), (RowList{"2|1"}));
  std::string from = "select c0 from wide";
  // Adds w1 to w32 to the first table, which makes 33. The number is checked before names are
  // resolved, or c0 would be reported as ambiguous.
  for (int i = 1; i < 33; ++i) from += ", wide w" + std::to_string(i);
  EXPECT_EQ(Error(from), "201 Too many tables");
}

TEST_F(SqlQuery, AlterAddsAColumn) {
  People();
  Run("alter table people add score double");
  // Rows from before the ALTER have no score, which reads as NULL, so the query below finds row 4
  // alone.
  Run("update people set score = 2.5 where id = 4");
  EXPECT_EQ(Select("select id, score from people where score > 1"), (RowList{"4|2.5"}));
}

TEST_F(SqlQuery, ErrorsOfTheEngineComeThrough) {
  People();
  EXPECT_EQ(Error("create table people (a integer)").substr(0, 4), "2000");
  EXPECT_EQ(Error("create table nothing ()"), "200 Expecting field type");
  EXPECT_EQ(Error("insert into people (id) values (1)"), "2005 Insert failed: primary key violation");
}

TEST_F(SqlQuery, RollbackDropsWhatWasNotCommitted) {
  People();
  // Marks the point the rollback returns to; without it the inserted rows would be undone as well.
  Run("commit");
  Run("delete from people");
  EXPECT_EQ(Select("select count(*) from people"), RowList{});
  Run("rollback");
  EXPECT_EQ(Select("select count(*) from people"), (RowList{"4"}));
}

// The primary-key paths (point seek, range seek, early stop, no sort for key
// order, seek per outer row in a join) give what a full scan gives: the same
// rows in a table with the key ("k") and in one without ("n").
class SqlKeyPaths : public SqlFixture {
 protected:
  void SetUp() override {
    SqlFixture::SetUp();
    // k and n get the same rows, and so do k2 and n2. In k2 the key columns are not declared not
    // null, which limits the seeks the plan test expects there.
    Run("create table k (id integer not null, s smallint, v varchar, primary key (id))");
    Run("create table n (id integer, s smallint, v varchar)");
    Run("create table k2 (a integer, b integer, v integer, primary key (a, b))");
    Run("create table n2 (a integer, b integer, v integer)");
    for (int i = 0; i < 600; ++i) {
      // 7919 and 600 share no factor, so 600 steps meet each remainder once: i = 0 gives -300, i =
      // 1 gives 119 - 300 = -181.
      int id = (i * 7919) % 600 - 300;  // every id from -300 to 299 once, in mixed order
      std::string values = std::to_string(id) + ", " + std::to_string(id % 200) + ", 'v" + std::to_string(id % 13) + "'";
      Run("insert into k (id, s, v) values (" + values + ")");
      Run("insert into n (id, s, v) values (" + values + ")");
      // a runs from -2 to 4 and b is i itself, so no pair repeats.
      std::string pair = std::to_string(i % 7 - 2) + ", " + std::to_string(i) + ", " + std::to_string(i % 5);
      Run("insert into k2 (a, b, v) values (" + pair + ")");
      Run("insert into n2 (a, b, v) values (" + pair + ")");
    }
  }
  // Compares rows and their order, so each query needs an order that is the same for both tables.
  void Same(const std::string& keyed, const std::string& plain) {
    RowList a = Select(keyed), b = Select(plain);
    EXPECT_EQ(a, b) << keyed;
  }
};

TEST_F(SqlKeyPaths, SeeksAgreeWithFullScans) {
  // Covers the first and last key, keys outside the table, text read as an integer, an empty or
  // one-value range, repeated bounds on one side of which the tighter one must win, and an OR,
  // which no single range can serve.
  const char* const kConditions[] = {
      "id = 77", "id = -300", "id = 299", "id = 5000", "id = '12a'", "id > 250", "id >= 250", "id < -290",
      "id <= -290", "id > 10 and id < 20", "id >= 5 and id <= 5", "id = 7 and v = 'v7'", "id = 7 and v = 'v8'",
      "id > 100 and id > 290", "id < 5 and id < -295", "id > 298 or id < -299", "v = 'v3' and id < 0",
      "id > 99999", "id < -99999", "s = 3 and id > 100",
  };
  for (const char* c : kConditions) {
    Same(std::string("select id, s, v from k where ") + c + " order by 1",
         std::string("select id, s, v from n where ") + c + " order by 1");
  }
  // Row b = 3 has a = 3 % 7 - 2 = 1, so "a = 2 and b = 3" looks for a whole key that is absent. "a
  // = 4 and b > 590" finds only b = 594.
  const char* const kPairs[] = {"a = 2", "a < 0", "a <= 0", "a = 2 and b = 2", "a = 2 and b = 3", "a = 4 and b > 590",
                                "a > 3", "b = 10", "a = -2 and b < 30"};
  for (const char* c : kPairs) {
    Same(std::string("select a, b, v from k2 where ") + c + " order by 1, 2",
         std::string("select a, b, v from n2 where ") + c + " order by 1, 2");
  }
  Run("create table k3 (a integer not null, b smallint not null, v integer, primary key (a, b))");
  Run("create table n3 (a integer, b smallint, v integer)");
  // 9 and 101 share no factor, so the pair (a, b) would first repeat after 909 rows; 400 stay
  // clear of a key violation.
  for (int i = 0; i < 400; ++i) {
    std::string row = std::to_string(i % 9 - 4) + ", " + std::to_string((i * 37) % 101 - 50) + ", " + std::to_string(i);
    Run("insert into k3 (a, b, v) values (" + row + ")");
    Run("insert into n3 (a, b, v) values (" + row + ")");
  }
  // Both key columns are not null here, so a condition on a alone can start inside the key. The
  // bounds of 40000 and -40000 do not fit b's smallint and must select no row and all rows of a =
  // 0.
  const char* const kPrefixes[] = {"a = 2", "a = -4", "a = 2 and b > 10", "a = 2 and b >= -50", "a > 2", "a >= 3 and b < 0",
                                   "a = 9", "a > 100", "a = 0 and b > 40000", "a = 0 and b >= -40000", "a > -5"};
  for (const char* c : kPrefixes) {
    Same(std::string("select a, b, v from k3 where ") + c + " order by 1, 2",
         std::string("select a, b, v from n3 where ") + c + " order by 1, 2");
  }
  // Key order needs no sort; a key range in key order.
  Same("select id, v from k order by id", "select id, v from n order by id");
  Same("select id from k where id > 250 order by 1", "select id from n where id > 250 order by 1");
  Same("select a, b from k2 where a = 1 order by a, b", "select a, b from n2 where a = 1 order by a, b");
  // The key runs the other way, so this one checks that descending order is not taken as given.
  Same("select id from k order by id desc", "select id from n order by id desc");
}

TEST_F(SqlKeyPaths, KeyConditionsArePlannedAsSeeks) {
  Run("create table k3 (a integer not null, b smallint not null, c integer, primary key (a, b))");
  // What the plan should hold: the number of key values for an exact lookup, the values the scan
  // starts from, joined by commas, and whether it can stop before the end of the table.
  struct Case { const char* table; const char* where; size_t point; const char* from; bool stop; };
  // For "a = 2" on k3 the start is a = 2 with the smallest smallint, -32768, for b, and the scan
  // stops once a has passed. "b = 7" gives no start, since b is not the first key column, and an
  // OR gives none at all.
  const Case cases[] = {
      {"k", "id = 5", 1, "", false}, {"k", "id > 5 and v = 'x'", 0, "5", false}, {"k", "id <= 5", 0, "", true},
      {"k", "v = 'x'", 0, "", false}, {"k", "id = 5 or id = 6", 0, "", false}, {"k", "s = 5", 0, "", false},
      {"k3", "a = 2", 0, "2,-32768", true}, {"k3", "a = 2 and b >= 7", 0, "2,7", true}, {"k3", "a = 2 and b = 7", 2, "", false},
      {"k3", "a > 1 and a > 3", 0, "3,-32768", false}, {"k3", "b = 7", 0, "", false},
      {"k3", "a = 1 and b > 40000", 0, "1,-32768", true},  // out of the smallint range: no bound of b
      {"k2", "a = 2", 0, "", true},                          // b may be NULL: no seek
  };
  for (const Case& c : cases) {
    sql::Statement s;
    // The delete is only parsed, to get its condition; nothing is removed.
    ASSERT_FALSE(sql::Parse(std::string("delete from ") + c.table + " where " + c.where, &s));
    DbCursor* cursor = db_->OpenTable(c.table);
    std::unique_ptr<query::TableCondition> condition;
    ASSERT_FALSE(query::ConditionForTable(s.where.get(), *cursor, &condition));
    query::TableScan scan(db_, cursor, std::move(condition), db_->FindTable(c.table));
    std::string from;
    // The plan is ready as soon as the scan is built, before any row is read. The key columns here
    // are all integers, so the integer field holds each bound.
    for (const BoundValue& v : scan.Plan().seekFrom) from += (from.empty() ? "" : ",") + std::to_string(v.integer);
    EXPECT_EQ(scan.Plan().point.size(), c.point) << c.where;
    EXPECT_EQ(from, c.from) << c.where;
    EXPECT_EQ(scan.Plan().stopColumn >= 0, c.stop) << c.where;
  }
}

TEST_F(SqlKeyPaths, JoinsOnTheInnerKeyAgreeWithFullScans) {
  // s is id % 200, from -199 to 199, and each of these is an id, so each outer row finds one inner
  // row. The plain side joins n to itself, where there is no key to seek by.
  Same("select n.id, k.v from n, k where n.s = k.id order by 1, 2", "select n.id, m.v from n, n m where n.s = m.id order by 1, 2");
  Same("select n.id, k.id from n, k where k.id = n.s and n.id < 0 order by 1, 2",
       "select n.id, m.id from n, n m where m.id = n.s and n.id < 0 order by 1, 2");
  // Here the bound of the inner range changes with each outer row, so the seek has to be set up
  // anew each time.
  Same("select n.id, k.id from n, k where n.id < -295 and k.id < n.id order by 1, 2",
       "select n.id, m.id from n, n m where n.id < -295 and m.id < n.id order by 1, 2");
  // Both key columns come from the outer row. The k2 row with b = v has a = v - 2, so a match
  // needs b % 7 = b % 5: b from 0 to 4 and from 35 to 39, ten rows.
  Same("select n2.b, k2.v from n2, k2 where n2.b < 40 and k2.a = n2.a and k2.b = n2.v order by 1, 2",
       "select n2.b, m.v from n2, n2 m where n2.b < 40 and m.a = n2.a and m.b = n2.v order by 1, 2");
}

TEST_F(SqlKeyPaths, ChangesThroughSeeksAgreeWithFullScans) {
  // The changes add up, each running on what the earlier ones left. Moving id 3 to 5000 changes
  // the key itself, so the row must leave its old place and appear once at the new one.
  const char* const kChanges[] = {
      "delete from # where id > 280", "delete from # where id = 0", "update # set v = 'x' where id <= -250",
      "update # set id = 5000 where id = 3", "update # set s = 1 where id >= 100 and id < 110",
      "delete from # where id < -200 and v = 'v1'",
  };
  for (const char* c : kChanges) {
    std::string a = c, b = c;
    a.replace(a.find('#'), 1, "k");
    b.replace(b.find('#'), 1, "n");
    Run(a);
    Run(b);
    // Compared after each change, so that the first one to go wrong is the one that fails.
    Same("select id, s, v from k order by 1", "select id, s, v from n order by 1");
  }
}

// A cursor over fixed rows, for the sort cursor's own tests.
class FixedRows : public query::RowCursor {
 public:
  explicit FixedRows(std::vector<std::pair<int32_t, std::string>> rows) : rows_(std::move(rows)) {}
  int32_t ColumnCount() override { return 2; }
  std::string ColumnName(int32_t i) override { return i ? "t" : "n"; }
  // Valid only after NextRow has returned true, since the current row is at_ - 1. The view points
  // into rows_, which does not change, so it stays good as long as the cursor lives.
  query::ValueView Value(int32_t i) override {
    query::ValueView v;
    if (i == 0) {
      v.type = kTypeInteger;
      v.bytes = reinterpret_cast<const uint8_t*>(&rows_[at_ - 1].first);
      v.length = 4;
    } else {
      v.type = kTypeText;
      v.bytes = reinterpret_cast<const uint8_t*>(rows_[at_ - 1].second.data());
      v.length = static_cast<int32_t>(rows_[at_ - 1].second.size());
    }
    return v;
  }
  // Moves on only while a row is left, so calls after the end keep giving false; the second half
  // is there for its increment and is true.
  bool NextRow() override { return at_ < rows_.size() && ++at_ > 0; }

 private:
  std::vector<std::pair<int32_t, std::string>> rows_;
  size_t at_ = 0;
};

// A fixed starting number gives the same rows on each run, and unsigned overflow simply wraps. The
// numbers lie between 0 and 999, so a few thousand rows are sure to hold equal ones.
std::vector<std::pair<int32_t, std::string>> Shuffled(int n, size_t textSize) {
  std::vector<std::pair<int32_t, std::string>> rows;
  uint32_t x = 12345;
  for (int i = 0; i < n; ++i) {
    x = x * 1103515245u + 12345u;
    rows.push_back({int32_t(x >> 8) % 1000, std::string(textSize, char('a' + (x >> 4) % 26))});
  }
  return rows;
}

std::vector<std::string> Drain(query::RowCursor* c) {
  std::vector<std::string> out;
  while (c->NextRow()) out.push_back(RowText(c));
  return out;
}

TEST(SqlSort, RunsMergeToTheSameOrderAsOneBatch) {
  auto rows = Shuffled(3000, 20);
  // The budget of 16 MiB holds all the rows, so nothing is written out and RunCount stays 0.
  query::SortCursor inMemory(std::make_unique<FixedRows>(rows), {{0, false, 0}}, 1 << 24);
  ASSERT_TRUE(inMemory.Prepare());
  EXPECT_EQ(inMemory.RunCount(), 0);
  // Number and text alone take 24 bytes a row, 72000 in all, so a budget of 2000 forces many runs.
  query::SortCursor spilled(std::make_unique<FixedRows>(rows), {{0, false, 0}}, 2000);
  ASSERT_TRUE(spilled.Prepare());
  EXPECT_GT(spilled.RunCount(), 10);
  std::vector<std::string> a = Drain(&inMemory), b = Drain(&spilled);
  EXPECT_EQ(a.size(), 3000u);
  // 3000 rows share 1000 numbers, so this also checks that the merge orders ties as the sort in
  // memory does.
  EXPECT_EQ(a, b);
  EXPECT_TRUE(std::is_sorted(a.begin(), a.end(), [](const std::string& x, const std::string& y) {
    // stoi stops at the "|", so only the leading number is compared.
    return std::stoi(x) < std::stoi(y);
  }));
}

// A value larger than the whole batch budget is sorted whole, never emptied.
TEST(SqlSort, AValueOverTheBudgetIsKept) {
  // The long text is 5000 bytes against a budget of 1000 and stands between two short rows, so the
  // batches around it must come through as well.
  std::vector<std::pair<int32_t, std::string>> rows = {{3, "c"}, {1, std::string(5000, 'x')}, {2, "b"}};
  query::SortCursor sort(std::make_unique<FixedRows>(rows), {{0, false, 0}}, 1000);
  ASSERT_TRUE(sort.Prepare());
  std::vector<std::string> out = Drain(&sort);
  EXPECT_EQ(out, (std::vector<std::string>{"1|" + std::string(5000, 'x'), "2|b", "3|c"}));
}

// A stream whose writes fail, for the sort's temporary file.
class FailingStream final : public Stream {
 public:
  bool Read(void*, int32_t, int32_t* got) override { *got = 0; return false; }
  // Opening, positioning and closing succeed, so the sort gets as far as storing its first run and
  // meets the failure there.
  bool Write(const void*, int32_t) override { return false; }
  bool Close() override { return true; }
  bool AtEnd() override { return true; }
  bool SetPosition(int32_t) override { return true; }
  int32_t GetLength() override { return 0; }
  bool SetLength(int32_t) override { return false; }
  int32_t GetPosition() override { return 0; }
};

TEST(SqlSort, AFailedTemporaryWriteIsAnErrorNotAShortResult) {
  auto rows = Shuffled(5000, 30);
  // 5000 rows are far over the budget of 1000, so the sort has to ask the factory for its
  // temporary stream.
  query::SortCursor sort(std::make_unique<FixedRows>(rows), {{1, true, 0}}, 1000,
                         [] { return static_cast<Stream*>(new FailingStream); });
  // Prepare itself reports the failure, before a caller could read rows and take a partial result
  // for the whole.
  EXPECT_FALSE(sort.Prepare());
  EXPECT_EQ(sort.Error().code, 203);
}

TEST(SqlLike, MatchesAsItShould) {
  struct Case { const char* text; const char* pattern; bool match; };
  // "abcabc" against "%abc" needs a second try: the first abc leaves text over, so the matcher has
  // to go back and let % take three characters. In "abcab" no abc stands at the end.
  const Case cases[] = {
      {"Smith", "Sm_th", true}, {"SMITH", "Sm_th", false}, {"", "", true}, {"", "%", true}, {"a", "", false},
      {"", "_", false}, {"abc", "a%c", true}, {"abc", "%b%", true}, {"abc", "%d%", false}, {"ab", "a_c", false},
      {"aXbXc", "a%b%c", true}, {"a%", "a%", true}, {"abcabc", "%abc", true}, {"abcab", "%abc", false},
  };
  for (const Case& c : cases) {
    // Text and pattern are passed with their lengths, so neither depends on a terminating zero.
    EXPECT_EQ(query::LikeMatch(reinterpret_cast<const uint8_t*>(c.text), int32_t(strlen(c.text)),
                               reinterpret_cast<const uint8_t*>(c.pattern), int32_t(strlen(c.pattern))),
              c.match)
        << c.text << " like " << c.pattern;
  }
  // Many "%" against a long text that almost matches: bounded work, not exponential.
  std::string text(4000, 'a'), pattern = "%a%a%a%a%a%a%a%a%a%a%b";
  // The text has no b, so the pattern can only fail at its last character, after every % has found
  // a place.
  EXPECT_FALSE(query::LikeMatch(reinterpret_cast<const uint8_t*>(text.data()), int32_t(text.size()),
                                reinterpret_cast<const uint8_t*>(pattern.data()), int32_t(pattern.size())));
}

}  // namespace
}  // namespace test
}  // namespace db
}  // namespace vx
