// Opens a database file made of the input bytes, checks its integrity, reads
// every row of every table and tries a change, over an in-memory file system.
// A damaged file must give errors, never a crash or an assertion box.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "base/memory/message_box_script.h"
#include "db/check/integrity_check.h"
#include "db/tables/db_cursor.h"
#include "db/tables/engine_database.h"
#include "tests/db/memory_files.h"

using namespace vx::db;

namespace {
vx::ScriptedAnswer NoBoxes(const char* text, const char*, unsigned) {
  std::fprintf(stderr, "a damaged file reached a message box: %s\n", text);
  std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vx::SetMessageBoxHook(NoBoxes);
  test::MemoryFiles fs;
  fs.files["f.db"].assign(data, data + size);
  DbFault fault;
  EngineDatabase* db = EngineDatabase::Open(fs, "f.db", &fault);
  if (!db) return 0;
  CheckIntegrity(db);
  std::vector<std::string> names;
  for (const TableSchema* t : db->Tables()) names.push_back(t->name);
  // No cap on rows: every walk of the engine ends in time bounded by the
  // file's size, so a damaged tree that would go round must end with an error.
  for (const std::string& name : names) {
    if (DbCursor* c = db->OpenTable(name.c_str())) {
      while (c->NextRow()) {
        for (int32_t i = 0; i < c->ColumnCount(); ++i) {
          const uint8_t* p;
          uint8_t type;
          int32_t n;
          c->ColumnValue(i, &p, &type, &n);
        }
      }
      delete c;
    }
    if (DbCursor* c = db->FieldSchemaCursor(name.c_str())) {
      while (c->NextRow()) {
      }
      delete c;
    }
  }
  if (!names.empty()) {
    std::vector<ValueSpec> values;
    for (const TableSchema* t : db->Tables())
      if (t->name == names[0])
        for (const ColumnSchema& c : t->columns) values.push_back({c.name, "1"});
    db->InsertRecord(names[0].c_str(), values);
    if (DbCursor* c = db->OpenTable(names[0].c_str())) {
      if (c->NextRow()) c->UpdateRow({{0, "2"}});
      if (c->NextRow()) c->DeleteRow();
      c->Finish();
      delete c;
    }
  }
  db->Rollback();
  delete db;
  return 0;
}
