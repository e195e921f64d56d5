// The parser of the SQL dialect: statement text to a Statement, or the error
// (code and message) that abandons it. A statement must be complete: any text
// after it but a final ";" is an error, so nothing runs.
#pragma once
#include <string>

#include "db/sql/sql_statement.h"

namespace vx {
namespace sql {

// Any statement; an unknown first word (or CREATE/ALTER of something other
// than a table or an added column) gives kind kIgnored and no error.
SqlError Parse(const std::string& text, Statement* out);
// A statement that must be a SELECT (200 "Expected 'SELECT'" otherwise).
SqlError ParseSelect(const std::string& text, Statement* out);

}  // namespace sql
}  // namespace vx
