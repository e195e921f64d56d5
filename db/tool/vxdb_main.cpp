// vxdb: looks after database files from the command line.
//   vxdb FILE [-c SQL] [--csv] [--batch] [--keep-going]
//                               the shell: a prompt, a script on standard input
//                               or one statement (vxdb_shell.cpp)
//   vxdb create FILE            a new, empty database
//   vxdb tables FILE            the tables
//   vxdb schema FILE TABLE      a table's columns: name, type, key position, NOT NULL
//   vxdb dump FILE TABLE        the rows, tab-separated under a header line
//   vxdb csv FILE TABLE [OUT]   the rows as CSV (to OUT or standard output)
//   vxdb check FILE             walks every tree and verifies its invariants
//   vxdb vacuum FILE            rewrites the file compactly
// Exit code 0 on success, 1 on a failure (message on standard error), 2 on bad usage.
// Every command but create and vacuum opens the file read-only and never writes to it.
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "db/tables/db_cursor.h"
#include "db/tables/engine_database.h"
#include "db/check/integrity_check.h"
#include "db/tool/vxdb_shell.h"
#include "db/tables/vacuum.h"

using namespace vx::db;

namespace {

// A value as text; *null set for NULL.
std::string Value(DbCursor* c, int32_t i, bool* null) {
  const uint8_t* p;
  uint8_t type;
  int32_t n;
  c->ColumnValue(i, &p, &type, &n);
  *null = type == kTypeNull;
  char buf[64];
  switch (type) {
    case kTypeNull: return "";
    case kTypeSmallInt: { int16_t v; std::memcpy(&v, p, 2); return std::to_string(v); }
    case kTypeInteger: { int32_t v; std::memcpy(&v, p, 4); return std::to_string(v); }
    case kTypeFloat: { float v; std::memcpy(&v, p, 4); return ExactNumber(v, true); }
    case kTypeDouble: { double v; std::memcpy(&v, p, 8); return ExactNumber(v, false); }
    case kTypeDate:
    case kTypeTime: {
      uint16_t v[3];
      std::memcpy(v, p, 6);
      std::snprintf(buf, sizeof buf, type == kTypeDate ? "%04u-%02u-%02u" : "%02u:%02u:%02u", v[0], v[1], v[2]);
      return buf;
    }
    case kTypeBoolean: return p[0] ? "true" : "false";
    default: return std::string(reinterpret_cast<const char*>(p), size_t(n));
  }
}

int Fail(const std::string& what, EngineDatabase* db) {
  if (db && db->ErrorCode()) std::fprintf(stderr, "vxdb: %s: %s (%d)\n", what.c_str(), db->ErrorMessage().c_str(), int(db->ErrorCode()));
  else std::fprintf(stderr, "vxdb: %s\n", what.c_str());
  delete db;
  return 1;
}

bool IsFolder(const char* path) {
  struct stat st;
  return stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

EngineDatabase* OpenOrSay(const char* path) {
  if (IsFolder(path)) {
    std::fprintf(stderr, "vxdb: %s: is a folder, not a database file\n", path);
    return nullptr;
  }
  DbFault fault;
  EngineDatabase* db = EngineDatabase::OpenReadOnly(OsDbStorage(), path, &fault);
  if (!db) {
    const char* why;
    switch (fault) {
      case DbFault::kNotFound: why = "no such file"; break;
      case DbFault::kInUse: why = "in use by another program"; break;
      case DbFault::kNeedsRecovery:
        why = "a commit was cut short and the file needs recovery; it was left as it is (opening it for writing recovers it)";
        break;
      case DbFault::kReadFailed: why = "cannot be read"; break;
      default: why = "not a database file, or damaged"; break;
    }
    std::fprintf(stderr, "vxdb: %s: %s\n", path, why);
  }
  return db;
}

std::string NoTable(const char* path, const char* table) { return std::string(path) + ": no such table " + table; }

int Rows(EngineDatabase* db, const char* path, const char* table, FILE* out, bool csv) {
  DbCursor* c = db->OpenTable(table);
  if (!c) return Fail(NoTable(path, table), db);
  // Values by their length: a NUL is a byte like any other.
  std::string line;
  for (int32_t i = 0; i < c->ColumnCount(); ++i)
    line += (i ? (csv ? "," : "\t") : "") + (csv ? CsvField(c->Column(i).name, false) : c->Column(i).name);
  line += "\n";
  std::fwrite(line.data(), 1, line.size(), out);
  while (c->NextRow()) {
    line.clear();
    for (int32_t i = 0; i < c->ColumnCount(); ++i) {
      bool null;
      std::string v = Value(c, i, &null);
      line += (i ? (csv ? "," : "\t") : "") + (csv ? CsvField(v, null) : null ? std::string("NULL") : v);
    }
    line += "\n";
    std::fwrite(line.data(), 1, line.size(), out);
  }
  bool failed = db->ErrorCode() != 0;
  delete c;
  if (failed) return Fail(std::string(path) + ": reading the rows of " + table, db);
  delete db;
  return 0;
}


const char kHelp[] =
    "usage: vxdb FILE [-c SQL] [--csv] [--batch] [--keep-going]   the SQL shell (statements\n"
    "                                   from -c, standard input, or a prompt; --batch: all\n"
    "                                   in one transaction, kept only when nothing failed)\n"
    "       vxdb COMMAND FILE [ARGS]\n"
    "  vxdb create FILE            a new, empty database (an existing file is never overwritten)\n"
    "  vxdb tables FILE            the tables\n"
    "  vxdb schema FILE TABLE      a table's columns: name, type, key position, NOT NULL\n"
    "  vxdb dump FILE TABLE        the rows, tab-separated under a header line\n"
    "  vxdb csv FILE TABLE [OUT]   the rows as CSV (to OUT or standard output)\n"
    "  vxdb check FILE             walks every tree and reports every finding\n"
    "  vxdb vacuum FILE            rewrites the file compactly; it is replaced only once the copy is complete\n"
    "  vxdb --help | -h            this help;  vxdb --version  the version\n"
    "All commands but create and vacuum only read the file. Exit code 0 on success, 1 on a failure, 2 on bad usage.\n";

// The arguments each command takes after FILE: at least, at most.
bool ArgumentsFit(const std::string& cmd, int extra) {
  if (cmd == "create" || cmd == "tables" || cmd == "check" || cmd == "vacuum") return extra == 0;
  if (cmd == "schema" || cmd == "dump") return extra == 1;
  if (cmd == "csv") return extra == 1 || extra == 2;
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::fputs(kHelp, stdout);
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("vxdb 1 (database file format version %u)\n", static_cast<unsigned>(kFileVersion));
    return 0;
  }
  // A first argument that names no command is the database of the SQL shell.
  bool isCommand = argc >= 2 && (ArgumentsFit(argv[1], 0) || ArgumentsFit(argv[1], 1) || ArgumentsFit(argv[1], 2));
  if (argc >= 2 && !isCommand) {
    // The shell takes one file and options; a second plain word means the
    // first was meant as a command.
    if (argc >= 3 && argv[2][0] != '-') {
      std::fprintf(stderr, "vxdb: unknown command %s\n", argv[1]);
      std::fputs(kHelp, stderr);
      return 2;
    }
    return vx::db::RunShell(argc, argv);
  }
  // The command and its arguments are checked before any file is touched.
  if (argc < 3 || !ArgumentsFit(argv[1], argc - 3)) {
    if (argc >= 2)
      std::fprintf(stderr, "vxdb: wrong number of arguments for %s\n", argv[1]);
    std::fputs(kHelp, stderr);
    return 2;
  }
  std::string cmd = argv[1];
  const char* path = argv[2];
  if (cmd == "create") {
    if (IsFolder(path) || OsDbStorage().MainExists(path)) {
      std::fprintf(stderr, "vxdb: %s: already exists; it was not overwritten\n", path);
      return 1;
    }
    DbFault fault;
    EngineDatabase* db = EngineDatabase::Create(OsDbStorage(), path, &fault);
    if (!db) {
      std::fprintf(stderr, "vxdb: %s: the file cannot be created\n", path);
      return 1;
    }
    if (!db->Close()) return Fail(std::string(path) + ": writing the file", db);
    delete db;
    return 0;
  }
  if (cmd == "vacuum") {
    if (IsFolder(path)) {
      std::fprintf(stderr, "vxdb: %s: is a folder, not a database file\n", path);
      return 1;
    }
    std::string error;
    if (!VacuumDatabase(OsDbStorage(), path, &error)) {
      std::fprintf(stderr, "vxdb: %s: %s\n", path, error.c_str());
      return 1;
    }
    return 0;
  }
  EngineDatabase* db = OpenOrSay(path);
  if (!db) return 1;
  if (cmd == "tables") {
    for (const TableSchema* t : db->Tables())
      if (!t->gone) std::printf("%s\n", t->name.c_str());
    delete db;
    return 0;
  }
  if (cmd == "check") {
    IntegrityReport r = CheckIntegrity(db);
    for (const std::string& p : r.problems) std::printf("problem: %s\n", p.c_str());
    std::printf("%u trees, %u pages, %u live items, %u dead items: %s\n", unsigned(r.trees), unsigned(r.pages),
                unsigned(r.liveItems), unsigned(r.deadItems), r.Sound() ? "sound" : "DAMAGED");
    delete db;
    return r.Sound() ? 0 : 1;
  }
  const char* table = argv[3];
  if (cmd == "schema") {
    const TableSchema* t = db->FindTable(table);
    if (!t) return Fail(NoTable(path, table), db);
    for (int id = 0; id < 256; ++id) {
      for (const ColumnSchema& c : t->columns) {
        if (c.id != id) continue;
        std::printf("%s\t%s", c.name.c_str(), ColumnTypeName(c.type) ? ColumnTypeName(c.type) : "unknown");
        if (c.primaryPosition) std::printf("\tkey %d", int(c.primaryPosition));
        if (!c.nullable) std::printf("\tnot null");
        std::printf("\n");
      }
    }
    delete db;
    return 0;
  }
  if (cmd == "dump") return Rows(db, path, table, stdout, false);
  if (cmd == "csv") {
    FILE* out = argc > 4 ? std::fopen(argv[4], "wb") : stdout;
    if (!out) return Fail(std::string(argv[4]) + ": the output file cannot be created", db);
    int rc = Rows(db, path, table, out, true);
    if (out != stdout && std::fclose(out) != 0) rc = 1;
    return rc;
  }
  delete db;
  return 2;  // not reached: the command was checked above
}
