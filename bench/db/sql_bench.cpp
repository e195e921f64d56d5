// SQL on the built-in engine against SQLite on the same rows: a point SELECT
// by primary key (as text on both sides, and against SQLite prepared once), a
// key range, a LIKE prefix scan, ORDER BY a non-key column, GROUP BY with
// COUNT(*) and SUM, and a 10,000 x 1,000 join on the inner key. SQLite gets a
// page cache as large as ours (1,024 pages of 8,192 bytes) and the same
// durability; building the tables is outside the timed regions.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "/usr/include/sqlite3.h"
#include "bench/bench.h"
#include "db/query/executor.h"
#include "db/tables/engine_database.h"

using namespace vx::db;

namespace {

// Has to stay below 100003 for Name to give each row a different text. The product in Name also
// has to fit an int, which holds up to k = 271181.
const int kRows = 100000;

std::string Name(int k) { return "name-" + std::to_string(k * 7919 % 100003); }

// Ends the program with status 1 on the first failure, so no figure is printed from a half-built
// table or a refused query.
void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "bench_sql: %s failed\n", what);
    std::exit(1);
  }
}

// For statements whose result isn't read: the cursor, if one is set, is freed on return.
void OurExec(EngineDatabase* db, const std::string& sql) {
  std::unique_ptr<vx::query::RowCursor> rows;
  vx::sql::SqlError e = vx::query::RunStatement(db, sql, &rows);
  if (e) {
    std::fprintf(stderr, "bench_sql: %s: %s\n", sql.c_str(), e.message.c_str());
    std::exit(1);
  }
}

// Runs a query and consumes every value of every row.
long OurQuery(EngineDatabase* db, const std::string& sql) {
  std::unique_ptr<vx::query::RowCursor> rows;
  vx::sql::SqlError e = vx::query::RunStatement(db, sql, &rows);
  // A query must give a cursor as well as no error, since the loop below uses it directly.
  Check(!e && rows, sql.c_str());
  long sum = 0;
  const int32_t n = rows->ColumnCount();
  while (rows->NextRow()) {
    for (int32_t i = 0; i < n; ++i) {
      vx::query::ValueView v = rows->Value(i);
      // Each value adds its length and its first byte, so the text v7 adds 2 + 118 = 120. The
      // length test keeps bytes from being read for an empty value.
      sum += v.length + (v.length ? v.bytes[0] : 0);
    }
  }
  return sum;
}

// Prepares the statement on each call, so SQLite's parsing and planning are timed, as RunStatement
// is handed the SQL text each time on our side.
long TheirQuery(sqlite3* s, const std::string& sql) {
  sqlite3_stmt* st;
  Check(sqlite3_prepare_v2(s, sql.c_str(), -1, &st, nullptr) == SQLITE_OK, sql.c_str());
  long sum = 0;
  const int n = sqlite3_column_count(st);
  while (sqlite3_step(st) == SQLITE_ROW) {
    for (int i = 0; i < n; ++i) {
      // The text is asked for before the length because sqlite3_column_bytes then gives the size
      // of that converted text. A NULL column gives a null pointer and length 0, so t[0] is not
      // read.
      const unsigned char* t = sqlite3_column_text(st, i);
      int len = sqlite3_column_bytes(st, i);
      sum += len + (len ? t[0] : 0);
    }
  }
  sqlite3_finalize(st);
  return sum;
}

void TheirExec(sqlite3* s, const char* sql) { Check(sqlite3_exec(s, sql, nullptr, nullptr, nullptr) == SQLITE_OK, sql); }

}  // namespace

int main() {
  char dir[] = "/tmp/vx_sql_bench_XXXXXX";
  if (!mkdtemp(dir) || chdir(dir) != 0) return 1;
  DbFault fault;
  EngineDatabase* db = EngineDatabase::Create(OsDbStorage(), "sql.vxdb", &fault);
  Check(db, "create");
  sqlite3* s = nullptr;
  sqlite3_open("sql.sqlite", &s);
  // The page size comes before the first CREATE TABLE, after which it would no longer take effect
  // on its own.
  TheirExec(s, "PRAGMA page_size=8192; PRAGMA cache_size=1024; PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;");

  // The tables, the same rows on both sides.
  OurExec(db, "create table t (id integer not null, name varchar, grp integer, amount integer, primary key (id))");
  OurExec(db, "create table o (id integer not null, ref integer, primary key (id))");
  OurExec(db, "create table i (id integer not null, v varchar, primary key (id))");
  TheirExec(s, "CREATE TABLE t (id INTEGER NOT NULL PRIMARY KEY, name VARCHAR, grp INTEGER, amount INTEGER)");
  TheirExec(s, "CREATE TABLE o (id INTEGER NOT NULL PRIMARY KEY, ref INTEGER)");
  TheirExec(s, "CREATE TABLE i (id INTEGER NOT NULL PRIMARY KEY, v VARCHAR)");
  // One transaction covers all the loading; without it each insert would commit and flush to the
  // disk separately.
  TheirExec(s, "BEGIN");
  sqlite3_stmt* ins;
  sqlite3_prepare_v2(s, "INSERT INTO t VALUES (?, ?, ?, ?)", -1, &ins, nullptr);
  for (int k = 0; k < kRows; ++k) {
    std::string name = Name(k);
    Check(db->InsertRecord("t", {{"id", std::to_string(k)}, {"name", name}, {"grp", std::to_string(k % 100)},
                                 {"amount", std::to_string(k % 1000)}}),
          "insert");
    sqlite3_bind_int(ins, 1, k);
    // SQLITE_TRANSIENT makes SQLite take its own copy, as name lives only for this pass of the
    // loop.
    sqlite3_bind_text(ins, 2, name.c_str(), int(name.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(ins, 3, k % 100);
    sqlite3_bind_int(ins, 4, k % 1000);
    sqlite3_step(ins);
    sqlite3_reset(ins);
  }
  sqlite3_finalize(ins);
  for (int k = 0; k < 10000; ++k) {
    // 37 and 1000 share no factor, so the 10000 rows of o refer to each of the 1000 ids of i
    // exactly ten times, and each finds a partner in the join. Row 28 refers to 36 (1036 % 1000).
    int ref = k * 37 % 1000;
    Check(db->InsertRecord("o", {{"id", std::to_string(k)}, {"ref", std::to_string(ref)}}), "insert");
    TheirExec(s, ("INSERT INTO o VALUES (" + std::to_string(k) + ", " + std::to_string(ref) + ")").c_str());
  }
  for (int k = 0; k < 1000; ++k) {
    Check(db->InsertRecord("i", {{"id", std::to_string(k)}, {"v", "v" + std::to_string(k)}}), "insert");
    TheirExec(s, ("INSERT INTO i VALUES (" + std::to_string(k) + ", 'v" + std::to_string(k) + "')").c_str());
  }
  // Both sides commit before any query is timed, so the reads don't run over pending inserts.
  Check(db->Commit(), "commit");
  TheirExec(s, "COMMIT");
  // Reads in one transaction on the SQLite side, as our file is held throughout.
  TheirExec(s, "BEGIN");

  long sum = 0;
  {
    const int kProbes = 20000;
    std::mt19937 rng(11);
    std::vector<int> keys;
    std::vector<std::string> ourText, theirText;
    for (int p = 0; p < kProbes; ++p) {
      int k = int(rng() % unsigned(kRows));
      keys.push_back(k);
      // The SQL texts are built ahead, so joining strings isn't timed on either side.
      ourText.push_back("select amount from t where id = " + std::to_string(k));
      theirText.push_back("SELECT amount FROM t WHERE id = " + std::to_string(k));
    }
    double ours = bench::Time([&] {
      for (const std::string& q : ourText) sum += OurQuery(db, q);
    }, 3);
    double text = bench::Time([&] {
      for (const std::string& q : theirText) sum += TheirQuery(s, q);
    }, 3);
    sqlite3_stmt* st;
    // Parsed and planned once, outside the timing, so this figure covers only binding, stepping
    // and resetting.
    sqlite3_prepare_v2(s, "SELECT amount FROM t WHERE id = ?", -1, &st, nullptr);
    double prepared = bench::Time([&] {
      for (int k : keys) {
        sqlite3_bind_int(st, 1, k);
        if (sqlite3_step(st) == SQLITE_ROW) sum += sqlite3_column_int(st, 0);
        sqlite3_reset(st);
      }
    }, 3);
    sqlite3_finalize(st);
    // The same time of ours goes into both reports, first beside SQLite parsing each text and then
    // beside its prepared statement. Times are divided by the 20000 probes.
    bench::Report("sql point select by key at 100000 rows, as text (per select)", ours / kProbes, "sqlite text",
                  text / kProbes);
    bench::Report("sql point select by key at 100000 rows (per select)", ours / kProbes, "sqlite prepared",
                  prepared / kProbes);
  }
  struct Query {
    const char* name;
    std::string ours, theirs;
    // How many runs bench::Time takes the best of, the same for both sides.
    int runs;
  };
  // Expected results follow from the loading formulas. The key range covers 40000 to 49999. GROUP
  // BY gives 100 groups of 1000 rows; group 0 holds the amounts 0, 100, up to 900, each 100 times,
  // so its sum is 450000.
  const Query queries[] = {
      {"sql key range of 10000 rows", "select id, amount from t where id >= 40000 and id < 50000",
       "SELECT id, amount FROM t WHERE id >= 40000 AND id < 50000", 5},
      {"sql LIKE prefix scan of 100000 rows", "select id from t where name like 'name-12%'",
       "SELECT id FROM t WHERE name LIKE 'name-12%'", 3},
      {"sql ORDER BY a non-key column, 100000 rows", "select id, name from t order by name",
       "SELECT id, name FROM t ORDER BY name", 1},
      {"sql GROUP BY with COUNT(*) and SUM, 100000 rows", "select grp, count(*), sum(amount) from t group by grp",
       "SELECT grp, COUNT(*), SUM(amount) FROM t GROUP BY grp", 1},
      {"sql join 10000 x 1000 on the inner key", "select o.id, i.v from o, i where o.ref = i.id",
       "SELECT o.id, i.v FROM o, i WHERE o.ref = i.id", 3},
  };
  // SQLite's LIKE ignores the case of ASCII letters by default; this makes it match case exactly.
  // It has to precede the LIKE query, which TheirQuery prepares inside the loop.
  TheirExec(s, "PRAGMA case_sensitive_like=ON");
  for (const Query& q : queries) {
    double ours = bench::Time([&] { sum += OurQuery(db, q.ours); }, q.runs);
    double theirs = bench::Time([&] { sum += TheirQuery(s, q.theirs); }, q.runs);
    bench::Report(q.name, ours, "sqlite", theirs);
  }
  bench::Keep(sum);
  // Ends the read transaction opened after loading, before the database is closed.
  TheirExec(s, "COMMIT");
  db->Close();
  delete db;
  sqlite3_close(s);
  // Removed by relative name while still in the folder, which rmdir can then delete only if it is
  // empty.
  std::remove("sql.vxdb");
  std::remove("sql.sqlite");
  if (chdir("/") == 0) rmdir(dir);
  return 0;
}
