// vxdb: looks after database files from the command line.
//   vxdb FILE [-c SQL] [--csv] [--keep-going]
//                               the shell: a prompt, a script on standard input
//                               or one statement (vxdb_shell.cpp)
//   vxdb create FILE            a new, empty database
//   vxdb tables FILE            the tables
//   vxdb schema FILE TABLE      a table's columns: name, type, key position, NOT NULL
//   vxdb dump FILE TABLE        the rows, tab-separated under a header line
//   vxdb csv FILE TABLE [OUT]   the rows as CSV (to OUT or standard output)
//   vxdb check FILE             walks every tree and verifies its invariants
// Exit code 0 on success, 1 on a failure (message on standard error), 2 on bad usage.
#include <cstdio>
#include <cstring>
#include <string>

#include "db/tables/db_cursor.h"
#include "db/tables/engine_database.h"
#include "db/check/integrity_check.h"
#include "db/tool/vxdb_shell.h"

using namespace vx::db;

namespace {

const char* TypeName(uint8_t type) {
  switch (type) {
    case kTypeSmallInt: return "smallint";
    case kTypeInteger: return "integer";
    case kTypeText: return "varchar";
    case kTypeFloat: return "float";
    case kTypeDouble: return "double";
    case kTypeDate: return "date";
    case kTypeTime: return "time";
    case kTypeBoolean: return "boolean";
    case kTypeLongText: return "long varchar";
    case kTypeLongBinary: return "long varbinary";
    default: return "unknown";
  }
}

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
    case kTypeFloat: { float v; std::memcpy(&v, p, 4); std::snprintf(buf, sizeof buf, "%.9g", v); return buf; }
    case kTypeDouble: { double v; std::memcpy(&v, p, 8); std::snprintf(buf, sizeof buf, "%.17g", v); return buf; }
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

int Fail(const char* what, EngineDatabase* db) {
  if (db && db->ErrorCode()) std::fprintf(stderr, "vxdb: %s: %s (%d)\n", what, db->ErrorMessage().c_str(), int(db->ErrorCode()));
  else std::fprintf(stderr, "vxdb: %s\n", what);
  delete db;
  return 1;
}

EngineDatabase* OpenOrSay(const char* path) {
  DbFault fault;
  EngineDatabase* db = EngineDatabase::Open(OsDbStorage(), path, &fault);
  if (!db) {
    const char* why = fault == DbFault::kDamaged     ? "not a database file, or damaged"
                      : fault == DbFault::kWriteFailed ? "cannot be recovered (not writable)"
                                                       : "cannot be opened (missing, or in use)";
    std::fprintf(stderr, "vxdb: %s: %s\n", path, why);
  }
  return db;
}

std::string Csv(const std::string& s) {
  if (s.find_first_of(",\"\r\n") == std::string::npos) return s;
  std::string q = "\"";
  for (char c : s) q += c == '"' ? std::string("\"\"") : std::string(1, c);
  return q + "\"";
}

int Rows(EngineDatabase* db, const char* table, FILE* out, bool csv) {
  DbCursor* c = db->OpenTable(table);
  if (!c) return Fail("no such table", db);
  for (int32_t i = 0; i < c->ColumnCount(); ++i)
    std::fprintf(out, "%s%s", i ? (csv ? "," : "\t") : "", csv ? Csv(c->Column(i).name).c_str() : c->Column(i).name.c_str());
  std::fprintf(out, "\n");
  while (c->NextRow()) {
    for (int32_t i = 0; i < c->ColumnCount(); ++i) {
      bool null;
      std::string v = Value(c, i, &null);
      if (csv) std::fprintf(out, "%s%s", i ? "," : "", Csv(v).c_str());
      else std::fprintf(out, "%s%s", i ? "\t" : "", null ? "NULL" : v.c_str());
    }
    std::fprintf(out, "\n");
  }
  bool failed = db->ErrorCode() != 0;
  delete c;
  if (failed) return Fail("reading rows", db);
  delete db;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  static const char* const kCommands[] = {"create", "tables", "schema", "dump", "csv", "check"};
  bool isCommand = false;
  for (const char* c : kCommands) isCommand = isCommand || (argc >= 3 && std::strcmp(argv[1], c) == 0);
  if (argc >= 2 && !isCommand) return vx::db::RunShell(argc, argv);
  if (argc < 3) {
    std::fprintf(stderr, "usage: vxdb create|tables|check FILE; vxdb schema|dump FILE TABLE; vxdb csv FILE TABLE [OUT]\n");
    return 2;
  }
  std::string cmd = argv[1];
  const char* path = argv[2];
  if (cmd == "create") {
    DbFault fault;
    EngineDatabase* db = EngineDatabase::Create(OsDbStorage(), path, &fault);
    if (!db) return Fail("the file cannot be created", nullptr);
    if (!db->Close()) return Fail("writing the file", db);
    delete db;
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
  if (argc < 4) {
    delete db;
    std::fprintf(stderr, "vxdb: %s needs a table name\n", cmd.c_str());
    return 2;
  }
  const char* table = argv[3];
  if (cmd == "schema") {
    const TableSchema* t = db->FindTable(table);
    if (!t) return Fail("no such table", db);
    for (int id = 0; id < 256; ++id) {
      for (const ColumnSchema& c : t->columns) {
        if (c.id != id) continue;
        std::printf("%s\t%s", c.name.c_str(), TypeName(c.type));
        if (c.primaryPosition) std::printf("\tkey %d", int(c.primaryPosition));
        if (!c.nullable) std::printf("\tnot null");
        std::printf("\n");
      }
    }
    delete db;
    return 0;
  }
  if (cmd == "dump") return Rows(db, table, stdout, false);
  if (cmd == "csv") {
    FILE* out = argc > 4 ? std::fopen(argv[4], "wb") : stdout;
    if (!out) return Fail("the output file cannot be created", db);
    int rc = Rows(db, table, out, true);
    if (out != stdout && std::fclose(out) != 0) rc = 1;
    return rc;
  }
  delete db;
  std::fprintf(stderr, "vxdb: unknown command %s\n", cmd.c_str());
  return 2;
}
