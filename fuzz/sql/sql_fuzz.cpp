// Parses and runs SQL text from the input on a small database in memory:
// each line is one statement. Malformed SQL must give an error, never a
// crash, a hang or an assertion box, and must leave the file sound.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "base/memory/message_box_script.h"
#include "db/check/integrity_check.h"
#include "db/query/executor.h"
#include "db/sql/sql_parser.h"
#include "tests/db/memory_files.h"

using namespace vx::db;

namespace {
vx::ScriptedAnswer NoBoxes(const char* text, const char*, unsigned) {
  std::fprintf(stderr, "SQL text reached a message box: %s\n", text);
  std::abort();
}

const char* const kSetup[] = {
    "create table a (id integer not null, name varchar(20), d date, primary key (id))",
    "create table b (aid integer, v double, memo long varchar)",
    "insert into a (id, name, d) values (1, 'one', '2001-2-3')",
    "insert into a (id, name) values (2, 'two')",
    "insert into b (aid, v, memo) values (1, 1.5, 'x')",
    "insert into b (aid) values (2)",
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vx::SetMessageBoxHook(NoBoxes);
  test::MemoryFiles fs;
  DbFault fault;
  EngineDatabase* db = EngineDatabase::Create(fs, "f.db", &fault);
  if (!db) std::abort();
  for (const char* s : kSetup) {
    std::unique_ptr<vx::query::RowCursor> rows;
    if (vx::query::RunStatement(db, s, &rows)) std::abort();
  }
  std::string text(reinterpret_cast<const char*>(data), size);
  size_t start = 0;
  for (int n = 0; start <= text.size() && n < 16; ++n) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::unique_ptr<vx::query::RowCursor> rows;
    vx::query::RunStatement(db, text.substr(start, end - start), &rows);
    for (int r = 0; rows && r < 1000 && rows->NextRow(); ++r) {
      for (int32_t i = 0; i < rows->ColumnCount(); ++i) {
        rows->ColumnName(i);
        rows->Value(i);
      }
    }
    start = end + 1;
  }
  IntegrityReport report = CheckIntegrity(db);
  if (!report.Sound()) {
    std::fprintf(stderr, "statements left the file damaged: %s\n", report.problems[0].c_str());
    std::abort();
  }
  delete db;
  return 0;
}
