// The database classes as applications use them against SQLite's C interface
// on the same rows: reading 100,000 rows through SQLSelect, MoveNext and
// IdxField's StringValue against sqlite3_step and sqlite3_column_text, and
// 100,000 InsertRecord calls in one transaction against SQLite's prepared
// INSERT in one. SQLite gets a page cache as large as ours (1,024 pages of
// 8,192 bytes) and the same durability; one run each.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "/usr/include/sqlite3.h"
#include "bench/bench.h"
#include "db/classes/database/database_object.h"
#include "db/classes/database/database_routines.h"
#include "db/classes/database_cursor.h"
#include "db/classes/fields/cursor_field.h"
#include "db/classes/rows/database_record.h"
#include "files/files_layer.h"
#include "files/folderitem/folder_item_routines.h"
#include "runtime/objects/objects.h"

using namespace vx;
using namespace vx::db;

namespace {

const int kRows = 100000;

// Ends the process at once with exit code 1, so no figure is printed for a run in which a step
// failed. The text of what names the step; TheirExec and Execute pass the SQL itself.
void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "bench_db_classes: %s failed\n", what);
    std::exit(1);
  }
}

// Multiplying by 7919 modulo the prime 100003 scatters the names while keeping them distinct for k
// below 100003: 1 gives name-7919 and 13 gives 102947 % 100003, so name-2944. The product must fit
// an int, which holds up to k = 271181.
std::string Name(int k) { return "name-" + std::to_string(k * 7919 % 100003); }

void TheirExec(sqlite3* s, const char* sql) { Check(sqlite3_exec(s, sql, nullptr, nullptr, nullptr) == SQLITE_OK, sql); }

// The caller owns the database reference returned; the folder item is needed only to make it and
// is released here.
RuntimeObject* NewDatabase(const char* path) {
  RuntimeObject* item = FolderItemFromPath(path);
  RuntimeObject* d = newVOXADatabase(item);
  ReleaseObject(item);
  Check(d, "newVOXADatabase");
  return d;
}

// The Ref keeps the SQL text alive across the call and releases it at return. Success is read from
// the database's error flag afterwards, not from the call.
void Execute(RuntimeObject* d, const char* sql) {
  str::Ref text(str::makeC(sql));
  databaseSQLExecute(d, text.get());
  Check(!databaseErrorGetter(d, 0), sql);
}

}  // namespace

int main() {
  InstallFiles();
  InstallDatabaseClasses();
  char dir[] = "/tmp/vx_classes_bench_XXXXXX";
  // mkdtemp fills in the X's in place, so dir has to be a writable array. After chdir the relative
  // name classes.sqlite lands in the same folder as ourPath.
  if (!mkdtemp(dir) || chdir(dir) != 0) return 1;
  const std::string ourPath = std::string(dir) + "/classes.vxdb";
  sqlite3* s = nullptr;
  sqlite3_open("classes.sqlite", &s);
  // page_size must come before CREATE TABLE: once a database has content, SQLite keeps the old
  // size until a VACUUM.
  TheirExec(s, "PRAGMA page_size=8192; PRAGMA cache_size=1024; PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;");
  RuntimeObject* d = NewDatabase(ourPath.c_str());
  Execute(d, "create table t (id integer not null, name varchar, amount integer, primary key (id))");
  // An INTEGER PRIMARY KEY is SQLite's own row id, so id needs no separate index there.
  TheirExec(s, "CREATE TABLE t (id INTEGER NOT NULL PRIMARY KEY, name VARCHAR, amount INTEGER)");
  std::vector<std::string> names;
  for (int k = 0; k < kRows; ++k) names.push_back(Name(k));
  str::Ref table(str::makeC("t")), id(str::makeC("id")), name(str::makeC("name")), amount(str::makeC("amount"));
  ClassRecord* recordClass = DatabaseRecordClass();

  // 100,000 records, each made, filled and inserted, then one commit.
  std::vector<str::Ref*> texts;
  // A Ref can't be copied, so the vector holds pointers. The loop after the insert report deletes
  // them, which releases the strings.
  for (const std::string& n : names) texts.push_back(new str::Ref(str::make(n.data(), int32_t(n.size()))));
  // Timed once, like the SQLite insert below: a second run would insert ids that are already in
  // the table.
  double ourInsert = bench::Time([&] {
    for (int k = 0; k < kRows; ++k) {
      RuntimeObject* record = CreateInstance(recordClass);
      setDatabaseRecordIntegerColumn(record, id.get(), k);
      setDatabaseRecordColumn(record, name.get(), texts[size_t(k)]->get());
      setDatabaseRecordIntegerColumn(record, amount.get(), k % 1000);
      databaseInsertRecord(d, table.get(), record);
      ReleaseObject(record);
    }
    // The commit belongs to the timed region, as COMMIT does on the other side, so both figures
    // include the flush.
    databaseCommit(d);
  }, 1);
  Check(!databaseErrorGetter(d, 0), "insert");
  double theirInsert = bench::Time([&] {
    TheirExec(s, "BEGIN");
    sqlite3_stmt* ins;
    sqlite3_prepare_v2(s, "INSERT INTO t VALUES (?, ?, ?)", -1, &ins, nullptr);
    for (int k = 0; k < kRows; ++k) {
      sqlite3_bind_int(ins, 1, k);
      // SQLITE_STATIC tells SQLite not to copy the text, so names must stay unchanged until the
      // statement is done with it.
      sqlite3_bind_text(ins, 2, names[size_t(k)].data(), int(names[size_t(k)].size()), SQLITE_STATIC);
      sqlite3_bind_int(ins, 3, k % 1000);
      Check(sqlite3_step(ins) == SQLITE_DONE, "sqlite insert");
      // A stepped statement must be reset before it can be bound again for the next row.
      sqlite3_reset(ins);
    }
    sqlite3_finalize(ins);
    TheirExec(s, "COMMIT");
  }, 1);
  bench::Report("db classes 100000 InsertRecord in one transaction", ourInsert, "sqlite prepared", theirInsert);
  for (str::Ref* r : texts) delete r;

  // Every row, every column as text.
  long sum = 0;
  str::Ref select(str::makeC("select id, name, amount from t"));
  double ourRead = bench::Time([&] {
    RuntimeObject* c = databaseSQLSelect(d, select.get());
    Check(c, "select");
    const int32_t n = cursorFieldCount(c, 0);
    while (!cursorEOFGetter(c, 0)) {
      // Fields count from 1 here, while SQLite's columns below count from 0.
      for (int32_t i = 1; i <= n; ++i) {
        RuntimeObject* f = cursorGetFieldByIndex(c, i);
        // Each value and each field is an owned result, released within the pass. An empty value
        // is nil, so its first byte is read only when v is set.
        RuntimeString* v = cursorFieldStringValueGetter(f, 0);
        sum += str::length(v) + (v ? str::text(v)[0] : 0);
        str::release(v);
        ReleaseObject(f);
      }
      cursorMoveNext(c);
    }
    ReleaseObject(c);
  }, 1);
  TheirExec(s, "BEGIN");  // our file is held throughout, SQLite's read in one transaction
  double theirRead = bench::Time([&] {
    sqlite3_stmt* st;
    // Preparing is timed because databaseSQLSelect above also starts from the SQL text.
    Check(sqlite3_prepare_v2(s, "SELECT id, name, amount FROM t", -1, &st, nullptr) == SQLITE_OK, "sqlite select");
    const int n = sqlite3_column_count(st);
    while (sqlite3_step(st) == SQLITE_ROW) {
      for (int i = 0; i < n; ++i) {
        const unsigned char* t = sqlite3_column_text(st, i);
        // Asked after sqlite3_column_text, so it gives the length of the converted text: id 0
        // becomes "0" and adds 1 + 48 to sum. With length 0, t may be null and isn't read.
        int len = sqlite3_column_bytes(st, i);
        sum += len + (len ? t[0] : 0);
      }
    }
    sqlite3_finalize(st);
  }, 1);
  TheirExec(s, "COMMIT");
  bench::Report("db classes read 100000 rows by SQLSelect, MoveNext, IdxField StringValue", ourRead,
                "sqlite step", theirRead);
  bench::Keep(sum);

  databaseClose(d);
  ReleaseObject(d);
  sqlite3_close(s);
  // Both files go before rmdir, which removes only an empty folder, and classes.sqlite goes before
  // chdir, since its name is relative.
  std::remove(ourPath.c_str());
  std::remove("classes.sqlite");
  if (chdir("/") == 0) rmdir(dir);
  return 0;
}
