// The table cursor of engine word 9: a column projection over a table scan.
#include "db/engine/table_cursor.h"

#include "base/strings/string.h"

namespace vx {
namespace db {

// Narrows a table scan to the columns a caller asked for, in the caller's order. The opener turns
// column names into positions of the scan's cursor, and the calls that take a result column
// translate it through that list before they reach the scan. The scan itself runs over every
// column, so the condition can test columns that are not shown.
TableCursor::TableCursor(std::unique_ptr<query::TableScan> scan, std::vector<int32_t> shown,
                         std::vector<uint8_t> keyIds)
    : scan_(std::move(scan)), shown_(std::move(shown)), keyIds_(std::move(keyIds)) {}

std::string TableCursor::ColumnName(int32_t index) {
  return Shown(index) ? scan_->ColumnName(shown_[size_t(index)]) : std::string();
}

query::ValueView TableCursor::Value(int32_t index) {
  return Shown(index) ? scan_->Value(shown_[size_t(index)]) : query::ValueView();
}

bool TableCursor::NextRow() {
  bool on = scan_->NextRow();
  // Copied up so that Error() on this cursor tells a failed read from the plain end of the rows.
  if (!on && scan_->Error()) error_ = scan_->Error();
  return on;
}

bool TableCursor::UpdateRow(const std::vector<ChangeSpec>& changes) {
  std::vector<ChangeSpec> mapped;
  // With shown_ {4, 1}, a change to result column 0 goes to the scan's column 4.
  for (const ChangeSpec& c : changes)
    if (Shown(c.column)) mapped.push_back(ChangeSpec{shown_[size_t(c.column)], c.text});
  return scan_->UpdateRow(mapped);
}

bool TableCursor::UpdateInformation(int32_t index, std::string** target, std::string** condition) {
  if (!Shown(index)) return false;
  for (uint8_t id : keyIds_) {
    bool found = false;
    // shown_ holds cursor positions while the key holds column ids, so each position is turned
    // into its id before comparing.
    for (int32_t s : shown_) found = found || scan_->Cursor()->Column(s).id == id;
    if (!found) return false;
  }
  return scan_->UpdateInformation(shown_[size_t(index)], target, condition);
}

TableCursor* OpenTableCursor(EngineDatabase* db, const char* table, const std::vector<std::string>& columns,
                             const sql::Condition* condition) {
  DbCursor* all = db->OpenTable(table);  // every column, so that the condition can name any
  if (!all) return nullptr;
  std::vector<int32_t> shown;
  bool every = columns.empty();
  // A "*" anywhere in the list selects all columns, and the other names are then not looked up.
  for (const std::string& name : columns) every = every || name == "*";
  if (every) {
    for (int32_t i = 0; i < all->ColumnCount(); ++i) shown.push_back(i);
  } else {
    for (const std::string& name : columns) {
      int32_t at = -1;
      for (int32_t i = 0; i < all->ColumnCount() && at < 0; ++i)
        if (str::compareFoldedC(all->Column(i).name.c_str(), name.c_str()) == 0) at = i;
      if (at < 0) {
        // Until the scan takes the cursor over, it is owned here, so each failure has to delete
        // it.
        delete all;
        db->SetError(kErrBadInput, "Unknown column " + name);
        return nullptr;
      }
      shown.push_back(at);
    }
  }
  std::unique_ptr<query::TableCondition> tableCondition;
  sql::SqlError e = query::ConditionForTable(condition, *all, &tableCondition);
  if (e) {
    delete all;
    db->SetError(e.code, e.message);
    return nullptr;
  }
  const TableSchema* schema = db->FindTable(table);
  auto scan = std::make_unique<query::TableScan>(db, all, std::move(tableCondition), schema);
  return new TableCursor(std::move(scan), std::move(shown), schema->primaryKey);
}

}  // namespace db
}  // namespace vx
