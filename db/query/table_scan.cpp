// The table cursor of the built-in engine with its condition.
#include "db/query/table_scan.h"

#include <cstring>

#include "db/sql/sql_tokenizer.h"

namespace vx {
namespace query {
namespace {

// A parsed condition is bound to a table's column indices, and the rows of a cursor that satisfy
// it are delivered. PlanKey looks for parts of the condition that restrict the primary key and
// turns them into a single seek, a starting key or an upper bound. NextRow follows that plan, but
// it only narrows what is read: Holds still tests the full condition on each candidate row. A
// false return means either the end or an engine failure, which NoteEngineError tells apart by
// recording the error.
int32_t FindColumn(const db::DbCursor& cursor, const std::string& name) {
  for (int32_t i = 0; i < cursor.ColumnCount(); ++i)
    if (sql::IsWord(cursor.Column(i).name, name.c_str())) return i;
  return -1;
}

}  // namespace

// Works down the tree recursively. No condition leaves *out null without an error, which Holds
// takes as true; on an error *out stays null as well.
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

TableScan::TableScan(db::EngineDatabase* db, db::DbCursor* cursor, std::unique_ptr<TableCondition> condition,
                     const db::TableSchema* schema)
    : db_(db), cursor_(cursor), condition_(std::move(condition)) {
  if (schema) PlanKey(schema);
}

namespace {

// Flattens nested ANDs only. For "a = 1 AND (b = 2 OR c = 3)" the list gets a = 1 and the OR node
// as a whole, since neither side of an OR need hold for a row.
void Conjuncts(const TableCondition* c, std::vector<const TableCondition*>* out) {
  if (!c) return;
  if (c->op == sql::kOpAnd) {
    Conjuncts(c->a.get(), out);
    Conjuncts(c->b.get(), out);
  } else {
    out->push_back(c);
  }
}

// The operand as a value of the column's integer type, if it is one.
bool KeyInteger(uint8_t type, const Operand& o) {
  // A bound outside the 16-bit range cannot be a small integer key: 40000 is refused here, and
  // that conjunct is left to Holds.
  return type == db::kTypeInteger || (type == db::kTypeSmallInt && o.integer >= -32768 && o.integer <= 32767);
}

}  // namespace

// Only adds to plan_, so plan_ must be empty on entry. The list points into condition_ and is
// rebuilt at each call.
void TableScan::PlanKey(const db::TableSchema* schema) {
  std::vector<const TableCondition*>& all = conjuncts_;
  all.clear();
  Conjuncts(condition_.get(), &all);
  // One conjunct that can never hold makes the whole AND false, so no row needs to be read.
  for (const TableCondition* c : all)
    if (c->op == TableCondition::kNever) plan_.never = true;
  // Looked up once and kept across restarts, so later calls must pass the same table's schema.
  // keySchema_ points into that schema, which has to outlive its use here.
  if (!keyKnown_) {
    keyKnown_ = true;
    for (uint8_t id : schema->primaryKey) {
      for (int32_t i = 0; i < cursor_->ColumnCount(); ++i)
        if (cursor_->Column(i).id == id) keyColumns_.push_back(i);
      for (const db::ColumnSchema& c : schema->columns)
        if (c.id == id) keySchema_.push_back(&c);
    }
  }
  const std::vector<int32_t>& keyColumns = keyColumns_;  // cursor indices, in key order
  const std::vector<const db::ColumnSchema*>& keySchema = keySchema_;
  const size_t n = schema->primaryKey.size();
  if (n == 0 || keyColumns.size() != n || keySchema.size() != n) return;
  // The operand has to be constant for the whole scan; another column's value changes from row to
  // row and cannot place a seek.
  auto usable = [&](const TableCondition* c, size_t k) {
    return c->column == keyColumns[k] && c->rightColumn < 0 && !c->patternIsColumn &&
           KeyInteger(keySchema[k]->type, c->operand);
  };
  // "=" on the leading key columns.
  std::vector<db::BoundValue> from;
  // Stops at the first key column without an "=", because later columns are in order only among
  // rows that agree on the earlier ones. With key (a, b, c), "a = 1 AND c = 3" yields just {1}.
  for (size_t k = 0; k < n; ++k) {
    const TableCondition* eq = nullptr;
    for (const TableCondition* c : all)
      if (!eq && c->op == sql::kOpEq && usable(c, k)) eq = c;
    if (!eq) break;
    from.push_back(db::BoundValue::Integer(eq->operand.integer));
  }
  if (from.size() == n) {
    plan_.point = std::move(from);
    return;
  }
  // Then the greatest lower bound of the next key column.
  bool lower = false;
  int64_t bound = 0;
  // For "a > 5 AND a >= 8" the bound is 8. A ">" is used like ">=", which may land on the bound
  // itself; Holds then drops that row.
  for (const TableCondition* c : all)
    if ((c->op == sql::kOpGt || c->op == sql::kOpGe) && usable(c, from.size()) && (!lower || c->operand.integer > bound)) {
      lower = true;
      bound = c->operand.integer;
    }
  if (lower) from.push_back(db::BoundValue::Integer(bound));
  // The rows begin at the least values of the key columns after those: NOT NULL
  // integers only, as a NULL would come before the least value.
  if (!from.empty()) {
    // Completes the key for the seek: with integer key columns (a, b), "a >= 8" becomes {8,
    // -2147483648}. A column that cannot be filled in empties the key, and the walk then starts
    // without a seek.
    for (size_t k = from.size(); k < n && !from.empty(); ++k) {
      if (keySchema[k]->nullable) from.clear();
      else if (keySchema[k]->type == db::kTypeInteger) from.push_back(db::BoundValue::Integer(-2147483647 - 1));
      else if (keySchema[k]->type == db::kTypeSmallInt) from.push_back(db::BoundValue::Integer(-32768));
      else from.clear();
    }
    plan_.seekFrom = std::move(from);
  }
  // An upper bound on the first key column ends the walk.
  for (const TableCondition* c : all) {
    // Only the first key column rises through the whole walk, so only its bound can end it. The
    // smallest bound wins: "a <= 9 AND a < 5" stops by "<" and 5. An "=" serves as well, so "a = 3
    // AND b > 2" ends once a exceeds 3.
    if (!usable(c, 0) || (c->op != sql::kOpLt && c->op != sql::kOpLe && c->op != sql::kOpEq)) continue;
    if (plan_.stopColumn < 0 || c->operand.integer < plan_.stopBound) {
      plan_.stopColumn = keyColumns[0];
      plan_.stopOp = c->op;
      plan_.stopBound = c->operand.integer;
    }
  }
}

// Tries the new condition in place and swaps the old one back if its plan does not seek. On
// success the caller's pointer is left null and the old condition is destroyed; on failure the
// caller gets its condition back.
bool TableScan::Restart(std::unique_ptr<TableCondition>* condition, const db::TableSchema* schema) {
  std::unique_ptr<TableCondition> old = std::move(condition_);
  KeyPlan oldPlan = plan_;
  condition_ = std::move(*condition);
  plan_ = KeyPlan();
  PlanKey(schema);
  if (plan_.point.empty() && plan_.seekFrom.empty() && !plan_.never) {
    *condition = std::move(condition_);
    condition_ = std::move(old);
    plan_ = oldPlan;
    return false;
  }
  started_ = pending_ = finished_ = false;
  error_ = sql::SqlError();
  return true;
}

// True once the walk is past every row the upper bound admits.
bool TableScan::PastBound() {
  if (plan_.stopColumn < 0) return false;
  ValueView v = Value(plan_.stopColumn);
  // A NULL says nothing about the bound, so the walk goes on.
  if (v.type != db::kTypeInteger && v.type != db::kTypeSmallInt) return false;
  int64_t x;
  if (v.type == db::kTypeInteger) {
    int32_t i;
    std::memcpy(&i, v.bytes, 4);
    x = i;
  } else {
    int16_t i;
    std::memcpy(&i, v.bytes, 2);
    x = i;
  }
  // With a bound of 5, "<" ends the walk at 5, while "<=" and "=" end it at 6.
  return plan_.stopOp == sql::kOpLt ? x >= plan_.stopBound : x > plan_.stopBound;
}

TableScan::~TableScan() {
  // Deferred re-inserts must run while the cursor still exists. The result is dropped here, so a
  // caller that needs it calls Finish beforehand.
  cursor_->Finish();
  delete cursor_;
}

ValueView TableScan::Value(int32_t index) {
  // When the row came from the cache, the cursor may stand on some other row and must not be
  // asked.
  if (cached_) return index >= 0 && size_t(index) < cached_->values.size() ? cached_->values[size_t(index)] : ValueView();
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
    // Compare checks only its left value for NULL, so a NULL on the right has to be refused here.
    if (right.type == db::kTypeNull) return false;
    PrepareOperand(right, &scratch_);
    return Compare(c->op, Value(c->column), scratch_);
  }
  return Compare(c->op, Value(c->column), c->operand);
}

// Always returns false, so it can end a failing call or a normal end of rows alike. The first
// error is kept.
bool TableScan::NoteEngineError() {
  if (db_->ErrorCode() != 0 && !error_) error_ = sql::SqlError{db_->ErrorCode(), db_->ErrorMessage()};
  return false;
}

bool TableScan::NextRow() {
  cached_ = nullptr;
  if (finished_ || plan_.never) return false;
  if (!started_) {
    started_ = true;
    if (!plan_.point.empty()) {
      // Set before the seek, so that the next call ends whatever this one finds.
      finished_ = true;  // one row at most
      if (!cache_) {
        if (Seek(plan_.point) && Holds(condition_.get())) return true;
        return NoteEngineError();
      }
      std::string key;
      // Each integer adds the same number of raw bytes, so {1, 23} and {12, 3} cannot form the
      // same key.
      for (const db::BoundValue& p : plan_.point) key.append(reinterpret_cast<const char*>(&p.integer), sizeof p.integer);
      auto hit = cache_->rows.find(key);
      if (hit == cache_->rows.end()) {
        KeyRowCache::Row row;
        // An absent key is cached too, which spares later seeks for it. An engine error is not, as
        // it says nothing about the row.
        row.found = Seek(plan_.point);
        if (!row.found && db_->ErrorCode()) return NoteEngineError();
        if (row.found) {
          // Copied whole first, then pointed into: the block does not move after.
          std::vector<std::pair<size_t, ValueView>> at;
          for (int32_t i = 0; i < cursor_->ColumnCount(); ++i) {
            ValueView v = Value(i);
            at.push_back({row.data.size(), v});
            if (v.length > 0) row.data.insert(row.data.end(), v.bytes, v.bytes + v.length);
          }
          for (auto& a : at) {
            ValueView v = a.second;
            v.bytes = v.length > 0 ? row.data.data() + a.first : nullptr;
            row.values.push_back(v);
          }
        }
        // Nothing is evicted: entries already kept go on serving, and a row that would pass the
        // limit is used once from the cursor.
        if (cache_->bytes + row.data.size() + key.size() + 64 > KeyRowCache::kLimit) {
          if (row.found && Holds(condition_.get())) return true;  // too full to keep: served from the cursor
          return false;
        }
        cache_->bytes += row.data.size() + key.size() + 64;
        // Moving the row hands over its data block unchanged, so the views in values stay valid;
        // copying it would leave them pointing into the old block. Map elements also keep their
        // place on a rehash, which cached_ relies on.
        hit = cache_->rows.emplace(std::move(key), std::move(row)).first;
      }
      if (!hit->second.found) return false;
      cached_ = &hit->second;
      // The cache is keyed by primary key alone, so the remaining conjuncts must be tested on each
      // use.
      if (Holds(condition_.get())) return true;
      cached_ = nullptr;
      return false;
    }
    if (!plan_.seekFrom.empty()) {
      // A successful seek already stands on a row; pending_ makes the loop test it before stepping
      // on.
      pending_ = Seek(plan_.seekFrom);  // else the walk goes on from where it belongs
      if (!pending_ && db_->ErrorCode()) return NoteEngineError();
    }
  }
  for (;;) {
    bool on = pending_ || cursor_->NextRow();
    pending_ = false;
    // The bound comes before the condition: a row that merely fails Holds is skipped, one past the
    // bound ends the scan.
    if (!on || PastBound()) break;
    if (Holds(condition_.get())) return true;
  }
  finished_ = true;
  return NoteEngineError();
}

bool TableScan::DeleteRow() { return cursor_->DeleteRow() || NoteEngineError(); }

bool TableScan::UpdateRow(const std::vector<db::ChangeSpec>& changes) {
  return cursor_->UpdateRow(changes) || NoteEngineError();
}

bool TableScan::Finish() { return cursor_->Finish() || NoteEngineError(); }

}  // namespace query
}  // namespace vx
