// The built-in engine's table cursor as engine word 9 hands it out: the rows
// of one table that a condition selects, with the columns that were asked
// for, in the order asked. The condition may name any column of the table.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "db/query/table_scan.h"

namespace vx {
namespace db {

class TableCursor final : public query::RowCursor {
 public:
  // Takes the scan; shown are the scan's columns at these indices.
  TableCursor(std::unique_ptr<query::TableScan> scan, std::vector<int32_t> shown, std::vector<uint8_t> keyIds);
  int32_t ColumnCount() override { return static_cast<int32_t>(shown_.size()); }
  std::string ColumnName(int32_t index) override;
  query::ValueView Value(int32_t index) override;
  bool NextRow() override;
  bool DeleteRow() override { return scan_->DeleteRow(); }
  bool UpdateRow(const std::vector<ChangeSpec>& changes) override;
  // False too when a primary-key column is not among the shown columns.
  bool UpdateInformation(int32_t index, std::string** target, std::string** condition) override;

 private:
  bool Shown(int32_t index) const { return index >= 0 && size_t(index) < shown_.size(); }

  std::unique_ptr<query::TableScan> scan_;
  std::vector<int32_t> shown_;
  std::vector<uint8_t> keyIds_;  // the table's primary key, column ids in key order
};

// Engine word 9's cursor handle, or nil with the engine's error set (unknown
// table or column, a condition naming a column the table lacks).
TableCursor* OpenTableCursor(EngineDatabase* db, const char* table, const std::vector<std::string>& columns,
                             const sql::Condition* condition);

}  // namespace db
}  // namespace vx
