// Inserts rows into one table with typed, bound values: the table and its
// columns are looked up once, numbers are stored without passing through
// text, and one tree handle serves every row.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "db/tables/bound_value.h"
#include "db/tables/engine_database.h"

namespace vx {
namespace db {

class TableInserter {
 public:
  ~TableInserter();
  TableInserter(const TableInserter&) = delete;
  TableInserter& operator=(const TableInserter&) = delete;
  // columns: the columns the values of each row go to, in order. Ready() is
  // false (with the database's error recorded) for an unknown table or column,
  // or when a NOT NULL column is not among them. The inserter must go before
  // the database does.
  TableInserter(EngineDatabase* db, const char* table, const std::vector<std::string>& columns);
  bool Ready() const { return ready_; }
  // One row: count values, in the order of the columns. False with the error
  // recorded as InsertRecord records it.
  bool Insert(const BoundValue* values, int32_t count);

 private:
  EngineDatabase* db_;
  TableSchema* table_ = nullptr;
  std::vector<const ColumnSchema*> targets_;
  TreeHandle* tree_ = nullptr;
  bool ready_ = false;
  std::vector<uint8_t> record_, stored_;
  std::string text_;
};

}  // namespace db
}  // namespace vx
