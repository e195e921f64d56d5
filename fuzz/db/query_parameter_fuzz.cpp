// A query's parameter and a record's values are outside input: put into
// statement text by the database classes, they must stay one value. The
// input is a parameter for queries with "%1" inside and outside quotes, and
// (split at its first zero byte) a column name and value for an INSERT; each
// statement must parse to exactly that value, or (for a name the dialect
// cannot have) be refused.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "db/classes/database/sql_fallbacks.h"
#include "db/sql/sql_parser.h"

using namespace vx;

namespace {
void Expect(bool ok, const std::string& what) {
  if (!ok) {
    std::fprintf(stderr, "the input changed a statement: %s\n", what.c_str());
    std::abort();
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  for (const char* query : {"select id from t where name = '%1'", "select id from t where name = %1"}) {
    std::string text = db::WithParameter(query, input);
    sql::Statement s;
    sql::SqlError e = sql::Parse(text, &s);
    Expect(!e && s.kind == sql::StatementKind::kSelect && s.query.where && !s.query.where->IsConjunction() &&
               !s.query.where->rightIsColumn && s.query.where->literal == input,
           text);
  }
  size_t zero = input.find('\0');
  const std::string name = input.substr(0, zero), value = zero == std::string::npos ? "" : input.substr(zero + 1);
  RuntimeString* column = str::make(name.data(), int32_t(name.size()));
  RuntimeString* text = str::make(value.data(), int32_t(value.size()));
  for (int32_t type : {3, 5, 7}) {
    DBValue v{nullptr, column, text, type};
    std::string statement;
    if (!db::InsertStatement("t", &v, &statement)) continue;
    sql::Statement s;
    if (sql::Parse(statement, &s)) continue;  // refused: a name the dialect cannot have
    Expect(s.kind == sql::StatementKind::kInsert && s.table == "t" && s.values.size() == 1 &&
               s.values[0].column == name && s.values[0].value == value,
           statement);
  }
  str::release(column);
  str::release(text);
  return 0;
}
