// The table cursor of the built-in engine with its condition.
#include "db/query/table_scan.h"

#include "db/sql/sql_tokenizer.h"

namespace vx {
namespace query {
namespace {

int32_t FindColumn(const db::DbCursor& cursor, const std::string& name) {
  for (int32_t i = 0; i < cursor.ColumnCount(); ++i)
    if (sql::IsWord(cursor.Column(i).name, name.c_str())) return i;
  return -1;
}

}  // namespace

sql::SqlError ConditionForTable(const sql::Condition* c, const db::DbCursor& cursor,
                                std::unique_ptr<TableCondition>* out) {
  out->reset();
  if (!c) return sql::SqlError();
  auto node = std::make_unique<TableCondition>();
  node->op = c->op;
  if (c->IsConjunction()) {
    sql::SqlError e = ConditionForTable(c->a.get(), cursor, &node->a);
    if (!e) e = ConditionForTable(c->b.get(), cursor, &node->b);
    if (e) return e;
  } else {
    node->column = FindColumn(cursor, c->left.column);
    if (node->column < 0) return sql::SqlError{sql::kErrUnknownColumn, "Unknown column: " + c->left.column};
    if (c->rightIsColumn) {
      node->rightColumn = FindColumn(cursor, c->right.column);
      if (node->rightColumn < 0) return sql::SqlError{sql::kErrUnknownColumn, "Unknown column: " + c->right.column};
    } else {
      PrepareOperand(c->literal, &node->operand);
    }
  }
  *out = std::move(node);
  return sql::SqlError();
}

TableScan::TableScan(db::EngineDatabase* db, db::DbCursor* cursor, std::unique_ptr<TableCondition> condition)
    : db_(db), cursor_(cursor), condition_(std::move(condition)) {}

TableScan::~TableScan() {
  cursor_->Finish();
  delete cursor_;
}

ValueView TableScan::Value(int32_t index) {
  ValueView v;
  cursor_->ColumnValue(index, &v.bytes, &v.type, &v.length);
  return v;
}

bool TableScan::Holds(const TableCondition* c) {
  if (!c) return true;
  switch (c->op) {
    case sql::kOpAnd: return Holds(c->a.get()) && Holds(c->b.get());
    case sql::kOpOr: return Holds(c->a.get()) || Holds(c->b.get());
    case TableCondition::kNever: return false;
    default: break;
  }
  if (c->patternIsColumn) return LikeColumns(c->op, c->operand.text, Value(c->column));
  if (c->rightColumn >= 0) {
    // The other column first: the cursor hands out one number buffer.
    ValueView right = Value(c->rightColumn);
    if (right.type == db::kTypeNull) return false;
    PrepareOperand(ValueText(right), &scratch_);
    return Compare(c->op, Value(c->column), scratch_);
  }
  return Compare(c->op, Value(c->column), c->operand);
}

bool TableScan::NoteEngineError() {
  if (db_->ErrorCode() != 0 && !error_) error_ = sql::SqlError{db_->ErrorCode(), db_->ErrorMessage()};
  return false;
}

bool TableScan::NextRow() {
  while (cursor_->NextRow()) {
    if (Holds(condition_.get())) return true;
  }
  return NoteEngineError();
}

bool TableScan::DeleteRow() { return cursor_->DeleteRow() || NoteEngineError(); }

bool TableScan::UpdateRow(const std::vector<db::ChangeSpec>& changes) {
  return cursor_->UpdateRow(changes) || NoteEngineError();
}

bool TableScan::Finish() { return cursor_->Finish() || NoteEngineError(); }

}  // namespace query
}  // namespace vx
