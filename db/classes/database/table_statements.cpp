// The dialect's statements through an engine's table-level entries.
#include "db/classes/database/table_statements.h"

#include <deque>
#include <vector>

#include "base/strings/string.h"
#include "db/classes/database/database_object.h"
#include "db/classes/database_cursor.h"
#include "db/sql/sql_parser.h"
#include "runtime/objects/objects.h"

namespace vx {
namespace db {
namespace {

// Carries out parsed SQL on an engine that offers only table-level functions.
// RunThroughTableEntries parses the text and either builds linked lists for one engine call or
// hands the statement to ChangeRows or Select, which both get their rows from TableCursor. List
// nodes sit in vectors sized beforehand and their strings in a Texts, so the pointers between them
// hold during the calls. A missing entry becomes the Database's own error, except for commit and
// rollback, which are then skipped.
void Fail(DatabaseObject* d, int32_t code, const std::string& message) {
  SetDatabaseError(d, code, message.data(), int32_t(message.size()));
}

// Strings for the engine's lists, kept until the statement is done.
class Texts {
 public:
  RuntimeString* operator()(const std::string& t) {
    // The held Ref keeps the string alive; the caller gets a borrowed pointer, good only as long
    // as this object lives.
    held_.emplace_back(str::make(t.data(), int32_t(t.size())));
    return held_.back().get();
  }

 private:
  std::deque<str::Ref> held_;  // Refs do not move
};

// A table cursor over the rows the condition selects, with the columns named
// (all for none); nil without the entry or when the engine gives none.
DatabaseCursorObject* TableCursor(DatabaseObject* d, Texts& texts, const std::string& table,
                                  const std::vector<std::string>& columns, const sql::Condition* where) {
  if (!d->definition->tableCursor) {
    Fail(d, kErrStatementFailed, "This database's engine has no table cursors");
    return nullptr;
  }
  // The nodes point at each other inside the vector, so it gets its full size first; growing it
  // later would move them. The list itself ends with this function, while the strings belong to
  // the caller's Texts.
  std::vector<DBColumnName> names(columns.size());
  for (size_t i = 0; i < columns.size(); ++i)
    names[i] = DBColumnName{i + 1 < names.size() ? &names[i + 1] : nullptr, texts(columns[i])};
  void* c = d->definition->tableCursor(d->handle, texts(table), names.empty() ? nullptr : names.data(), where);
  return static_cast<DatabaseCursorObject*>(c);
}

void ChangeRows(DatabaseObject* d, const sql::Statement& s) {
  Texts texts;
  std::vector<std::string> columns;
  // Columns are named in assignment order so that the cursor's column i is the one change i sets:
  // for "set a = 1, b = 2" the cursor has a, b and the changes are numbered 0, 1. A DELETE names
  // none.
  for (const sql::Assignment& a : s.values) columns.push_back(a.column);
  const bool update = s.kind == sql::StatementKind::kUpdate;
  DatabaseCursorObject* c = TableCursor(d, texts, s.table, update ? columns : std::vector<std::string>(), s.where.get());
  if (!c) return;
  std::vector<DBChange> changes(s.values.size());
  for (size_t i = 0; i < changes.size(); ++i)
    changes[i] = DBChange{i + 1 < changes.size() ? &changes[i + 1] : nullptr, int32_t(i), texts(s.values[i].value)};
  // These come from the cursor's definition, not the Database's, so support for changing rows is
  // known only once a cursor is open.
  void (*updateRow)(void*, DBChange*) = c->definition->updateRow;
  void (*deleteRow)(void*) = c->definition->deleteRow;
  // Checked before the loop, so a missing entry fails the statement with no row touched.
  if (update ? !updateRow : !deleteRow) {
    Fail(d, kErrStatementFailed, update ? "This engine's cursors cannot update rows" : "This engine's cursors cannot delete rows");
  } else {
    // The current row is handled before the move, because a cursor from VOXAdbCursorFromDBCursor
    // already stands on its first row. An empty result has eof set and skips the body.
    for (; c->handle && !c->eof; MoveCursorNext(c)) {
      if (update) {
        // The same change list serves every row, so all selected rows receive the same values.
        updateRow(c->handle, changes.data());
      } else {
        deleteRow(c->handle);
      }
    }
  }
  // Also reached after a failure above; dropping the last reference closes the engine's cursor.
  ReleaseObject(&c->header);
}

RuntimeObject* Select(DatabaseObject* d, const sql::Query& q) {
  // Refused before a cursor is opened, since a table cursor could not honour the order, grouping
  // or second table and would give wrong rows.
  if (q.tables.size() != 1 || !q.order.empty() || q.groupItem >= 0 || q.HasAggregates()) {
    Fail(d, kErrStatementFailed, "This database's engine can select from one table only, unsorted and ungrouped");
    return nullptr;
  }
  // "select *" adds no name, and the empty list asks TableCursor for all columns.
  std::vector<std::string> columns;
  for (const sql::ResultItem& i : q.items)
    if (i.ref.column != "*") columns.push_back(i.ref.column);
  Texts texts;
  return reinterpret_cast<RuntimeObject*>(TableCursor(d, texts, q.tables[0].name, columns, q.where.get()));
}

}  // namespace

void RunThroughTableEntries(DatabaseObject* d, const std::string& text, RuntimeObject** rows) {
  sql::Statement s;
  sql::SqlError e = sql::Parse(text, &s);
  // A text that does not parse never reaches the engine.
  if (e) {
    Fail(d, e.code, e.message);
    return;
  }
  const DBEngineDefinition* engine = d->definition;
  Texts texts;
  switch (s.kind) {
    case sql::StatementKind::kIgnored: return;
    case sql::StatementKind::kCommit:
      if (engine->commit) engine->commit(d->handle);
      return;
    case sql::StatementKind::kRollback:
      if (engine->rollback) engine->rollback(d->handle);
      return;
    case sql::StatementKind::kCreateTable:
    case sql::StatementKind::kAddColumn: {
      // Both statements use the same node list, which is built before the engine's entry for
      // either is checked.
      std::vector<DBColumnDefinition> columns(s.columns.size());
      for (size_t i = 0; i < columns.size(); ++i)
        columns[i] = DBColumnDefinition{i + 1 < columns.size() ? &columns[i + 1] : nullptr, texts(s.columns[i].name),
                                        s.columns[i].type, s.columns[i].nullable ? 1 : 0};
      if (s.kind == sql::StatementKind::kCreateTable && engine->createTable) {
        engine->createTable(d->handle, texts(s.table), columns.data(), s.primaryKey.data(),
                            int32_t(s.primaryKey.size()));
      } else if (s.kind == sql::StatementKind::kAddColumn && engine->addColumn) {
        engine->addColumn(d->handle, texts(s.table), columns.data());
      } else {
        Fail(d, kErrStatementFailed, "This database's engine cannot change its tables");
      }
      return;
    }
    case sql::StatementKind::kInsert: {
      if (!engine->addRecord) {
        Fail(d, kErrStatementFailed, "This database's engine cannot add records");
        return;
      }
      // Every value goes over as text with type 5, however it was written in the statement.
      std::vector<DBValue> values(s.values.size());
      for (size_t i = 0; i < values.size(); ++i)
        values[i] = DBValue{i + 1 < values.size() ? &values[i + 1] : nullptr, texts(s.values[i].column),
                            texts(s.values[i].value), 5};
      engine->addRecord(d->handle, texts(s.table), values.empty() ? nullptr : values.data());
      return;
    }
    case sql::StatementKind::kUpdate:
    case sql::StatementKind::kDelete: ChangeRows(d, s); return;
    case sql::StatementKind::kSelect: {
      RuntimeObject* cursor = Select(d, s.query);
      if (rows) {
        *rows = cursor;
      } else {
        // A SELECT still opens its cursor when no rows are wanted, so the reference has to be
        // dropped here.
        ReleaseObject(cursor);
      }
      return;
    }
  }
}

}  // namespace db
}  // namespace vx
