// The cursor definition of query results: the cursor operations of the
// engine interface over a RowCursor handle, so that a database class wraps a
// result like any engine's cursor. Close deletes the handle.
#pragma once
#include "db/engine/engine_interface.h"
#include "db/query/row_cursor.h"

namespace vx {
namespace query {

// Words 2, 3, 4, 6, 7, 8, 9, 11 and 12; delete row, update information and
// update row act on results over one table and do nothing otherwise.
const DBCursorDefinition* ResultCursorDefinition();

}  // namespace query
}  // namespace vx
