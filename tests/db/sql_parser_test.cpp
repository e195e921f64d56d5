// The tokenizer and the parser: tokens, statement shapes and every error.
#include <gtest/gtest.h>

#include "db/sql/sql_parser.h"
#include "db/sql/sql_tokenizer.h"

namespace vx {
namespace sql {
namespace {

// Feeds SQL text to the tokenizer and the parser and checks the tokens, the errors and the
// Statement that comes out; no database is opened. Tokens are drawn with Next until it gives an
// empty string, which marks the end of the text. Parse returns an SqlError that tests true on
// failure, and a failed parse must leave the statement's kind at kIgnored so that a caller has
// nothing to run. The later tests read the condition tree, the select items and the column
// definitions straight from the Statement.
std::vector<std::string> Tokens(const std::string& text) {
  Tokenizer t(text);
  std::vector<std::string> out;
  for (std::string s = t.Next(); !s.empty(); s = t.Next()) out.push_back(s);
  return out;
}

TEST(SqlTokenizer, CutsTokensByTheirFirstByte) {
  using V = std::vector<std::string>;
  // The longer operator wins: "<=", "<>" and ">=" are each one token, and "<" or ">" stands alone
  // only when no such second byte follows.
  EXPECT_EQ(Tokens("a<=b<>c>=d<e>f"), (V{"a", "<=", "b", "<>", "c", ">=", "d", "<", "e", ">", "f"}));
  EXPECT_EQ(Tokens("f(x,y).z=1"), (V{"f", "(", "x", ",", "y", ")", ".", "z", "=", "1"}));
  // Brackets are removed and the blank inside is kept. A missing closing bracket lets the name run
  // to the end of the text.
  EXPECT_EQ(Tokens("[First Name] [unclosed"), (V{"First Name", "unclosed"}));
  // A quoted text keeps its quotes and its doubled inner quote at this stage; Unquote removes them
  // later. The quote at the front is what still tells a text from a name.
  EXPECT_EQ(Tokens("'O''Brien' 'open"), (V{"'O''Brien'", "'open"}));
  // A minus directly before a digit belongs to the number, but one followed by a blank is a token
  // of its own. "3.1.4" stays whole, as the tokenizer does not check that a number makes sense.
  EXPECT_EQ(Tokens("-12.5 - x 3.1.4"), (V{"-12.5", "-", "x", "3.1.4"}));
  // Inside a word the star does not cut, so "a*b" is one token, while a star that begins a token
  // is a token by itself.
  EXPECT_EQ(Tokens("a*b * count(*)"), (V{"a*b", "*", "count", "(", "*", ")"}));
  // The literal is split after \xff because a hex escape takes as many hex digits as follow, and
  // "abc" would be read as part of it. The high bytes here are skipped like blanks.
  EXPECT_EQ(Tokens("\x80\xff" "abc\tdef\x85"), (V{"abc", "def"}));
  EXPECT_EQ(Tokens("t;; x;"), (V{"t", ";", ";", "x", ";"}));
}

TEST(SqlTokenizer, PutBackKeepsATokenWhole) {
  Tokenizer t("[my table] rest");
  std::string a = t.Next();
  // The name comes back without its brackets. If it were put back as plain text and cut again, the
  // blank would split it into "my" and "table".
  t.PutBack(a);
  EXPECT_EQ(t.Next(), "my table");
  EXPECT_EQ(t.Next(), "rest");
  EXPECT_TRUE(t.AtEnd());
}

TEST(SqlTokenizer, IdentifiersIntegersAndQuotes) {
  EXPECT_TRUE(IsIdentifier("First Name"));
  EXPECT_TRUE(IsIdentifier("a#_9"));
  // A byte above the ASCII range may begin a name.
  EXPECT_TRUE(IsIdentifier("\x81x"));
  EXPECT_FALSE(IsIdentifier("9a"));
  EXPECT_FALSE(IsIdentifier("a-b"));
  EXPECT_FALSE(IsIdentifier(""));
  EXPECT_TRUE(IsIntegerToken("0123"));
  // Only digits count as an integer token, so a signed number is not one even though the tokenizer
  // gives it as a single token.
  EXPECT_FALSE(IsIntegerToken("-1"));
  EXPECT_EQ(Unquote("'O''Brien'"), "O'Brien");
  // With no closing quote only the leading one is removed, and the last letter is kept.
  EXPECT_EQ(Unquote("'open"), "open");
  EXPECT_EQ(Unquote("''"), "");
}

TEST(SqlTokenizer, ALongTextIsCutInOnePass) {
  // Each token is cut in place; a text of 200,000 tokens is no strain.
  std::string text;
  // The text is 600,000 bytes long. Copying the remainder after each token would move about
  // 200,000 * 300,000 = 60 billion bytes, so a return to that would show as a very slow test.
  for (int i = 0; i < 200000; ++i) text += "ab ";
  Tokenizer t(text);
  int n = 0;
  while (!t.Next().empty()) ++n;
  EXPECT_EQ(n, 200000);
}

// One statement with the exact code and message it must give. In the table below 208 marks an
// INSERT whose column and value counts differ.
struct ErrorCase {
  const char* sql;
  int32_t code;
  const char* message;
};

class SqlErrors : public ::testing::TestWithParam<ErrorCase> {};

// Each table row runs as a test of its own, so one wrong message does not hide the others.
TEST_P(SqlErrors, GiveTheirCodeAndMessage) {
  Statement s;
  SqlError e = Parse(GetParam().sql, &s);
  EXPECT_EQ(e.code, GetParam().code) << GetParam().sql;
  EXPECT_EQ(e.message, GetParam().message) << GetParam().sql;
  // Checked for each error, because a caller that looked only at the kind must still find nothing
  // to execute.
  EXPECT_EQ(s.kind, StatementKind::kIgnored);
}

// Some rows depend on how tokens are consumed. In "a == 1" the second "=" is taken as the value,
// so the text left over is "1". ALTER TABLE accepts fewer types than CREATE TABLE: boolean and
// long varchar are refused here but pass in the CREATE TABLE test further down.
INSTANTIATE_TEST_SUITE_P(
    Table, SqlErrors,
    ::testing::Values(
        ErrorCase{"select a from t order by x group by a", 201, "ORDER BY can't be used in conjunction with GROUP BY"},
        ErrorCase{"select a from t group a", 200, "Expecting 'BY'"},
        ErrorCase{"select a from t group by a, b", 201, "Only single GROUP BY columns currently supported"},
        ErrorCase{"select a from t group by 1", 201, "Invalid GROUP BY column"},
        ErrorCase{"select a from t order a", 200, "Expecting 'BY'"},
        ErrorCase{"select a from t order by 'x'", 201, "Invalid ORDER BY column"},
        ErrorCase{"select a from t order by a, 'x'", 201, "Invalid column index"},
        ErrorCase{"select a from t order by 0", 201, "Invalid column index"},
        ErrorCase{"select count(x) from t", 201, "Only COUNT(*) supported"},
        ErrorCase{"select upper(x) from t", 201, "Unsupported SELECT function"},
        ErrorCase{"select min(1) from t", 201, "Invalid column/table name"},
        ErrorCase{"select min(t.1) from t", 201, "Invalid column name"},
        ErrorCase{"select min(x from t", 200, "Expected ')'"},
        ErrorCase{"select 1 from t", 201, "Invalid column/table name"},
        ErrorCase{"select t.1 from t", 201, "Invalid column name"},
        ErrorCase{"select a b from t", 200, "Expecting ','"},
        ErrorCase{"select a from t 1x", 201, "Invalid table name"},
        ErrorCase{"select a from t x y", 200, "Expecting ','"},
        ErrorCase{"select * from t where 1 = a", 201, "Invalid column/table identifier"},
        ErrorCase{"select * from t where t.1 = a", 201, "Invalid column/table identifier"},
        ErrorCase{"select * from t where a == 1", 200, "Unexpected text after the statement: 1"},
        ErrorCase{"select * from t where a is 1", 201, "Invalid operator"},
        ErrorCase{"select * from t where a not 1", 201, "Invalid operator"},
        ErrorCase{"select * from t where a = b.1", 201, "Invalid column/table identifier"},
        ErrorCase{"select * from t where a =", 200, "Expecting a value"},
        ErrorCase{"create table t", 200, "Expecting '('"},
        ErrorCase{"create table t (a integer, primary (a))", 200, "Expecting 'KEY'"},
        ErrorCase{"create table t (a integer, primary key a)", 200, "Expecting '('"},
        ErrorCase{"create table t (a integer, primary key (1))", 201, "Invalid column name"},
        ErrorCase{"create table t (a integer, primary key (b))", 201, "Invalid column"},
        ErrorCase{"create table t (a integer, primary key (a; b))", 201, "Expecting ',' or ')'"},
        ErrorCase{"create table t (a blob)", 200, "Expecting field type"},
        ErrorCase{"create table t (a long text)", 200, "Expecting field type"},
        ErrorCase{"create table t (a char(x))", 201, "Invalid field constraint"},
        ErrorCase{"create table t (a char(10 b)", 200, "Expecting ')'"},
        ErrorCase{"create table t (a integer not nul)", 200, "Expecting 'NULL'"},
        ErrorCase{"create table t (a integer b)", 200, "Expecting ',' or ')'"},
        ErrorCase{"create table t ()", 200, "Expecting field type"},
        ErrorCase{"alter table t add flag boolean", 200, "Expecting field type"},
        ErrorCase{"alter table t add memo long varchar", 200, "Expecting field type"},
        ErrorCase{"insert t (a) values (1)", 200, "Expecting 'INTO'"},
        ErrorCase{"insert into 1t (a) values (1)", 201, "Invalid table name"},
        ErrorCase{"insert into t a values (1)", 200, "Expecting '('"},
        ErrorCase{"insert into t (1) values (1)", 201, "Invalid column name"},
        ErrorCase{"insert into t (a b) values (1)", 200, "Expecting ')'"},
        ErrorCase{"insert into t (a) (1)", 200, "Expecting 'VALUES'"},
        ErrorCase{"insert into t (a) values 1", 200, "Expecting '('"},
        ErrorCase{"insert into t (a, b) values (1)", 208, "Mismatched INSERT columns"},
        ErrorCase{"insert into t (a) values (1, 2)", 208, "Mismatched INSERT columns"},
        ErrorCase{"insert into t (a) values (1", 200, "Expecting ')'"},
        ErrorCase{"update t a = 1", 200, "Expecting 'SET'"},
        ErrorCase{"update t set 1 = 1", 201, "Invalid column name"},
        ErrorCase{"update t set a 1", 200, "Expecting '='"},
        ErrorCase{"delete t where a = 1", 200, "Expecting 'FROM'"},
        ErrorCase{"create table t (x integer, y integer) z", 200, "Unexpected text after the statement: z"},
        ErrorCase{"commit work", 200, "Unexpected text after the statement: work"}));

TEST(SqlParser, SelectErrorWhenNotASelect) {
  Statement s;
  // ParseSelect takes nothing but a SELECT, so an UPDATE that is correct in itself is an error
  // here.
  SqlError e = ParseSelect("update t set a = 1", &s);
  EXPECT_EQ(e.code, 200);
  EXPECT_EQ(e.message, "Expected 'SELECT'");
}

// A typo after a complete statement must not leave a statement that runs.
TEST(SqlParser, LeftoverTokensAreASyntaxErrorAndNothingRuns) {
  // Each text begins with a complete statement that would run if the rest were ignored; the first
  // would then delete every row of t. The last two show that just one semicolon may follow and
  // that a second statement is not accepted.
  const char* const kTypos[] = {
      "DELETE FROM t WEHRE id=1",
      "delete from t where a=1 andd b=2",
      "update t set a = 1 wher b = 2",
      "update t set a = 1 where b = 2 orr c = 3",
      "select * from t where a = 1 b = 2",
      "select a from t order by a descc",
      "select a from t order by a desc, b garbage",
      "insert into t (a) values (1) (2)",
      "delete from t;;",
      "delete from t; delete from u",
  };
  for (const char* sql : kTypos) {
    Statement s;
    SqlError e = Parse(sql, &s);
    EXPECT_EQ(e.code, 200) << sql;
    EXPECT_EQ(s.kind, StatementKind::kIgnored) << sql;
  }
}

TEST(SqlParser, AFinalSemicolonIsAllowed) {
  Statement s;
  // EXPECT_FALSE means success here, since the returned error converts to true when there is one.
  EXPECT_FALSE(Parse("delete from t where id = 1;", &s));
  EXPECT_EQ(s.kind, StatementKind::kDelete);
  EXPECT_FALSE(Parse("select * from t ; ", &s));
  EXPECT_EQ(s.kind, StatementKind::kSelect);
}

TEST(SqlParser, UnknownStatementsAreIgnoredWithoutError) {
  // A caller has to look at both results: kIgnored without an error is a statement that is passed
  // over, while kIgnored with an error is a failed parse. ALTER TABLE is known only in its ADD
  // form, so its DROP form falls in the first group.
  for (const char* sql : {"create index i on t (a)", "drop table t", "alter table t drop a", "", "vacuum"}) {
    Statement s;
    EXPECT_FALSE(Parse(sql, &s)) << sql;
    EXPECT_EQ(s.kind, StatementKind::kIgnored) << sql;
  }
}

TEST(SqlParser, ConnectivesGroupFromTheRight) {
  Statement s;
  // Read as a = 1 and (b = 2 or c = 3). A row with a = 0 and c = 3 therefore does not match,
  // though it would under the usual rule that AND binds tighter.
  ASSERT_FALSE(Parse("select * from t where a = 1 and b = 2 or c = 3", &s));
  const Condition* w = s.query.where.get();
  // ASSERT rather than EXPECT, because the lines below follow pointers that a node of another kind
  // may not have.
  ASSERT_EQ(w->op, kOpAnd);
  EXPECT_EQ(w->a->left.column, "a");
  ASSERT_EQ(w->b->op, kOpOr);
  EXPECT_EQ(w->b->a->left.column, "b");
  EXPECT_EQ(w->b->b->left.column, "c");
}

TEST(SqlParser, PredicatesAndTheirRightSides) {
  Statement s;
  ASSERT_FALSE(Parse("delete from t where name = 'O''Brien' and t.x like 'a%' and y not like z.w and "
                     "[First Name] is null and q is not null and n >= -5",
                     &s));
  // Six predicates make a chain of five AND nodes. In each, a is the predicate and b the rest of
  // the chain, so every step to b moves one predicate to the right.
  const Condition* c = s.where.get();
  EXPECT_EQ(c->a->op, kOpEq);
  EXPECT_EQ(c->a->literal, "O'Brien");
  c = c->b.get();
  EXPECT_EQ(c->a->op, kOpLike);
  EXPECT_EQ(c->a->left.table, "t");
  c = c->b.get();
  EXPECT_EQ(c->a->op, kOpNotLike);
  // An unquoted name on the right is a column and may carry a table, here z.w; a quoted text or a
  // number goes into literal instead.
  EXPECT_TRUE(c->a->rightIsColumn);
  EXPECT_EQ(c->a->right.table, "z");
  EXPECT_EQ(c->a->right.column, "w");
  c = c->b.get();
  EXPECT_EQ(c->a->op, kOpIsNull);
  EXPECT_EQ(c->a->left.column, "First Name");
  c = c->b.get();
  EXPECT_EQ(c->a->op, kOpIsNotNull);
  // The last AND has no further node below it, so its b is the final predicate itself.
  EXPECT_EQ(c->b->op, kOpGe);
  // Literals stay text in the parser, sign included.
  EXPECT_EQ(c->b->literal, "-5");
  EXPECT_FALSE(c->b->rightIsColumn);
}

TEST(SqlParser, SelectDescription) {
  Statement s;
  ASSERT_FALSE(Parse("select a, t.b, u.*, min(x), count(*), * from [my table] t, u where a = 1 order by 2 desc, c asc",
                     &s));
  const Query& q = s.query;
  // Six items are written, and the seventh is added for "order by c", which is not in the select
  // list. It is marked hidden because it serves the sorting alone.
  ASSERT_EQ(q.items.size(), 7u);
  EXPECT_EQ(q.items[1].ref.table, "t");
  EXPECT_EQ(q.items[2].ref.column, "*");
  EXPECT_EQ(q.items[3].function, kMin);
  EXPECT_EQ(q.items[4].function, kCount);
  EXPECT_TRUE(q.items[6].hidden);
  EXPECT_EQ(q.items[6].ref.column, "c");
  ASSERT_EQ(q.tables.size(), 2u);
  EXPECT_EQ(q.tables[0].name, "my table");
  EXPECT_EQ(q.tables[0].alias, "t");
  // A table without an alias gets its own name as alias, so a qualifier can be looked up in one
  // field.
  EXPECT_EQ(q.tables[1].alias, "u");
  ASSERT_EQ(q.order.size(), 2u);
  // The two kinds of sort term count differently: number is the position as written, starting at
  // 1, and column is an index into items starting at 0, so 6 is the hidden item.
  EXPECT_EQ(q.order[0].number, 2);
  EXPECT_TRUE(q.order[0].descending);
  EXPECT_EQ(q.order[1].column, 6);
  EXPECT_FALSE(q.order[1].descending);
}

TEST(SqlParser, CreateTableColumnsAndKey) {
  Statement s;
  ASSERT_FALSE(Parse("CREATE TABLE t (id integer not null, name varchar(20), c char, d date, t time, ts timestamp, "
                     "f float, g double, s smallint, b boolean, m long varchar, n long varbinary, "
                     "primary key (name, ID))",
                     &s));
  ASSERT_EQ(s.kind, StatementKind::kCreateTable);
  std::vector<int32_t> types;
  for (const ColumnDef& c : s.columns) types.push_back(c.type);
  // The lengths in varchar(20) and the like leave no trace in the type, and char and varchar share
  // type 5. These numbers are checked literally, so renumbering the types would show up here.
  EXPECT_EQ(types, (std::vector<int32_t>{3, 5, 5, 8, 9, 10, 6, 7, 2, 12, 15, 16}));
  EXPECT_FALSE(s.columns[0].nullable);
  EXPECT_TRUE(s.columns[1].nullable);
  // The key is a list of column indexes in the order the key names them: name is column 1 and id
  // is column 0. "ID" also shows that column names are matched without regard to case.
  EXPECT_EQ(s.primaryKey, (std::vector<uint8_t>{1, 0}));
}

TEST(SqlParser, EveryFixedBoundIsAnError) {
  std::string order = "select a from t order by a";
  // One term plus 32 more makes 33, which is refused.
  for (int i = 0; i < 32; ++i) order += ", a";
  Statement s;
  SqlError e = Parse(order, &s);
  EXPECT_EQ(e.code, 201);
  EXPECT_EQ(e.message, "Too many ORDER BY terms");

  std::string key = "create table t (a integer, primary key (a";
  // One column plus 256 more makes 257. Naming the same column again is no error in itself, as the
  // message is about the count.
  for (int i = 0; i < 256; ++i) key += ", a";
  e = Parse(key + "))", &s);
  EXPECT_EQ(e.code, 201);
  EXPECT_EQ(e.message, "Too many primary key columns");

  std::string deep = "delete from t where a = 1";
  // Each joiner nests the condition one level deeper, so 301 predicates would give a tree of 300
  // levels; the bound keeps work that follows the tree from going that deep.
  for (int i = 0; i < 300; ++i) deep += " and a = 1";
  e = Parse(deep, &s);
  EXPECT_EQ(e.code, 201);
  EXPECT_EQ(e.message, "Condition too long");
}

}  // namespace
}  // namespace sql
}  // namespace vx
