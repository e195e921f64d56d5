// The SQL text the database classes write when an engine lacks the entry
// for a change: INSERT for InsertRecord, UPDATE for a cursor's Update, and a
// query's parameter put into its text. Names are bracketed and values quoted
// so that no name or value can change what a statement does.
#pragma once
#include <string>
#include <vector>

#include "db/engine/engine_interface.h"

namespace vx {
namespace db {

// "'" + text with every "'" doubled + "'".
std::string QuotedText(const std::string& text);
// "[" + name + "]"; false for a name holding "]" (the dialect has no way to
// write one inside brackets, and no table or column can be named so).
bool BracketedName(const std::string& name, std::string* out);

// insert into [table]([c1],[c2]) values (v1,v2) over the value list in list
// order. Values of type 3 and 7 whose text is a plain number are written as
// they are; every other value is a quoted text. False for a name that cannot
// be bracketed.
bool InsertStatement(const std::string& table, const DBValue* values, std::string* out);

struct UpdateRequest {
  std::string tableAndColumn;  // "table!column"
  std::string condition;       // selects the row, as the engine wrote it
  std::string value;
};

// One UPDATE per group of requests with the same table (compare folded) and
// condition (exact bytes), assignments in request order, the most recently
// formed group first. False for a request without "!" or a name that cannot
// be bracketed.
bool UpdateStatements(const std::vector<UpdateRequest>& requests, std::vector<std::string>* out);

// The query text with every "%1" replaced by the parameter as a text value:
// its "'" doubled where the "%1" stands in a quoted text, quoted whole where
// it stands outside one, and without "]" where it stands in a bracketed
// name; so the parameter is always one value and never more statement.
std::string WithParameter(const std::string& query, const std::string& parameter);

}  // namespace db
}  // namespace vx
