// The database against SQLite (page size 8192, rollback journal, full sync,
// a page cache of 1,024 pages as ours keeps) on the same rows: bulk insert in
// one transaction, single-row commits, point lookups by primary key at three
// sizes, a full scan, and the file size. Rows are made (numbers turned into
// text) before the timed region on both sides.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "/usr/include/sqlite3.h"
#include "bench/bench.h"
#include "db/tables/db_cursor.h"
#include "db/tables/engine_database.h"
#include "db/tables/table_inserter.h"
#include "db/tables/vacuum.h"

using namespace vx::db;

namespace {

// Relative names: main changes into its temporary folder before anything here creates or removes
// them.
const char* kOurs = "bench_db.vxdb";
const char* kTheirs = "bench_db.sqlite";

// Distinct for the keys used here, all below the prime 100003, and in a different order from them:
// 2 gives name-15838, while 13 wraps to name-2944.
std::string Name(int k) { return "name-" + std::to_string(k * 7919 % 100003); }

// The journals go too, since SQLite would take one left beside a new file of the same name as a
// transaction to roll back. A file that isn't there is no error here.
void Remove() {
  std::remove(kOurs);
  std::remove((std::string(kOurs) + "-journal").c_str());
  std::remove(kTheirs);
  std::remove((std::string(kTheirs) + "-journal").c_str());
}

// Returns -1 when the file can't be examined; ReportSizes then prints a ratio of 0 if that file is
// ours.
long FileSize(const char* path) {
  struct stat st;
  return stat(path, &st) == 0 ? long(st.st_size) : -1;
}

// The caller closes and deletes the result. pk lists key columns by index from 0, so {0} with a
// count of 1 makes id the primary key. The commit keeps the table's creation out of the
// transactions timed later.
EngineDatabase* OurTable() {
  DbFault fault;
  EngineDatabase* db = EngineDatabase::Create(OsDbStorage(), kOurs, &fault);
  std::vector<ColumnSpec> cols = {{"id", kTypeInteger, false}, {"name", kTypeText, true}, {"amount", kTypeInteger, true}};
  uint8_t pk[] = {0};
  db->CreateTable("t", cols, pk, 1);
  db->Commit();
  return db;
}

// page_size is set before the table exists, because SQLite fixes it with the first content. The
// caller closes the connection.
sqlite3* TheirTable() {
  sqlite3* s = nullptr;
  sqlite3_open(kTheirs, &s);
  sqlite3_exec(s, "PRAGMA page_size=8192; PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL; PRAGMA cache_size=1024;",
               nullptr, nullptr, nullptr);
  sqlite3_exec(s, "CREATE TABLE t (id INTEGER NOT NULL PRIMARY KEY, name VARCHAR, amount INTEGER)", nullptr, nullptr, nullptr);
  return s;
}

// The rows of keys, made before the timed region.
struct Rows {
  // names[i] is the name for keys[i]; both vectors keep the same order.
  std::vector<int> keys;
  std::vector<std::string> names;
  explicit Rows(const std::vector<int>& k) : keys(k) {
    for (int key : keys) names.push_back(Name(key));
  }
};

// Both sides insert bound, typed values.
void OurInsert(TableInserter* in, EngineDatabase* db, int k, const std::string& name) {
  // The values follow the column list given to the TableInserter: id, name, amount. Key 12345 gets
  // amount 345.
  BoundValue row[] = {BoundValue::Integer(k), BoundValue::Text(name.data(), int32_t(name.size())),
                      BoundValue::Integer(k % 1000)};
  if (!in->Insert(row, 3)) {
    std::fprintf(stderr, "insert failed: %s\n", db->ErrorMessage().c_str());
    std::exit(1);
  }
}

// Serves both uses: inside BEGIN and COMMIT the rows share a transaction, and without them each
// step commits by itself. The name is bound without a copy, so it must outlive the step; the reset
// makes the statement ready for the next row.
void TheirInsert(sqlite3_stmt* st, int k, const std::string& name) {
  sqlite3_bind_int(st, 1, k);
  sqlite3_bind_text(st, 2, name.c_str(), int(name.size()), SQLITE_STATIC);
  sqlite3_bind_int(st, 3, k % 1000);
  sqlite3_step(st);
  sqlite3_reset(st);
}

// Row keys in a shuffled order, so inserts land all over the tree.
std::vector<int> Keys(int n) {
  // Shuffles 0 to n - 1, so each key occurs once and no insert meets a duplicate. The fixed seed
  // gives the same order on each run of the program.
  std::vector<int> keys(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) keys[size_t(i)] = i;
  std::mt19937 rng(7);
  std::shuffle(keys.begin(), keys.end(), rng);
  return keys;
}

std::vector<int> Ascending(int n) {
  std::vector<int> keys;
  for (int k = 0; k < n; ++k) keys.push_back(k);
  return keys;
}

// Starts both databases from nothing and hands them back open, so the caller must have closed the
// previous pair first and must close these. Each time covers the inserts and the commit, but not
// creating the tables or preparing the insert.
void Fill(int n, EngineDatabase** ours, sqlite3** theirs, double* ourTime, double* theirTime, bool ascending = false) {
  Remove();
  Rows rows(ascending ? Ascending(n) : Keys(n));
  EngineDatabase* db = OurTable();
  TableInserter* in = new TableInserter(db, "t", {"id", "name", "amount"});
  *ourTime = bench::Time([&] {
    for (size_t i = 0; i < rows.keys.size(); ++i) OurInsert(in, db, rows.keys[i], rows.names[i]);
    db->Commit();
  }, 1);
  // The inserter works on db, so it is deleted while db is still open; main does the same at its
  // end.
  delete in;
  sqlite3* s = TheirTable();
  sqlite3_stmt* st;
  sqlite3_prepare_v2(s, "INSERT INTO t VALUES (?, ?, ?)", -1, &st, nullptr);
  *theirTime = bench::Time([&] {
    // Without BEGIN each insert would be a transaction of its own, with its own flush.
    sqlite3_exec(s, "BEGIN", nullptr, nullptr, nullptr);
    for (size_t i = 0; i < rows.keys.size(); ++i) TheirInsert(st, rows.keys[i], rows.names[i]);
    sqlite3_exec(s, "COMMIT", nullptr, nullptr, nullptr);
  }, 1);
  // sqlite3_close refuses a connection that still has unfinalized statements, so this comes before
  // the caller's close.
  sqlite3_finalize(st);
  *ours = db;
  *theirs = s;
}

// Expects the table Fill made from keys 0 to n - 1, so each probe finds its row. n must be above
// 0, as it is the divisor for the random keys.
void Lookups(int n, EngineDatabase* db, sqlite3* s) {
  const int kProbes = 20000;
  std::mt19937 rng(11);
  // Drawn once with a fixed seed and used for both sides, so they look up the same keys in the
  // same order; a key may occur more than once.
  std::vector<int> ints;
  for (int i = 0; i < kProbes; ++i) {
    int k = int(rng() % unsigned(n));
    ints.push_back(k);
  }
  DbCursor* c = db->OpenTable("t");
  long sum = 0;
  double ours = bench::Time([&] {
    for (int k : ints) {
      BoundValue key = BoundValue::Integer(k);
      if (c->SeekPrimaryKey(&key, 1)) {
        const uint8_t* v;
        uint8_t type;
        int32_t len;
        // Column 2, counted from 0, is amount. The call points v at the stored bytes, and the
        // first of them goes into sum, which only gives the read a use: the two sides' sums aren't
        // compared.
        c->ColumnValue(2, &v, &type, &len);
        sum += v[0];
      }
    }
  }, 1);
  delete c;
  sqlite3_stmt* st;
  sqlite3_prepare_v2(s, "SELECT amount FROM t WHERE id = ?", -1, &st, nullptr);
  // One read transaction around the lookups, as our file is held for the whole run.
  double theirs = bench::Time([&] {
    sqlite3_exec(s, "BEGIN", nullptr, nullptr, nullptr);
    for (int k : ints) {
      sqlite3_bind_int(st, 1, k);
      if (sqlite3_step(st) == SQLITE_ROW) sum += sqlite3_column_int(st, 0);
      // Ends this lookup before the next key is bound; a statement still on a row can't be bound
      // again.
      sqlite3_reset(st);
    }
    sqlite3_exec(s, "COMMIT", nullptr, nullptr, nullptr);
  }, 1);
  sqlite3_finalize(st);
  bench::Keep(sum);
  std::string name = "db point lookup at " + std::to_string(n) + " rows (per lookup)";
  // Divides by the probes, so 0.05 s for the 20000 is printed as 2.5 us.
  bench::Report(name.c_str(), ours / kProbes, "sqlite", theirs / kProbes);
}

// Called once both databases are closed, so the files are complete. The ratio is SQLite's size
// over ours: 4,000,000 bytes of ours against 5,000,000 gives 1.25, so above 1 means our file is
// smaller.
void ReportSizes(const char* name) {
  long ourSize = FileSize(kOurs), theirSize = FileSize(kTheirs);
  std::printf("bench %s %s: ours %ld bytes, sqlite %ld bytes, ratio %.2f\n", bench::kBuild, name, ourSize, theirSize,
              ourSize > 0 ? double(theirSize) / double(ourSize) : 0.0);
}

}  // namespace

int main() {
  // The files live in a folder of their own, removed at the end.
  char dir[] = "/tmp/vx_db_bench_XXXXXX";
  if (!mkdtemp(dir) || chdir(dir) != 0) return 1;
  EngineDatabase* db;
  sqlite3* s;
  double ours, theirs;
  // The two smaller sizes serve the lookups only; their insert times are overwritten by the next
  // Fill and not reported.
  for (int n : {1000, 10000}) {
    Fill(n, &db, &s, &ours, &theirs);
    Lookups(n, db, s);
    db->Close();
    delete db;
    sqlite3_close(s);
  }
  Fill(100000, &db, &s, &ours, &theirs);
  bench::Report("db bulk insert of 100000 rows in one transaction", ours, "sqlite", theirs);
  Lookups(100000, db, s);
  {
    long count = 0, sum = 0;
    // Opened outside the timed region, as SQLite's statement is prepared outside it, so the
    // figures cover stepping through the rows and reading amount.
    DbCursor* c = db->OpenTable("t");
    ours = bench::Time([&] {
      while (c->NextRow()) {
        const uint8_t* v;
        uint8_t type;
        int32_t len;
        c->ColumnValue(2, &v, &type, &len);
        sum += v[0];
        ++count;
      }
    }, 1);
    delete c;
    sqlite3_stmt* st;
    sqlite3_prepare_v2(s, "SELECT id, name, amount FROM t", -1, &st, nullptr);
    theirs = bench::Time([&] {
      while (sqlite3_step(st) == SQLITE_ROW) {
        sum += sqlite3_column_int(st, 2);
        ++count;
      }
    }, 1);
    sqlite3_finalize(st);
    bench::Keep(sum);
    bench::Report("db full scan of 100000 rows", ours, "sqlite", theirs);
  }
  db->Close();
  delete db;
  sqlite3_close(s);
  ReportSizes("db file size of 100000 rows in shuffled order");
  // Both files rewritten compactly.
  std::string error;
  // Both files were closed above, and each side now rewrites its own.
  if (!VacuumDatabase(OsDbStorage(), kOurs, &error)) std::fprintf(stderr, "vacuum failed: %s\n", error.c_str());
  sqlite3_open(kTheirs, &s);
  sqlite3_exec(s, "VACUUM", nullptr, nullptr, nullptr);
  sqlite3_close(s);
  ReportSizes("db file size of 100000 rows after vacuum");
  Fill(100000, &db, &s, &ours, &theirs, true);
  bench::Report("db bulk insert of 100000 rows in ascending order", ours, "sqlite", theirs);
  db->Close();
  delete db;
  sqlite3_close(s);
  ReportSizes("db file size of 100000 rows in ascending order");
  // Single-row commits, each flushed to the disk.
  Remove();
  db = OurTable();
  s = TheirTable();
  const int kCommits = 2000;
  std::vector<int> ascending;
  for (int k = 0; k < kCommits; ++k) ascending.push_back(k);
  Rows commits(ascending);
  TableInserter* in = new TableInserter(db, "t", {"id", "name", "amount"});
  ours = bench::Time([&] {
    for (int k = 0; k < kCommits; ++k) {
      OurInsert(in, db, k, commits.names[size_t(k)]);
      // The commit sits inside the loop, so each row pays for its own flush.
      if (!db->Commit()) std::exit(1);
    }
  }, 1);
  sqlite3_stmt* st;
  sqlite3_prepare_v2(s, "INSERT INTO t VALUES (?, ?, ?)", -1, &st, nullptr);
  theirs = bench::Time([&] {
    for (int k = 0; k < kCommits; ++k) TheirInsert(st, k, commits.names[size_t(k)]);  // autocommit: one transaction each
  }, 1);
  sqlite3_finalize(st);
  bench::Report("db 2000 single-row insert-and-commit cycles", ours, "sqlite", theirs);
  {
    // The floor a commit stands on: the journal, the pages and the header
    // each written and flushed, as three 8 KiB writes with fdatasync each.
    const char* kSync = "bench_db.sync";
    int fd = ::open(kSync, O_RDWR | O_CREAT | O_TRUNC, 0644);
    std::vector<char> page(8192, 'p');
    // Writes the three blocks once before timing, so the timed loop overwrites space the file
    // already has and fdatasync has no growth in file size to record.
    for (int i = 0; i < 3; ++i)
      if (::pwrite(fd, page.data(), page.size(), off_t(i) * 8192) != 8192) std::exit(1);
    ::fsync(fd);
    double floor = bench::Time([&] {
      for (int k = 0; k < kCommits; ++k)
        for (int i = 0; i < 3; ++i) {
          // Changes the block from one cycle to the next, so the same bytes aren't written twice
          // running.
          page[0] = char(k);
          if (::pwrite(fd, page.data(), page.size(), off_t(i) * 8192) != 8192 || ::fdatasync(fd) != 0) std::exit(1);
        }
    }, 1);
    ::close(fd);
    std::remove(kSync);
    // The peer's time is for all three writes and syncs of one commit. A commit of 3 ms over a
    // floor of 2 ms prints ratio 0.67; the nearer to 1, the less the database adds.
    bench::Report("db single-row commit against three 8 KiB write+fdatasync (per commit)", ours / kCommits,
                  "three syncs", floor / kCommits);
  }
  delete in;
  db->Close();
  delete db;
  sqlite3_close(s);
  Remove();
  // rmdir removes only an empty folder, so Remove comes first, while the relative names still
  // resolve.
  if (chdir("/") == 0) rmdir(dir);
  return 0;
}
