// Statements for an engine that takes no SQL text but offers the table-level
// entries: the dialect's parse made into calls of create table, add column,
// add record, table cursor, commit and rollback.
#pragma once
#include <string>

#include "runtime/objects/object_layout.h"

namespace vx {
namespace db {

struct DatabaseObject;

// Runs one statement on the Database's engine; a SELECT's cursor in *rows
// (when rows is given). SELECT reaches one table, without ORDER BY, GROUP BY
// or aggregates: that is what the table cursor entry gives. Errors are the
// Database's own, or the engine's.
void RunThroughTableEntries(DatabaseObject* database, const std::string& text, RuntimeObject** rows);

}  // namespace db
}  // namespace vx
