// Statements of the dialect run on the built-in engine.
#include "db/query/executor.h"

#include "db/query/group_cursor.h"
#include "db/query/join_cursor.h"
#include "db/query/sort_cursor.h"
#include "db/query/table_scan.h"
#include "db/sql/name_resolution.h"
#include "db/sql/sql_parser.h"
#include "db/sql/sql_tokenizer.h"

namespace vx {
namespace query {
namespace {

// Runs parsed statements against the engine. Commands become engine calls whose outcome is read
// back from the engine's error code, while UPDATE and DELETE walk a table scan and change each
// selected row. A SELECT is resolved and then stacked from cursors: a join at the bottom, then
// either a hash grouping, or a sort and a run grouping as needed. The result object on top owns
// that stack together with the query description it reads, and gives a reason when a row cannot be
// changed.
sql::SqlError EngineError(db::EngineDatabase* db) {
  if (db->ErrorCode() == 0) return sql::SqlError();
  return sql::SqlError{db->ErrorCode(), db->ErrorMessage()};
}

// UPDATE and DELETE: every row of the table that its condition selects.
sql::SqlError ChangeRows(db::EngineDatabase* db, const sql::Statement& s) {
  db::DbCursor* cursor = db->OpenTable(s.table.c_str());
  if (!cursor) return sql::SqlError{sql::kErrNoTable, "Invalid table " + s.table};
  std::unique_ptr<TableCondition> condition;
  sql::SqlError e = ConditionForTable(s.where.get(), *cursor, &condition);
  if (e) {
    delete cursor;
    return e;
  }
  std::vector<db::ChangeSpec> changes;
  // The assigned columns are all resolved before the scan starts, so an unknown name fails while
  // no row has been changed yet.
  for (const sql::Assignment& a : s.values) {
    int32_t found = -1;
    for (int32_t i = 0; i < cursor->ColumnCount(); ++i)
      if (sql::IsWord(cursor->Column(i).name, a.column.c_str())) found = i;
    if (found < 0) {
      delete cursor;
      return sql::SqlError{sql::kErrMismatch, "Mismatched update fields"};
    }
    changes.push_back(db::ChangeSpec{found, a.value});
  }
  // The scan takes the cursor over from here, which is why the returns below no longer delete it.
  TableScan scan(db, cursor, std::move(condition), db->FindTable(s.table.c_str()));
  const bool update = s.kind == sql::StatementKind::kUpdate;
  while (scan.NextRow()) {
    bool ok = update ? scan.UpdateRow(changes) : scan.DeleteRow();
    // A refused change may come without a scan error; the internal error then keeps the statement
    // from looking successful.
    if (!ok) return scan.Error() ? scan.Error() : sql::SqlError{sql::kErrInternal, "Internal validation error"};
  }
  if (scan.Error()) return scan.Error();
  // Reached only after a full pass over the rows. It can fail as well, so the scan's error is read
  // once more afterwards.
  scan.Finish();
  return scan.Error();
}

// True when one table's rows already come in the order of the terms: they
// name its primary-key columns, all ascending, in key order (so no two rows
// tie), and the key columns are integers (key order is numeric order).
bool InKeyOrder(db::EngineDatabase* db, const sql::Query& q, const std::vector<sql::OrderTerm>& terms,
                const std::vector<std::vector<std::string>>& tableColumns) {
  if (q.tables.size() != 1) return false;
  const db::TableSchema* t = db->FindTable(q.tables[0].name.c_str());
  // The terms must cover the whole key. With a key of two columns (A, B), ORDER BY A alone is
  // turned down here, and ORDER BY B, A fails below at k = 0 because the ids differ. A query
  // without terms also gets false.
  if (!t || t->primaryKey.empty() || terms.size() != t->primaryKey.size()) return false;
  for (size_t k = 0; k < terms.size(); ++k) {
    const sql::ResultItem& item = q.items[size_t(terms[k].column)];
    if (terms[k].descending || item.function != sql::kPlain || item.ref.boundTable != 0) return false;
    // A bound column is an index into the resolved name list, not into the schema, so the name
    // links the two before ids are compared with the key.
    const std::string& name = tableColumns[0][size_t(item.ref.boundColumn)];
    const db::ColumnSchema* column = nullptr;
    for (const db::ColumnSchema& c : t->columns)
      if (c.name == name) column = &c;
    if (!column || column->id != t->primaryKey[k] ||
        (column->type != db::kTypeInteger && column->type != db::kTypeSmallInt))
      return false;
  }
  return true;
}

// The type of a bound item's column.
uint8_t ItemType(db::EngineDatabase* db, const sql::Query& q, const sql::ResultItem& item,
                 const std::vector<std::vector<std::string>>& tableColumns) {
  // An item bound to no table has no column to look up. Its NULL type fails the integer tests of
  // GroupsByHash.
  if (item.ref.boundTable < 0) return db::kTypeNull;
  const db::TableSchema* t = db->FindTable(q.tables[size_t(item.ref.boundTable)].name.c_str());
  const std::string& name = tableColumns[size_t(item.ref.boundTable)][size_t(item.ref.boundColumn)];
  if (t)
    for (const db::ColumnSchema& c : t->columns)
      if (c.name == name) return c.type;
  return db::kTypeNull;
}

// True when a GROUP BY's result does not depend on the order of the rows in
// a group, so the groups may be found by hashing (HashGroupCursor).
bool GroupsByHash(db::EngineDatabase* db, const sql::Query& q,
                  const std::vector<std::vector<std::string>>& tableColumns) {
  if (q.groupItem < 0) return false;
  auto integer = [](uint8_t type) { return type == db::kTypeInteger || type == db::kTypeSmallInt; };
  const sql::ResultItem& group = q.items[size_t(q.groupItem)];
  if (!integer(ItemType(db, q, group, tableColumns))) return false;
  for (const sql::ResultItem& item : q.items) {
    switch (item.function) {
      case sql::kPlain:
        // A plain column other than the group column would show the value of the group's first
        // row, and which row comes first depends on the order.
        if (item.ref.boundTable != group.ref.boundTable || item.ref.boundColumn != group.ref.boundColumn) return false;
        break;
      // Counting never looks at a value, so the column's type does not matter.
      case sql::kCount: break;
      case sql::kMin:
      case sql::kMax:
      case sql::kSum:
        if (!integer(ItemType(db, q, item, tableColumns))) return false;
        break;
      // Functions not listed, such as AVG, take the path that sorts first and then groups runs.
      default: return false;
    }
  }
  return true;
}

}  // namespace

bool QueryResult::Refused(const char* change, const char* outcome) {
  // This relies on the callers clearing the engine's error before they try the change; a code
  // found here then belongs to this attempt.
  if (db_->ErrorCode() != 0) return false;  // the engine said why
  std::string kind = top_->NotOneTable();
  // An empty kind means the rows do belong to one table, so the missing row is blamed. For a
  // grouped result the text becomes "The rows of a grouped result cannot be deleted: nothing was
  // deleted", with the "d" completing either verb.
  std::string what = kind.empty() ? std::string("The cursor has no current row to ") + change
                                  : "The rows of " + kind + " cannot be " + change + "d";
  db_->SetError(db::kErrNotChangeable, what + ": " + outcome);
  return false;
}

bool QueryResult::DeleteRow() {
  // An error left from an earlier call would otherwise pass for the reason of this refusal, and
  // Refused would not set its own.
  db_->ClearError();
  return top_->DeleteRow() || Refused("delete", "nothing was deleted");
}

bool QueryResult::UpdateRow(const std::vector<db::ChangeSpec>& changes) {
  db_->ClearError();
  return top_->UpdateRow(changes) || Refused("update", "the change was not written");
}

std::unique_ptr<RowCursor> RunSelect(db::EngineDatabase* db, sql::Query parsed, sql::SqlError* error) {
  *error = sql::SqlError();
  // The join cursor keeps a raw pointer to the query. On the heap its address survives the move
  // into QueryResult, and being declared before the cursors it is destroyed after them on an early
  // return.
  auto query = std::make_unique<sql::Query>(std::move(parsed));
  // Joins nest one level per table: 32 tables pass, 33 are refused.
  if (query->tables.size() > size_t(kMaxJoinTables)) {
    *error = sql::SqlError{sql::kErrInvalid, "Too many tables"};
    return nullptr;
  }
  std::vector<std::vector<std::string>> tableColumns;
  // The columns in the schema's order (collated names), as "*" gives them.
  auto lister = [db](const std::string& table, std::vector<std::string>* names) {
    const db::TableSchema* t = db->FindTable(table.c_str());
    // A table marked gone is reported to name resolution as not found, though its schema can still
    // be looked up.
    if (!t || t->gone) return false;
    for (const db::ColumnSchema& c : t->columns) names->push_back(c.name);
    return true;
  };
  *error = sql::ResolveNames(query.get(), lister, &tableColumns);
  if (*error) return nullptr;
  std::vector<sql::OrderTerm> terms = query->order;
  const bool grouped = query->HasAggregates() || query->groupItem >= 0;
  // GroupCursor only merges neighbouring rows with equal values, so the group column, ascending,
  // replaces the query's own order terms.
  if (grouped && query->groupItem >= 0) terms = {sql::OrderTerm{query->groupItem, false, 0}};
  // This test and the next read tableColumns, so they must come before the join cursor takes it
  // over.
  const bool sorted = !grouped && InKeyOrder(db, *query, terms, tableColumns);
  const bool hashed = GroupsByHash(db, *query, tableColumns);
  std::unique_ptr<RowCursor> top(new JoinCursor(db, query.get(), std::move(tableColumns)));
  if (hashed) {
    std::vector<int32_t> functions;
    for (const sql::ResultItem& i : query->items) functions.push_back(i.function);
    auto group = std::make_unique<HashGroupCursor>(std::move(top), functions, query->groupItem);
    // Reads the whole source now, so a read failure shows up as an error of the SELECT itself, not
    // later from NextRow. No sort is needed, as the groups come out ordered by value.
    if (!group->Prepare()) {
      *error = group->Error();
      return nullptr;
    }
    return std::unique_ptr<RowCursor>(new QueryResult(db, std::move(query), std::move(group)));
  }
  // When the rows already come in key order, the join cursor stays on top, and the rows of the
  // single table can still be updated or deleted.
  if (!terms.empty() && !sorted) {
    auto sort = std::make_unique<SortCursor>(std::move(top), terms);
    if (!sort->Prepare()) {
      *error = sort->Error();
      return nullptr;
    }
    top = std::move(sort);
  }
  // The grouping goes above the sort, because it needs equal values to arrive side by side.
  if (grouped) {
    std::vector<int32_t> functions;
    for (const sql::ResultItem& i : query->items) functions.push_back(i.function);
    top.reset(new GroupCursor(std::move(top), functions, terms.empty() ? -1 : terms[0].column));
  }
  return std::unique_ptr<RowCursor>(new QueryResult(db, std::move(query), std::move(top)));
}

sql::SqlError RunStatement(db::EngineDatabase* db, const std::string& text, std::unique_ptr<RowCursor>* rows) {
  // Cleared first, so that a parse error or a statement other than SELECT leaves no earlier cursor
  // behind.
  rows->reset();
  sql::Statement s;
  sql::SqlError e = sql::Parse(text, &s);
  if (e) return e;
  switch (s.kind) {
    // The parse succeeded, so e holds no error and an ignored statement counts as success.
    case sql::StatementKind::kIgnored: return e;
    case sql::StatementKind::kCommit: db->Commit(); return EngineError(db);
    case sql::StatementKind::kRollback: db->Rollback(); return EngineError(db);
    case sql::StatementKind::kCreateTable: {
      std::vector<db::ColumnSpec> columns;
      for (const sql::ColumnDef& c : s.columns)
        columns.push_back(db::ColumnSpec{c.name, static_cast<uint8_t>(c.type), c.nullable});
      db->CreateTable(s.table.c_str(), columns, s.primaryKey.data(), static_cast<int32_t>(s.primaryKey.size()));
      return EngineError(db);
    }
    case sql::StatementKind::kAddColumn: {
      // Takes the first column definition only, and relies on the parser having supplied one.
      const sql::ColumnDef& c = s.columns[0];
      db->AddColumn(s.table.c_str(), db::ColumnSpec{c.name, static_cast<uint8_t>(c.type), c.nullable});
      return EngineError(db);
    }
    case sql::StatementKind::kInsert: {
      std::vector<db::ValueSpec> values;
      for (const sql::Assignment& a : s.values) values.push_back(db::ValueSpec{a.column, a.value});
      db->InsertRecord(s.table.c_str(), values);
      return EngineError(db);
    }
    case sql::StatementKind::kUpdate:
    case sql::StatementKind::kDelete: return ChangeRows(db, s);
    // RunSelect resets e before it starts and fills it on failure, in which case *rows stays null.
    // The query is moved out of s, whose other parts are not used after this.
    case sql::StatementKind::kSelect: *rows = RunSelect(db, std::move(s.query), &e); return e;
  }
  return e;
}

}  // namespace query
}  // namespace vx
