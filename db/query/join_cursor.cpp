// Nested tables, pushed-down conditions and the combined-row check.
#include "db/query/join_cursor.h"

namespace vx {
namespace query {

namespace {

// The table at which a comparison is pushed down: the later of its columns'.
int32_t PushedAt(const sql::Condition* c) {
  return c->rightIsColumn && c->right.boundTable > c->left.boundTable ? c->right.boundTable : c->left.boundTable;
}

// -1 when the leaves below are pushed down at different tables.
int32_t CommonTable(const sql::Condition* c) {
  if (!c->IsConjunction()) return PushedAt(c);
  int32_t a = CommonTable(c->a.get()), b = CommonTable(c->b.get());
  return a == b ? a : -1;
}

// True when the pushed-down conditions together are the whole condition:
// every comparison is pushed down at one table, and an "or" only loses
// nothing when all its comparisons are pushed down at the same table.
bool PushedExactly(const sql::Condition* c) {
  if (!c || !c->IsConjunction()) return true;
  if (c->op == sql::kOpOr) return CommonTable(c) >= 0;
  return PushedExactly(c->a.get()) && PushedExactly(c->b.get());
}

}  // namespace

JoinCursor::JoinCursor(db::EngineDatabase* db, const sql::Query* query,
                       std::vector<std::vector<std::string>> tableColumns)
    : db_(db),
      query_(query),
      visible_(query->VisibleCount()),
      scans_(query->tables.size()),
      open_(query->tables.size(), 0),
      caches_(query->tables.size()),
      schemas_(query->tables.size(), nullptr),
      columnMap_(query->tables.size()),
      checkRows_(!PushedExactly(query->where.get())),
      tableColumns_(std::move(tableColumns)) {}

JoinCursor::~JoinCursor() = default;

std::string JoinCursor::ColumnName(int32_t index) {
  const sql::ResultItem& item = query_->items[size_t(index)];
  std::string name = item.ref.table.empty() ? item.ref.column : item.ref.table + "." + item.ref.column;
  static const char* const kNames[] = {"", "COUNT", "AVG", "SUM", "MIN", "MAX"};
  if (item.function != sql::kPlain) name = std::string(kNames[item.function]) + "(" + name + ")";
  return name;
}

ValueView JoinCursor::Value(int32_t index) {
  const sql::ColumnRef& ref = query_->items[size_t(index)].ref;
  if (ref.boundTable < 0 || !open_[size_t(ref.boundTable)]) return ValueView();
  return ValueOf(ref);
}

// The part of the condition table t can check with the outer tables' current
// values; nil where nothing can be checked (true there).
std::unique_ptr<TableCondition> JoinCursor::PushDown(const sql::Condition* c, size_t t) {
  if (!c) return nullptr;
  if (c->IsConjunction()) {
    std::unique_ptr<TableCondition> a = PushDown(c->a.get(), t), b = PushDown(c->b.get(), t);
    if (c->op == sql::kOpOr && (!a || !b)) return nullptr;
    if (!a) return b;
    if (!b) return a;
    auto node = std::make_unique<TableCondition>();
    node->op = c->op;
    node->a = std::move(a);
    node->b = std::move(b);
    return node;
  }
  const int32_t me = int32_t(t);
  const sql::ColumnRef* mine = nullptr;
  const sql::ColumnRef* other = nullptr;
  int32_t op = c->op;
  if (c->left.boundTable == me) {
    mine = &c->left;
    if (c->rightIsColumn) other = &c->right;
  } else if (c->rightIsColumn && c->right.boundTable == me && c->left.boundTable < me) {
    mine = &c->right;
    other = &c->left;
    op = MirrorOp(op);
  } else {
    return nullptr;
  }
  auto node = std::make_unique<TableCondition>();
  node->op = op;
  node->column = columnMap_[t][size_t(mine->boundColumn)];
  if (!other) {
    PrepareOperand(c->literal, &node->operand);
  } else if (other->boundTable == me) {
    node->rightColumn = columnMap_[t][size_t(other->boundColumn)];
  } else if (other->boundTable < me) {
    ValueView v = ValueOf(*other);
    const bool like = c->op == sql::kOpLike || c->op == sql::kOpNotLike;
    // A NULL compares false with everything; it never becomes a text.
    if (v.type == db::kTypeNull || (like && mine == &c->right && v.type != db::kTypeText)) {
      node->op = TableCondition::kNever;
    } else {
      PrepareOperand(v, &node->operand);
      // LIKE keeps its text and its pattern where they were written.
      node->patternIsColumn = like && mine == &c->right;
    }
  } else {
    return nullptr;  // a later table's column: checked on the combined row
  }
  return node;
}

bool JoinCursor::Open(size_t t) {
  if (!schemas_[t]) schemas_[t] = db_->FindTable(query_->tables[t].name.c_str());
  const db::TableSchema* schema = schemas_[t];
  if (scans_[t] && schema) {
    // A seek needs no fresh cursor: the one of the last outer row starts over.
    std::unique_ptr<TableCondition> condition = PushDown(query_->where.get(), t);
    if (scans_[t]->Restart(&condition, schema)) {
      open_[t] = 1;
      return true;
    }
  }
  db::DbCursor* cursor = db_->OpenTable(query_->tables[t].name.c_str());
  if (!cursor) {
    error_ = sql::SqlError{db_->ErrorCode() ? db_->ErrorCode() : sql::kErrNoTable,
                           db_->ErrorCode() ? db_->ErrorMessage() : "Invalid table " + query_->tables[t].name};
    return false;
  }
  if (columnMap_[t].empty()) {
    for (const std::string& name : tableColumns_[t]) {
      int32_t found = -1;
      for (int32_t i = 0; i < cursor->ColumnCount() && found < 0; ++i)
        if (cursor->Column(i).name == name) found = i;
      if (found < 0) {  // the table changed under the select
        delete cursor;
        error_ = sql::SqlError{sql::kErrUnknownColumn, "Unknown column: " + name};
        return false;
      }
      columnMap_[t].push_back(found);
    }
  }
  scans_[t].reset();
  scans_[t].reset(new TableScan(db_, cursor, PushDown(query_->where.get(), t), schema));
  if (t > 0) scans_[t]->UseCache(&caches_[t]);
  open_[t] = 1;
  return true;
}

void JoinCursor::Close(size_t t) {
  if (scans_[t] && !error_) error_ = scans_[t]->Error();
  open_[t] = 0;
}

bool JoinCursor::Next(size_t t) {
  const size_t n = scans_.size();
  if (!open_[t]) {
    if (!Open(t)) return false;
  } else if (t + 1 < n && Next(t + 1)) {
    return true;
  }
  for (;;) {
    if (error_) return false;
    if (!scans_[t]->NextRow()) {
      Close(t);
      return false;
    }
    if (t + 1 == n || Next(t + 1)) return true;
  }
}

// The whole condition on the combined row. Of two columns, the one of the
// later table is compared (operator mirrored), as its pushed-down form does.
bool JoinCursor::Holds(const sql::Condition* c) {
  if (!c) return true;
  if (c->op == sql::kOpAnd) return Holds(c->a.get()) && Holds(c->b.get());
  if (c->op == sql::kOpOr) return Holds(c->a.get()) || Holds(c->b.get());
  const sql::ColumnRef* subject = &c->left;
  int32_t op = c->op;
  if (!c->rightIsColumn) {
    PrepareOperand(c->literal, &scratch_);
    return Compare(op, ValueOf(*subject), scratch_);
  }
  const sql::ColumnRef* other = &c->right;
  if (op == sql::kOpLike || op == sql::kOpNotLike) {
    ValueView text = ValueOf(*subject);
    if (text.type != db::kTypeText) return false;
    std::string t = ValueText(text);
    return LikeColumns(op, t, ValueOf(*other));
  }
  if (c->right.boundTable > c->left.boundTable) {
    std::swap(subject, other);
    op = MirrorOp(op);
  }
  ValueView o = ValueOf(*other);
  if (o.type == db::kTypeNull) return false;
  PrepareOperand(o, &scratch_);
  return Compare(op, ValueOf(*subject), scratch_);
}

bool JoinCursor::NextRow() {
  if (done_ || scans_.empty()) return false;
  while (Next(0)) {
    if (!checkRows_ || Holds(query_->where.get())) return true;
  }
  done_ = true;
  return false;
}

bool JoinCursor::DeleteRow() {
  if (scans_.size() != 1 || !open_[0]) return false;
  return scans_[0]->DeleteRow();
}

int32_t JoinCursor::SingleTableColumn(int32_t index) {
  if (scans_.size() != 1 || !open_[0] || index < 0 || index >= visible_) return -1;
  const sql::ResultItem& item = query_->items[size_t(index)];
  if (item.function != sql::kPlain || item.ref.boundTable != 0) return -1;
  return columnMap_[0][size_t(item.ref.boundColumn)];
}

// Changes come by result column; the table cursor takes its own columns.
bool JoinCursor::UpdateRow(const std::vector<db::ChangeSpec>& changes) {
  std::vector<db::ChangeSpec> mapped;
  for (const db::ChangeSpec& c : changes) {
    int32_t column = SingleTableColumn(c.column);
    if (column < 0) return false;
    mapped.push_back(db::ChangeSpec{column, c.text});
  }
  return !mapped.empty() && scans_[0]->UpdateRow(mapped);
}

bool JoinCursor::UpdateInformation(int32_t index, std::string** target, std::string** condition) {
  int32_t column = SingleTableColumn(index);
  return column >= 0 && scans_[0]->UpdateInformation(column, target, condition);
}

}  // namespace query
}  // namespace vx
