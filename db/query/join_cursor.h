// The join cursor: the FROM tables nested in their written order, the first
// outermost. Each inner table is reopened for every row around it with the
// condition pushed down to it (outer values as literals); the whole
// condition is then checked on the combined row, so a condition that could
// not be pushed down (two columns of one table, an "or" across tables) is
// still evaluated, never taken as true.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "db/query/row_cursor.h"
#include "db/query/table_scan.h"

namespace vx {
namespace query {

// At most this many FROM tables: one level of nesting each.
constexpr int kMaxJoinTables = 32;

class JoinCursor final : public RowCursor {
 public:
  // query: resolved by name resolution, over the columns tableColumns lists.
  // The cursor keeps a pointer to the query, which must outlive it.
  JoinCursor(db::EngineDatabase* db, const sql::Query* query, std::vector<std::vector<std::string>> tableColumns);
  ~JoinCursor() override;
  int32_t ColumnCount() override { return visible_; }
  int32_t AllColumnCount() override { return static_cast<int32_t>(query_->items.size()); }
  std::string ColumnName(int32_t index) override;
  ValueView Value(int32_t index) override;
  bool NextRow() override;
  bool DeleteRow() override;
  bool UpdateRow(const std::vector<db::ChangeSpec>& changes) override;
  bool UpdateInformation(int32_t index, std::string** target, std::string** condition) override;
  std::string NotOneTable() override { return scans_.size() == 1 ? "" : "a result that joins tables"; }

 private:
  bool Next(size_t t);
  bool Open(size_t t);
  void Close(size_t t);
  std::unique_ptr<TableCondition> PushDown(const sql::Condition* c, size_t t);
  // The table cursor's column of a plain result column over the one table; -1 otherwise.
  int32_t SingleTableColumn(int32_t index);
  ValueView ValueOf(const sql::ColumnRef& ref) {
    return scans_[size_t(ref.boundTable)]->Value(columnMap_[size_t(ref.boundTable)][size_t(ref.boundColumn)]);
  }
  bool Holds(const sql::Condition* c);

  db::EngineDatabase* db_;
  const sql::Query* query_;
  int32_t visible_;
  // A table's scan stays after it closes, to be restarted by a seek.
  std::vector<std::unique_ptr<TableScan>> scans_;
  std::vector<char> open_;
  std::vector<KeyRowCache> caches_;  // per inner table
  std::vector<const db::TableSchema*> schemas_;  // found at the first open
  // Per table: its columns as name resolution listed them -> cursor columns.
  std::vector<std::vector<int32_t>> columnMap_;
  bool checkRows_;
  bool done_ = false;
  std::vector<std::vector<std::string>> tableColumns_;
  Operand scratch_;
};

}  // namespace query
}  // namespace vx
