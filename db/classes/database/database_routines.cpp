// The Database members of the entry-point table: statements, records, the
// schema cursors, transactions, properties, closing and the error.
#include <memory>
#include <string>
#include <vector>

#include "base/strings/string.h"
#include "db/classes/class_support.h"
#include "db/classes/database/database_object.h"
#include "db/classes/database/database_routines.h"
#include "db/classes/database/sql_fallbacks.h"
#include "db/classes/database/table_statements.h"
#include "db/classes/database_cursor.h"
#include "db/query/executor.h"
#include "runtime/objects/objects.h"

namespace vx {
namespace db {
namespace {

// Carries out statements, record inserts, schema queries, transactions and error reads on a
// Database. Routines that need the engine connect first and then go through the definition's
// optional entries, while ending a transaction, closing and reading the error never connect. SQL
// text meets in Run, which picks one of three ways: the built-in engine, an engine that takes SQL
// text, or the table-level entries. Errors have two sources, the Database's own code and the
// engine's, and the own one wins while it is set.
bool BuiltIn(const DatabaseObject* d) { return d->definition == BuiltInEngineDefinition(); }

void SetError(DatabaseObject* d, int32_t code, const std::string& message) {
  SetDatabaseError(d, code, message.data(), int32_t(message.size()));
}

// The cursor that answers a select becomes the Database's.
void Own(DatabaseObject* d, RuntimeObject* cursor) {
  // The class check must come before the cast: writing an owner into some other kind of object
  // would overwrite its memory.
  if (!cursor || !ObjectIsa(cursor, DatabaseCursorClass())) return;
  DatabaseCursorObject* c = reinterpret_cast<DatabaseCursorObject*>(cursor);
  // A cursor that already has an owner keeps it, since overwriting the field would lose the
  // reference held there.
  if (c->owner) return;
  // This reference keeps the Database alive while the cursor is open; CloseCursor gives it back.
  RetainObject(&d->header);
  c->owner = &d->header;
}

// Runs one statement; a SELECT's rows in *rows when asked for. Errors are the
// Database's own.
void Run(DatabaseObject* d, const std::string& text, RuntimeObject** rows) {
  // The own error hides the engine's, so one left from an earlier statement would mask how this
  // one ends.
  SetDatabaseError(d, 0, nullptr, 0);
  if (BuiltIn(d)) {
    EngineDatabase* db = static_cast<EngineDatabase*>(d->handle);
    std::unique_ptr<query::RowCursor> result;
    sql::SqlError e = query::RunStatement(db, text, &result);
    if (e) {
      SetError(d, e.code, e.message);
      return;
    }
    // A SELECT run without rows still executes; its result is freed here by the unique_ptr.
    if (!rows || !result) return;
    *rows = BuiltInResultCursor(db, static_cast<query::RowCursor*>(result.release()));
    // release() has already given up the row cursor, so this function no longer owns it, whether
    // or not an object came back.
    if (!*rows && db->ErrorCode()) SetError(d, db->ErrorCode(), db->ErrorMessage());
    return;
  }
  // An engine that takes SQL text gets it unparsed; another gets the
  // statement through its table-level entries.
  str::Ref statement(str::make(text.data(), int32_t(text.size())));
  // The choice depends on the kind of call: an engine with executeSQL but no selectSQL gets
  // executed text whole, while its selects are parsed and go through the table entries.
  if (rows && d->definition->selectSQL) {
    *rows = static_cast<RuntimeObject*>(d->definition->selectSQL(d->handle, statement.get()));
  } else if (!rows && d->definition->executeSQL) {
    // Nothing is returned here; with the own error cleared above, a failure shows through the
    // engine's error code.
    d->definition->executeSQL(d->handle, statement.get());
  } else {
    RunThroughTableEntries(d, text, rows);
  }
}

// Commit or Rollback: never connects; the engine's entry, else its SQL text.
void EndTransaction(RuntimeObject* database, bool commit) {
  DatabaseObject* d = database ? AsDatabase(database) : nullptr;
  if (!d || !d->definition || !d->handle) return;
  // With neither the entry nor executeSQL, the call does nothing and records no error.
  if (void (*entry)(void*) = commit ? d->definition->commit : d->definition->rollback) {
    entry(d->handle);
  } else if (d->definition->executeSQL) {
    str::Ref text(str::makeC(commit ? "commit" : "rollback"));
    d->definition->executeSQL(d->handle, text.get());
  }
}

}  // namespace

void ExecuteStatement(DatabaseObject* d, const std::string& text) {
  // When the connection fails nothing runs, and the error Connect recorded stays readable.
  if (Connect(d)) Run(d, text, nullptr);
}

}  // namespace db
}  // namespace vx

using namespace vx;
using namespace vx::db;

extern "C" {

void databaseSQLExecute(RuntimeObject* database, RuntimeString* statement) {
  if (database) ExecuteStatement(AsDatabase(database), TextOf(statement));
}

RuntimeObject* databaseSQLSelect(RuntimeObject* database, RuntimeString* statement) {
  // Run reads the definition at once, and that is nil until the Database is connected.
  if (!database || !Connect(AsDatabase(database))) return nullptr;
  DatabaseObject* d = AsDatabase(database);
  RuntimeObject* rows = nullptr;
  Run(d, TextOf(statement), &rows);
  Own(d, rows);
  return rows;
}

void databaseInsertRecord(RuntimeObject* database, RuntimeString* table, RuntimeObject* record) {
  if (!database || !record || !Connect(AsDatabase(database))) return;
  DatabaseObject* d = AsDatabase(database);
  DBValue* values = RecordValues(record);
  // The entry receives the record's own value nodes with their types; without it the record is
  // turned into INSERT text and takes the ordinary statement path.
  if (d->definition->addRecord) {
    SetDatabaseError(d, 0, nullptr, 0);
    d->definition->addRecord(d->handle, table, values);
    return;
  }
  std::string statement;
  // A refused name stops the insert before the engine sees any of it.
  if (!InsertStatement(TextOf(table), values, &statement)) {
    SetError(d, sql::kErrInvalid, "Invalid table or column name");
    return;
  }
  Run(d, statement, nullptr);
}

RuntimeObject* databaseTableSchema(RuntimeObject* database) {
  if (!database || !Connect(AsDatabase(database))) return nullptr;
  DatabaseObject* d = AsDatabase(database);
  // A missing schema entry gives nil and leaves the error as it was.
  if (!d->definition->tableSchema) return nullptr;
  return static_cast<RuntimeObject*>(d->definition->tableSchema(d->handle));
}

RuntimeObject* databaseFieldSchema(RuntimeObject* database, RuntimeString* table) {
  if (!database || !Connect(AsDatabase(database))) return nullptr;
  DatabaseObject* d = AsDatabase(database);
  if (!d->definition->fieldSchema) return nullptr;
  return static_cast<RuntimeObject*>(d->definition->fieldSchema(d->handle, table));
}

void databaseCommit(RuntimeObject* database) { EndTransaction(database, true); }

void databaseRollback(RuntimeObject* database) { EndTransaction(database, false); }

RuntimeString* getDatabaseProperty(RuntimeObject* database, RuntimeString* name) {
  if (!database || !Connect(AsDatabase(database))) return nullptr;
  DatabaseObject* d = AsDatabase(database);
  return d->definition->property ? d->definition->property(d->handle, name) : nullptr;
}

void databaseClose(RuntimeObject* database) {
  if (database) CloseDatabase(AsDatabase(database));
}

uint32_t databaseErrorGetter(RuntimeObject* database, int32_t) {
  return database && DatabaseErrorCode(AsDatabase(database)) != 0 ? 1 : 0;
}

int32_t databaseErrorCodeGetter(RuntimeObject* database, int32_t) {
  return database ? DatabaseErrorCode(AsDatabase(database)) : 0;
}

RuntimeString* databaseErrorStringGetter(RuntimeObject* database, int32_t) {
  if (!database) return nullptr;
  DatabaseObject* d = AsDatabase(database);
  if (d->errorCode != 0) {
    // The caller receives one reference, so the Database must keep its own besides it.
    str::retain(d->errorMessage);
    return d->errorMessage;
  }
  if (!d->handle || !d->definition || !d->definition->lastErrorMessage) return nullptr;
  // The engine's string is passed on as received, without the retain the own message needs.
  return d->definition->lastErrorMessage(d->handle);
}

}  // extern "C"
