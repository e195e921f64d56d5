// The built-in engine's table cursor: every row of one table, in key order,
// that satisfies a condition over that table's columns (LIKE and IS NULL
// included, and comparisons of two of its columns).
#pragma once
#include <memory>
#include <unordered_map>
#include <string>
#include <vector>

#include "db/query/row_cursor.h"
#include "db/tables/bound_value.h"
#include "db/query/value_rules.h"
#include "db/tables/db_cursor.h"

namespace vx {
namespace query {

// A condition over one table's columns, by column index.
struct TableCondition {
  enum : int32_t { kNever = -1 };  // a comparison with a NULL from an outer table
  int32_t op = sql::kOpEq;
  int32_t column = -1;
  int32_t rightColumn = -1;  // another column of the table, else the operand
  Operand operand;
  // LIKE whose text is the operand (an outer table's value) and whose pattern
  // is the column: the column stood on the right.
  bool patternIsColumn = false;
  std::unique_ptr<TableCondition> a, b;
};

// Turns a parsed condition into one over a cursor's columns (qualifiers are
// ignored: there is one table). 206 for a column the table lacks.
sql::SqlError ConditionForTable(const sql::Condition* c, const db::DbCursor& cursor,
                                std::unique_ptr<TableCondition>* out);

// How a scan uses the primary key. Only integer key columns take part: their
// key order is their numeric order, and their condition reads the operand as
// the key does.
struct KeyPlan {
  bool never = false;                   // a conjunct that holds for no row
  std::vector<db::BoundValue> point;     // "=" on every key column: one seek
  std::vector<db::BoundValue> seekFrom;  // a whole key where the rows begin
  int32_t stopColumn = -1;              // the first key column, bounded above:
  int32_t stopOp = 0;                   // "<", "<=" or "="
  int64_t stopBound = 0;                // the scan ends past the bound
};

// Rows of an inner table found by key seeks, kept for the later outer rows
// that seek the same key (a join reads the table again for every outer row).
// Bounded in bytes; past the bound, seeks are not kept.
struct KeyRowCache {
  struct Row {
    bool found = false;
    std::vector<ValueView> values;  // bytes point into data
    std::vector<uint8_t> data;
  };
  std::unordered_map<std::string, Row> rows;
  size_t bytes = 0;
  static constexpr size_t kLimit = 8u << 20;
};

class TableScan final : public RowCursor {
 public:
  // Takes the cursor (from EngineDatabase::OpenTable). With the table's
  // schema, a condition on the primary key seeks instead of walking the tree.
  TableScan(db::EngineDatabase* db, db::DbCursor* cursor, std::unique_ptr<TableCondition> condition,
            const db::TableSchema* schema = nullptr);
  ~TableScan() override;
  int32_t ColumnCount() override { return cursor_->ColumnCount(); }
  std::string ColumnName(int32_t index) override { return cursor_->Column(index).name; }
  ValueView Value(int32_t index) override;
  bool NextRow() override;
  bool DeleteRow() override;
  bool UpdateRow(const std::vector<db::ChangeSpec>& changes) override;
  bool UpdateInformation(int32_t index, std::string** target, std::string** condition) override {
    return cursor_->UpdateInformation(index, target, condition);
  }
  // Runs the re-inserts that updates deferred; false with the error set.
  bool Finish();
  db::DbCursor* Cursor() { return cursor_; }
  // Starts over with another condition when the key plan seeks (so the
  // cursor's position does not matter); false, changing nothing, otherwise.
  bool Restart(std::unique_ptr<TableCondition>* condition, const db::TableSchema* schema);
  // Point seeks look here first (not owned; for a join's inner tables).
  void UseCache(KeyRowCache* cache) { cache_ = cache; }
  const KeyPlan& Plan() const { return plan_; }

 private:
  bool Seek(const std::vector<db::BoundValue>& key) {
    return cursor_->SeekPrimaryKey(key.data(), static_cast<int32_t>(key.size()));
  }
  bool Holds(const TableCondition* c);
  void PlanKey(const db::TableSchema* schema);
  bool PastBound();
  bool NoteEngineError();

  db::EngineDatabase* db_;
  db::DbCursor* cursor_;
  std::unique_ptr<TableCondition> condition_;
  Operand scratch_;
  KeyPlan plan_;
  bool started_ = false, pending_ = false, finished_ = false;
  // The key columns: cursor indices and schema, found at the first plan.
  bool keyKnown_ = false;
  std::vector<int32_t> keyColumns_;
  std::vector<const db::ColumnSchema*> keySchema_;
  std::vector<const TableCondition*> conjuncts_;
  KeyRowCache* cache_ = nullptr;
  const KeyRowCache::Row* cached_ = nullptr;  // the current row, from the cache
};

}  // namespace query
}  // namespace vx
