// Random schemas' rows and random statements, run on this engine and on
// SQLite, results compared. Only what the two dialects share is generated,
// and a small adapter gives SQLite this dialect's rules:
//   - text comparisons fold case with this engine's fold (collation VXFOLD on
//     every text column) and ORDER BY uses the key collation table (VXSORT);
//   - LIKE is case-sensitive (PRAGMA case_sensitive_like);
//   - AND and OR have equal rank, grouped from the right: SQLite gets the
//     parentheses written out;
//   - SELECT * gives the columns in name order: SQLite gets them listed;
//   - aggregates are doubles, SUM/MIN/MAX of no value 0 (TOTAL, COALESCE),
//     and an aggregate over no rows gives no row (HAVING COUNT(*) > 0);
//     AVG is generated only over columns without NULLs, where the two agree;
//   - GROUP BY groups equal bytes (COLLATE BINARY);
//   - ties of ORDER BY are broken by every result column in order, as here;
//   - without ORDER BY rows are compared as multisets.
// VX_SQL_DIFF_ROUNDS sets the number of rounds (./vx fuzz sql_differential).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "/usr/include/sqlite3.h"
#include "db/tables/record_format.h"
#include "sql_test_util.h"
#include "base/strings/string.h"

namespace vx {
namespace db {
namespace test {
namespace {

// SQLite passes each length before its pointer, while compareFolded takes the pointer first, so
// each pair is swapped here. The lengths rule, as SQLite does not promise a terminating zero.
int FoldCollation(void*, int n1, const void* a, int n2, const void* b) { return str::compareFolded(a, n1, b, n2); }

// Orders by the weight each byte has in kCollation, and where one text is the beginning of the
// other, puts the shorter first: "a" against "ab" finds equal weights for one byte, then returns
// -1 because 1 < 2.
int SortCollation(void*, int n1, const void* a, int n2, const void* b) {
  // The bytes index kCollation, so they are read as unsigned: a signed char above 127 would be a
  // negative index.
  const uint8_t* x = static_cast<const uint8_t*>(a);
  const uint8_t* y = static_cast<const uint8_t*>(b);
  for (int i = 0; i < n1 && i < n2; ++i)
    if (kCollation[x[i]] != kCollation[y[i]]) return kCollation[x[i]] < kCollation[y[i]] ? -1 : 1;
  return n1 < n2 ? -1 : n1 > n2;
}

struct Column {
  std::string name;
  bool text;
};

// The order of columns matters: Round writes it out as SQLite's column list wherever this engine
// is given "select *", so a column out of name order would make equal rows look different.
struct Table {
  std::string name;
  std::vector<Column> columns;  // in name order
  std::vector<std::string> key;  // the primary-key columns, integers NOT NULL
  bool IsKey(const std::string& c) const { return std::find(key.begin(), key.end(), c) != key.end(); }
};

// Gives doubles of both engines one spelling. Ten significant digits hide differences in the last
// bits, and the test for zero turns -0.0 into 0.0, which would otherwise print as "-0".
std::string Number(double d) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.10g", d == 0 ? 0.0 : d);
  return buf;
}

// Generates a schema, its rows and then statements from one random sequence, so a seed fixes the
// whole run. Build must come before Round, which picks from the tables Build sets up. Adding or
// removing a single Pick changes everything a seed generates after it.
class Differential {
 public:
  explicit Differential(uint32_t seed) : rng_(seed) {}

  void Build(EngineDatabase* ours, sqlite3* theirs);
  void Round(EngineDatabase* ours, sqlite3* theirs, int round);

 private:
  // Gives 0 to n - 1. The caller must see to it that n is above zero, since it is the divisor.
  int Pick(int n) { return int(rng_() % uint32_t(n)); }
  // Pairs such as "ab", "aB" and "Ab" are equal when folded but differ as bytes, which separates
  // comparison from grouping. The empty text must stay distinct from NULL, and "O'B" exercises
  // quoting.
  std::string TextValue() {
    static const char* const kTexts[] = {"a", "A", "b", "B", "ab", "aB", "Ab", "ba", "", "abc", "b%", "O'B"};
    return kTexts[Pick(12)];
  }
  std::string Literal(bool text) {
    // Integers run from -5 to 5, a narrow range, so that comparisons often find equal values.
    if (!text) return std::to_string(Pick(11) - 5);
    std::string s = TextValue(), q = "'";
    // A quote inside a literal is doubled: O'B becomes 'O''B'.
    for (char c : s) q += c == '\'' ? std::string("''") : std::string(1, c);
    return q + "'";
  }
  // None of the patterns holds a quote, so they are wrapped without the doubling that Literal
  // does.
  std::string Pattern() {
    static const char* const kPatterns[] = {"a%", "%b", "_", "%", "a_", "%a%", "A%", "_b%", "", "b\\%"};
    return std::string("'") + kPatterns[Pick(9)] + "'";
  }
  // A column reference among the FROM tables: qualified when there are two.
  std::string Ref(const std::vector<const Table*>& from, const Table* t, const Column& c) {
    // With two tables a bare name could be ambiguous, as k is in both t1 and t2.
    return from.size() > 1 ? t->name + "." + c.name : c.name;
  }
  // A condition in both spellings: ours as written, SQLite's parenthesised.
  void Condition(const std::vector<const Table*>& from, int depth, std::string* ours, std::string* theirs);

  std::mt19937 rng_;
  // Round and Condition hold pointers into this vector and its columns, so it must not change
  // while a round runs.
  std::vector<Table> tables_;
  // Counts on across the tables, so no two rows draw the same number.
  int nextKey_ = 1;
};

void Exec(sqlite3* s, const std::string& sql) {
  char* err = nullptr;
  if (sqlite3_exec(s, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
    ADD_FAILURE() << "SQLite: " << sql << ": " << (err ? err : "");
    // The message is allocated by SQLite and has to be given back with its own function.
    sqlite3_free(err);
  }
}

// For statements whose rows do not matter: a returned cursor is dropped unread. An error is
// recorded as a failure but does not stop the caller.
void RunOurs(EngineDatabase* db, const std::string& sql) {
  std::unique_ptr<query::RowCursor> rows;
  sql::SqlError e = query::RunStatement(db, sql, &rows);
  if (e) ADD_FAILURE() << "ours: " << sql << ": " << e.code << " " << e.message;
}

// Creates each table on both engines, with the types spelled for each, then sends both the very
// same insert text. Since each value is drawn once, the two sides start from equal rows.
void Differential::Build(EngineDatabase* ours, sqlite3* theirs) {
  // One table has a key of one column, one has no key and one has a key of two. Each has at least
  // one integer and one text column, which Condition and the aggregates in Round rely on.
  tables_ = {{"t1", {{"a", false}, {"b", true}, {"c", false}, {"k", false}}, {"k"}},
             {"t2", {{"k", false}, {"x", false}, {"y", true}, {"z", true}}, {}},
             {"t3", {{"p", false}, {"q", false}, {"r", true}}, {"p", "q"}}};
  for (const Table& t : tables_) {
    std::string o = "create table " + t.name + " (", s = o;
    for (size_t i = 0; i < t.columns.size(); ++i) {
      const Column& c = t.columns[i];
      o += (i ? ", " : "") + c.name + (c.text ? " varchar" : " integer");
      s += (i ? ", " : "") + c.name + (c.text ? " TEXT COLLATE VXFOLD" : " INTEGER");
      if (t.IsKey(c.name)) {
        o += " not null";
        s += " NOT NULL";
      }
    }
    std::string key;
    for (const std::string& k : t.key) key += (key.empty() ? "" : ", ") + k;
    RunOurs(ours, o + (key.empty() ? ")" : ", primary key (" + key + "))"));
    Exec(theirs, s + (key.empty() ? ")" : ", PRIMARY KEY (" + key + "))"));
    // From 5 to 29 rows.
    const int rows = 5 + Pick(25);
    for (int r = 0; r < rows; ++r) {
      std::string names, values;
      for (const Column& c : t.columns) {
        bool key = t.IsKey(c.name);
        // A column left out of the insert becomes NULL, about one time in five. Key columns are
        // declared not null and are therefore always given.
        if (!key && Pick(5) == 0) continue;  // NULL
        // p repeats, from -1 to 2, while k and q take the next number: 1 gives 3 - 20 = -17, 2
        // gives -14. As 3 and 101 share no factor, 101 numbers pass before a value returns, and t1
        // and t3 use at most 58, so no insert breaks a key.
        std::string v = !key ? Literal(c.text) : c.name == "p" ? std::to_string(Pick(4) - 1)
                                                                : std::to_string(nextKey_++ * 3 % 101 - 20);
        names += (names.empty() ? "" : ", ") + c.name;
        values += (values.empty() ? "" : ", ") + v;
      }
      std::string insert = "insert into " + t.name + " (" + names + ") values (" + values + ")";
      RunOurs(ours, insert);
      Exec(theirs, insert);
    }
  }
}

// Draws one predicate and, by chance, joins it to a condition built by calling itself. For P1 and
// P2 or P3, ours stays bare and is grouped from the right, while SQLite gets (P1 and ((P2 or
// (P3)))); left bare, SQLite would join P1 and P2 first.
void Differential::Condition(const std::vector<const Table*>& from, int depth, std::string* ours,
                             std::string* theirs) {
  const Table* t = from[size_t(Pick(int(from.size())))];
  const Column& c = t->columns[size_t(Pick(int(t->columns.size())))];
  std::string left = Ref(from, t, c), pred;
  static const char* const kOps[] = {"=", "<", ">", "<=", ">=", "<>"};
  // Cases 4 and 5 are the LIKE forms, reached only for text columns; an integer column draws from
  // 0 to 3.
  switch (Pick(c.text ? 6 : 4)) {
    case 0:
    case 1: pred = left + " " + kOps[Pick(6)] + " " + Literal(c.text); break;
    case 2: {  // two columns of one type, of any of the tables
      const Table* u = from[size_t(Pick(int(from.size())))];
      // Never ends up empty, as each table has columns of both types; Pick would otherwise divide
      // by zero.
      std::vector<const Column*> same;
      for (const Column& d : u->columns)
        if (d.text == c.text) same.push_back(&d);
      pred = left + " " + kOps[Pick(6)] + " " + Ref(from, u, *same[size_t(Pick(int(same.size())))]);
      break;
    }
    case 3: pred = left + (Pick(2) ? " is null" : " is not null"); break;
    case 4: pred = left + " like " + Pattern(); break;
    default: pred = left + " not like " + Pattern(); break;
  }
  // Depths 0 to 2 go on half the time and depth 3 always stops, so a condition has at most four
  // predicates.
  if (depth >= 3 || Pick(2)) {
    *ours = pred;
    *theirs = pred;
    return;
  }
  std::string o, s;
  Condition(from, depth + 1, &o, &s);
  const char* joiner = Pick(2) ? " and " : " or ";
  *ours = pred + joiner + o;
  *theirs = "(" + pred + joiner + "(" + s + "))";
}

// asDouble needs one entry for each result column. It marks those to be read as doubles and
// printed by Number, as OurRows prints this engine's doubles.
std::vector<std::string> TheirRows(sqlite3* s, const std::string& sql, const std::vector<bool>& asDouble) {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(s, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
    ADD_FAILURE() << "SQLite: " << sql << ": " << sqlite3_errmsg(s);
    return {};
  }
  std::vector<std::string> out;
  while (sqlite3_step(st) == SQLITE_ROW) {
    std::string r;
    for (int i = 0; i < sqlite3_column_count(st); ++i) {
      if (i) r += "|";
      // NULL is tested first because sqlite3_column_text returns a null pointer for it, which must
      // not be appended. No generated text is "NULL", so the word cannot be confused with a value.
      if (sqlite3_column_type(st, i) == SQLITE_NULL) r += "NULL";
      else if (asDouble[size_t(i)]) r += Number(sqlite3_column_double(st, i));
      else r += reinterpret_cast<const char*>(sqlite3_column_text(st, i));
    }
    out.push_back(r);
  }
  sqlite3_finalize(st);
  return out;
}

std::vector<std::string> OurRows(EngineDatabase* db, const std::string& sql) {
  std::unique_ptr<query::RowCursor> rows;
  sql::SqlError e = query::RunStatement(db, sql, &rows);
  if (e || !rows) {
    ADD_FAILURE() << "ours: " << sql << ": " << e.code << " " << e.message;
    return {};
  }
  std::vector<std::string> out;
  while (rows->NextRow()) {
    std::string r;
    for (int32_t i = 0; i < rows->ColumnCount(); ++i) {
      query::ValueView v = rows->Value(i);
      if (i) r += "|";
      if (v.type == kTypeNull) r += "NULL";
      else if (v.type == kTypeDouble) {
        double d;
        // Copied rather than read through a cast pointer, because a byte pointer carries no
        // promise of a double's alignment.
        std::memcpy(&d, v.bytes, 8);
        r += Number(d);
      } else r += query::ValueText(v);
    }
    out.push_back(r);
  }
  // NextRow gives false both at the end and on a failure, so the error is asked for after the
  // loop; otherwise a result cut short would pass for a complete one.
  if (rows->Error()) ADD_FAILURE() << "ours: " << sql << ": " << rows->Error().message;
  return out;
}

// The shape chooses the statement: 0 to 2 a join of two tables, 8 an aggregate, 9 a change, the
// rest a select from one table. Both spellings are built side by side from the same draws, run,
// and compared as rows of text.
void Differential::Round(EngineDatabase* mine, sqlite3* peer, int round) {
  std::vector<const Table*> from;
  const int shape = Pick(10);
  if (shape < 3) {
    // Adding 1 or 2 modulo 3 always lands on another table: from a = 2 it gives 0 or 1.
    size_t a = size_t(Pick(3)), b = (a + 1 + size_t(Pick(2))) % 3;
    from = {&tables_[a], &tables_[b]};
  } else {
    from = {&tables_[size_t(Pick(3))]};
  }
  std::string whereOurs, whereTheirs;
  // One statement in four has no condition, so a delete can empty its table; later rounds then run
  // on no rows.
  if (Pick(4)) {
    Condition(from, 0, &whereOurs, &whereTheirs);
    whereOurs = " where " + whereOurs;
    whereTheirs = " WHERE " + whereTheirs;
  }
  std::string fromText;
  for (const Table* t : from) fromText += (fromText.empty() ? "" : ", ") + t->name;

  if (shape == 9 && from.size() == 1) {
    // A change, then the whole table compared.
    const Table* t = from[0];
    std::string sql;
    if (Pick(2)) {
      const Column& c = t->columns[size_t(Pick(int(t->columns.size())))];
      // One literal written to a key column could give two rows the same key, so the round ends
      // without a statement.
      if (t->IsKey(c.name)) return;
      sql = "update " + t->name + " set " + c.name + " = " + Literal(c.text);
    } else {
      sql = "delete from " + t->name;
    }
    RunOurs(mine, sql + whereOurs);
    Exec(peer, sql + whereTheirs);
    std::vector<bool> plain(t->columns.size(), false);
    std::string list;
    for (const Column& c : t->columns) list += (list.empty() ? "" : ", ") + c.name;
    std::vector<std::string> a = OurRows(mine, "select * from " + t->name);
    std::vector<std::string> b = TheirRows(peer, "SELECT " + list + " FROM " + t->name, plain);
    // Neither select has an ORDER BY, so both sides are sorted before they are compared.
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    EXPECT_EQ(a, b) << "round " << round << ": " << sql + whereOurs;
    return;
  }

  std::vector<std::string> items;  // as written for both
  std::vector<std::pair<const Table*, const Column*>> itemColumns;
  std::vector<bool> asDouble;
  std::string ours, theirs, tail;
  bool ordered = false;
  if (shape == 8) {
    // Aggregates, grouped by one column or over all rows.
    const Table* t = from[0];
    bool grouped = Pick(2);
    const Column& g = t->columns[size_t(Pick(int(t->columns.size())))];
    std::string o, s;
    if (grouped) {
      o = s = Ref(from, t, g);
      asDouble.push_back(false);
    }
    int n = 1 + Pick(3);
    for (int i = 0; i < n; ++i) {
      const Column* c = &t->columns[size_t(Pick(int(t->columns.size())))];
      while (c->text) c = &t->columns[size_t(Pick(int(t->columns.size())))];
      std::string r = Ref(from, t, *c);
      std::string oi, si;
      switch (Pick(t->key.empty() ? 4 : 5)) {
        // Not marked as a double for SQLite, yet the texts agree: Number prints a count of 3.0 as
        // "3", just as SQLite prints its integer.
        case 0: oi = "count(*)"; si = "COUNT(*)"; asDouble.push_back(false); break;
        case 1: oi = "sum(" + r + ")"; si = "TOTAL(" + r + ")"; asDouble.push_back(true); break;
        case 2: oi = "min(" + r + ")"; si = "COALESCE(MIN(" + r + "), 0.0)"; asDouble.push_back(true); break;
        case 3: oi = "max(" + r + ")"; si = "COALESCE(MAX(" + r + "), 0.0)"; asDouble.push_back(true); break;
        default:  // a key column has no NULL
          oi = "avg(" + Ref(from, t, Column{t->key.back(), false}) + ")";
          si = "AVG(" + Ref(from, t, Column{t->key.back(), false}) + ")";
          asDouble.push_back(true);
          break;
      }
      o += (o.empty() ? "" : ", ") + oi;
      s += (s.empty() ? "" : ", ") + si;
    }
    ours = "select " + o + " from " + fromText + whereOurs;
    theirs = "SELECT " + s + " FROM " + fromText + whereTheirs;
    if (grouped) {
      ours += " group by " + Ref(from, t, g);
      theirs += " GROUP BY " + Ref(from, t, g) + " COLLATE BINARY";
    } else {
      theirs += " HAVING COUNT(*) > 0";
    }
  } else {
    bool star = from.size() == 1 && Pick(3) == 0;
    if (star) {
      // The star is expanded here too, since the ORDER BY positions and the asDouble entries below
      // are made from itemColumns.
      for (const Column& c : from[0]->columns) itemColumns.push_back({from[0], &c});
    } else {
      int n = 1 + Pick(3);
      for (int i = 0; i < n; ++i) {
        const Table* t = from[size_t(Pick(int(from.size())))];
        itemColumns.push_back({t, &t->columns[size_t(Pick(int(t->columns.size())))]});
      }
    }
    std::string list;
    for (auto& ic : itemColumns) {
      list += (list.empty() ? "" : ", ") + Ref(from, ic.first, *ic.second);
      asDouble.push_back(false);
    }
    ours = "select " + (star ? std::string("*") : list) + " from " + fromText + whereOurs;
    theirs = "SELECT " + list + " FROM " + fromText + whereTheirs;
    if (Pick(2)) {
      ordered = true;
      std::string o, s;
      int n = 1 + Pick(2);
      for (int i = 0; i < n; ++i) {
        size_t item = size_t(Pick(int(itemColumns.size())));
        bool desc = Pick(2);
        o += (i ? ", " : "") + std::to_string(item + 1) + (desc ? " desc" : "");
        // Without an explicit VXSORT a text term would sort by its column's own collation, VXFOLD,
        // under which "a" and "A" are equal.
        s += (i ? ", " : "") + std::to_string(item + 1) + (itemColumns[item].second->text ? " COLLATE VXSORT" : "") +
             (desc ? " DESC" : "");
      }
      for (size_t i = 0; i < itemColumns.size(); ++i)
        s += ", " + std::to_string(i + 1) + (itemColumns[i].second->text ? " COLLATE VXSORT" : "");
      ours += " order by " + o;
      theirs += " ORDER BY " + s;
    }
  }
  std::vector<std::string> a = OurRows(mine, ours), b = TheirRows(peer, theirs, asDouble);
  if (!ordered) {
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
  }
  // Both statements are printed because they differ in more than parentheses; with the seed of the
  // trace, a failure can be run again.
  EXPECT_EQ(a, b) << "round " << round << "\nours:   " << ours << "\nSQLite: " << theirs;
}

// Runs rounds on a fresh pair of databases per seed.
void RunSeed(uint32_t seed, int rounds) {
  MemoryFiles fs;
  DbFault fault;
  EngineDatabase* mine = EngineDatabase::Create(fs, "d.db", &fault);
  ASSERT_NE(mine, nullptr);
  sqlite3* peer = nullptr;
  ASSERT_EQ(sqlite3_open(":memory:", &peer), SQLITE_OK);
  // Build declares text columns with VXFOLD, so the collations are registered before it runs.
  sqlite3_create_collation_v2(peer, "VXFOLD", SQLITE_UTF8, nullptr, FoldCollation, nullptr);
  sqlite3_create_collation_v2(peer, "VXSORT", SQLITE_UTF8, nullptr, SortCollation, nullptr);
  Exec(peer, "PRAGMA case_sensitive_like=ON");
  Differential d(seed);
  d.Build(mine, peer);
  // Stops at the first failure: once the two databases hold different rows, later mismatches would
  // say nothing new.
  for (int r = 0; r < rounds && !::testing::Test::HasFailure(); ++r) d.Round(mine, peer, r);
  ExpectSound(mine);
  delete mine;
  sqlite3_close(peer);
}

// Text that is not a number makes atoi return 0, so it gives the fallback, as do zero and negative
// values.
int Rounds(int fallback) {
  const char* e = std::getenv("VX_SQL_DIFF_ROUNDS");
  return e && std::atoi(e) > 0 ? std::atoi(e) : fallback;
}

TEST(SqlDifferential, FixedSeedsAgreeWithSQLite) {
  for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    RunSeed(seed, Rounds(150));
    // An ASSERT inside RunSeed leaves only that function, so the loop has to look for the failure
    // itself.
    if (::testing::Test::HasFailure()) break;
  }
}

}  // namespace
}  // namespace test
}  // namespace db
}  // namespace vx
