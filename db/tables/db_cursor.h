// Cursors of the built-in engine: over a table's records, and the two schema
// cursors over "sys$tables" and "sys$fields".
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "db/storage/btree.h"
#include "db/tables/engine_database.h"

namespace vx {
namespace db {

enum class CursorKind { kTable, kTableSchema, kFieldSchema };

struct ResultColumn {
  std::string name;
  uint8_t id;
  uint8_t type;
};

struct BoundValue;

class DbCursor {
 public:
  DbCursor(EngineDatabase* db, CursorKind kind, TableSchema* table, uint32_t tree, std::vector<uint8_t> keyColumns,
           std::vector<uint8_t> filter, std::vector<ResultColumn> columns);
  ~DbCursor();
  DbCursor(const DbCursor&) = delete;
  DbCursor& operator=(const DbCursor&) = delete;

  int32_t ColumnCount() const { return static_cast<int32_t>(columns_.size()); }
  const ResultColumn& Column(int32_t i) const { return columns_[static_cast<size_t>(i)]; }
  // Steps to the next row; false at the end (or on a damaged file: error set).
  bool NextRow();
  // The value of a column of the current row: type 0 for NULL. Numbers come
  // in the processor's byte order; bytes stay valid until ReleaseValue or the
  // next call.
  void ColumnValue(int32_t index, const uint8_t** bytes, uint8_t* type, int32_t* length);
  void ReleaseValue();
  // Moves to the row whose primary key has these values (as text, in key
  // order); false (and off any row) when there is none.
  bool SeekPrimaryKey(const std::vector<std::string>& values);
  // The same with bound values, count of them (see bound_value.h).
  bool SeekPrimaryKey(const BoundValue* values, int32_t count);
  // For building an UPDATE of the current row: "table!column" and a condition
  // that selects the row by its primary key ("id=3 and name='O''Brien'").
  // False for an index outside the columns, a key column the cursor lacks or
  // a key value with no such text. The texts stay valid until the next call.
  bool UpdateInformation(int32_t index, std::string** tableAndColumn, std::string** condition);
  bool DeleteRow();
  bool UpdateRow(const std::vector<ChangeSpec>& changes);
  // Runs re-inserts the cursor deferred; false (error recorded) when one failed.
  bool Finish();

 private:
  bool SeekKey(const std::vector<uint8_t>& key);

  EngineDatabase* db_;
  CursorKind kind_;
  TableSchema* table_;
  std::vector<uint8_t> key_, stored_;  // scratch of the bound seek
  std::string text_;
  TreeHandle handle_;
  std::vector<ResultColumn> columns_;
  bool onRow_ = false;
  alignas(8) uint8_t number_[8];  // numbers handed out in the processor's order
  std::vector<uint8_t> blob_;
  std::string updateTarget_;
  std::string updateCondition_;
};

}  // namespace db
}  // namespace vx
