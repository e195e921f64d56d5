// The cursor every query result is: columns by index, values in the
// processor's byte order (type code 0 for NULL), rows one at a time.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "db/sql/sql_statement.h"
#include "db/tables/engine_database.h"

namespace vx {
namespace query {

struct ValueView {
  uint8_t type = 0;  // 0: NULL
  const uint8_t* bytes = nullptr;
  int32_t length = 0;
};

class RowCursor {
 public:
  virtual ~RowCursor() = default;
  // The columns a user sees; hidden sort and group columns come after them.
  virtual int32_t ColumnCount() = 0;
  virtual int32_t AllColumnCount() { return ColumnCount(); }
  virtual std::string ColumnName(int32_t index) = 0;
  // Valid until the next NextRow; index may be any of AllColumnCount.
  virtual ValueView Value(int32_t index) = 0;
  // False at the end, or when reading failed (then Error() tells).
  virtual bool NextRow() = 0;
  // For cursors over one table; false when not offered or failed.
  virtual bool DeleteRow() { return false; }
  // Changes of the current row, by result column; for cursors over one table.
  virtual bool UpdateRow(const std::vector<db::ChangeSpec>&) { return false; }
  // "table!column" of a result column and a condition that selects the
  // current row (see DbCursor::UpdateInformation); texts valid until the next call.
  virtual bool UpdateInformation(int32_t, std::string**, std::string**) { return false; }
  // The kind of result this is when its rows are not one table's rows, so
  // that they can be neither changed nor deleted ("a sorted result"), for the
  // error that says so; "" for a cursor over one table.
  virtual std::string NotOneTable() { return ""; }
  const sql::SqlError& Error() const { return error_; }

 protected:
  sql::SqlError error_;
};

}  // namespace query
}  // namespace vx
