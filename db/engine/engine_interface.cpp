// The built-in engine's definition tables and the routines behind them.
#include "db/engine/engine_interface.h"

#include <unordered_map>

#include "base/platform/platform.h"
#include "db/classes/database_cursor.h"
#include "db/classes/open_objects.h"
#include "db/engine/table_cursor.h"
#include "db/query/result_cursor_definition.h"
#include "db/tables/db_cursor.h"
#include "db/tables/engine_database.h"
#include "runtime/objects/objects.h"

namespace vx {
namespace db {
namespace {

// Presents the built-in database engine through the C tables of the engine interface, turning
// strings and linked lists into the engine's own types and back. Requests that open a cursor pass
// their handle to CursorObject, which notes it in a map of open handles and wraps it in a
// DatabaseCursor object. The close routines take the handle out of the map again. CloseDatabase
// uses the map to find and close the cursors of one database before deleting it, so every new way
// of handing out a cursor must go through CursorObject.
EngineDatabase* Db(void* h) { return static_cast<EngineDatabase*>(h); }
DbCursor* Cursor(void* h) { return static_cast<DbCursor*>(h); }

// Copies by length, so zero bytes inside the text are kept; a nil string gives an empty one.
std::string Text(RuntimeString* s) { return std::string(str::text(s) ? str::text(s) : "", size_t(str::length(s))); }

// The handles words 3, 4 and 9 handed out that are still open, and their
// database: closing a database closes its cursors first, so that no cursor
// is left with a handle into a database that is gone.
std::unordered_map<void*, EngineDatabase*>& HandedOut() {
  // Made on first use and never deleted, so it still exists for cursors closed while the process
  // ends. The helpers below touch it only under the global lock.
  static auto* handles = new std::unordered_map<void*, EngineDatabase*>();
  return *handles;
}

void NoteHandle(void* handle, EngineDatabase* db) {
  GlobalLockEnter();
  HandedOut()[handle] = db;
  GlobalLockLeave();
}

void ForgetHandle(void* handle) {
  GlobalLockEnter();
  HandedOut().erase(handle);
  GlobalLockLeave();
}

// True only for a handle noted for this very database; one that was forgotten or belongs to
// another database gives false.
bool HandleOf(void* handle, EngineDatabase* db) {
  GlobalLockEnter();
  auto at = HandedOut().find(handle);
  bool of = at != HandedOut().end() && at->second == db;
  GlobalLockLeave();
  return of;
}

void CloseDatabase(void* h) {
  for (DatabaseCursorObject* c = NewestOpenCursor(); c;) {
    // The next cursor is fetched first, because closing c may take it out of the list of open
    // cursors.
    DatabaseCursorObject* older = OpenCursorBefore(c);
    if (HandleOf(c->handle, Db(h))) CloseCursor(c);
    c = older;
  }
  Db(h)->Close();
  delete Db(h);
}

void CreateTable(void* h, RuntimeString* table, DBColumnDefinition* columns, const uint8_t* primaryKey, int32_t keyCount) {
  std::vector<ColumnSpec> specs;
  // The list order becomes the column order of the new table.
  for (DBColumnDefinition* c = columns; c; c = c->next)
    specs.push_back(ColumnSpec{Text(c->name), static_cast<uint8_t>(c->type), c->nullable != 0});
  Db(h)->CreateTable(Text(table).c_str(), specs, primaryKey, keyCount);
}

void AddRecord(void* h, RuntimeString* table, DBValue* values) {
  size_t count = 0;
  for (DBValue* v = values; v; v = v->next) ++count;
  std::vector<ValueSpec> specs;
  specs.reserve(count);  // one allocation a record: InsertRecord calls come by the hundred thousand
  // Only names and texts are passed on; the node's type code is not. The list stays the caller's,
  // and nothing in it is released here.
  for (DBValue* v = values; v; v = v->next) specs.push_back(ValueSpec{Text(v->column), Text(v->text)});
  Db(h)->InsertRecord(Text(table).c_str(), specs);
}

void AddColumn(void* h, RuntimeString* table, DBColumnDefinition* column) {
  if (!column) return;
  // Adds this one column; its next pointer is not followed.
  Db(h)->AddColumn(Text(table).c_str(), ColumnSpec{Text(column->name), static_cast<uint8_t>(column->type), column->nullable != 0});
}

int32_t LastErrorCode(void* h) { return Db(h)->ErrorCode(); }

RuntimeString* LastErrorMessage(void* h) {
  const std::string& m = Db(h)->ErrorMessage();
  return str::make(m.data(), static_cast<int32_t>(m.size()));
}

void CloseTableCursor(void* h) {
  // Forgotten before the close, since a new cursor could get the same address once this one is
  // deleted, and a late erase would drop the new entry.
  ForgetHandle(h);
  query::ResultCursorDefinition()->close(h);
}

// The result cursor definition, but for its close, which forgets the handle.
const DBCursorDefinition* TableCursorDefinition() {
  // Copied once, on the first call, from the result cursor definition. The copy must live as long
  // as the process because cursor objects are given its address.
  static const DBCursorDefinition definition = [] {
    DBCursorDefinition d = *query::ResultCursorDefinition();
    d.close = CloseTableCursor;
    return d;
  }();
  return &definition;
}

// A DatabaseCursor over a handle, standing on its first row; nil (the handle
// closed) when it was nil or meeting the first row failed, with the error kept.
void* CursorObject(EngineDatabase* db, void* handle, const DBCursorDefinition* definition) {
  // An error set while opening the handle stays with the database for the caller to read.
  if (!handle) return nullptr;
  NoteHandle(handle, db);
  RuntimeObject* cursor = VOXAdbCursorFromDBCursor(handle, definition);
  if (!cursor) {
    // The definition's own close also removes the note made above, so the handle does not stay in
    // the map.
    definition->close(handle);
    return nullptr;
  }
  if (db->ErrorCode() == 0) return cursor;
  int32_t code = db->ErrorCode();
  // Code and message are both copied before the release and put back after it; otherwise the
  // caller could get nil with no error to explain it.
  std::string message = db->ErrorMessage();
  ReleaseObject(cursor);  // closing may clear the error
  db->SetError(code, message);
  return nullptr;
}

void* TableSchemaWord(void* h) { return CursorObject(Db(h), Db(h)->TableSchemaCursor(), BuiltInSchemaCursorDefinition()); }

void* FieldSchemaWord(void* h, RuntimeString* table) {
  std::string name = Text(table);
  DbCursor* c = Db(h)->FieldSchemaCursor(name.c_str());
  if (!c) {
    // A nil cursor is reported as an unknown table: for "Foo" the message is "Unknown table Foo".
    Db(h)->SetError(kErrBadInput, "Unknown table " + name);
    return nullptr;
  }
  return CursorObject(Db(h), c, BuiltInSchemaCursorDefinition());
}

void* TableCursorWord(void* h, RuntimeString* table, DBColumnName* columnNames, const sql::Condition* condition) {
  std::vector<std::string> columns;
  // A nil list leaves the vector empty, which asks for every column.
  for (DBColumnName* n = columnNames; n; n = n->next) columns.push_back(Text(n->name));
  TableCursor* c = OpenTableCursor(Db(h), Text(table).c_str(), columns, condition);
  // The cast to RowCursor comes before the pointer turns into void*, because a void* may only be
  // cast back to the type it was made from. A plain TableCursor pointer could differ in address.
  return CursorObject(Db(h), static_cast<query::RowCursor*>(c), TableCursorDefinition());
}

void Commit(void* h) { Db(h)->Commit(); }
void Rollback(void* h) { Db(h)->Rollback(); }

void CloseCursor(void* h) {
  // The order matters as in CloseTableCursor: the address may be reused as soon as the cursor is
  // deleted.
  ForgetHandle(h);
  Cursor(h)->Finish();
  delete Cursor(h);
}

int32_t ColumnCount(void* h) { return Cursor(h)->ColumnCount(); }

RuntimeString* ColumnName(void* h, int32_t i) {
  // Indexes run from 0 here: a cursor with three columns accepts 0 to 2, and others give nil.
  if (i < 0 || i >= Cursor(h)->ColumnCount()) return nullptr;
  const std::string& n = Cursor(h)->Column(i).name;
  return str::make(n.data(), static_cast<int32_t>(n.size()));
}

void ColumnValue(void* h, int32_t i, const void** bytes, uint8_t* type, int32_t* length) {
  // A local pointer of the type the cursor expects; the address of a const void* cannot be passed
  // in its place.
  const uint8_t* p;
  Cursor(h)->ColumnValue(i, &p, type, length);
  *bytes = p;
}

void ReleaseValue(void* h) { Cursor(h)->ReleaseValue(); }
bool NextRow(void* h) { return Cursor(h)->NextRow(); }
void DeleteRow(void* h) { Cursor(h)->DeleteRow(); }

bool UpdateInformation(void* h, int32_t index, const char** tableAndColumn, int32_t* tableAndColumnLength,
                       const char** condition, int32_t* conditionLength) {
  std::string* target;
  std::string* where;
  // On false the four outputs are left untouched. On true they point into strings that are not
  // copied, so they hold only as long as those strings stay unchanged.
  if (!Cursor(h)->UpdateInformation(index, &target, &where)) return false;
  *tableAndColumn = target->c_str();
  *tableAndColumnLength = static_cast<int32_t>(target->size());
  *condition = where->c_str();
  *conditionLength = static_cast<int32_t>(where->size());
  return true;
}

void UpdateRow(void* h, DBChange* changes) {
  std::vector<ChangeSpec> specs;
  // Each change names its column by index, and the list order is kept.
  for (DBChange* c = changes; c; c = c->next) specs.push_back(ChangeSpec{c->column, Text(c->text)});
  Cursor(h)->UpdateRow(specs);
}

// Position decides which entry is which. Words 5, 6, 10, 12 and 17 are null, so this table offers
// no SQL select or execute, no updateRows and no property; callers must test for null before
// calling.
const DBEngineDefinition kEngine = {
    4, 0, CloseDatabase, TableSchemaWord, FieldSchemaWord, nullptr, nullptr, CreateTable, AddRecord, TableCursorWord,
    nullptr, AddColumn, nullptr, LastErrorCode, LastErrorMessage, Commit, Rollback, nullptr,
};

const DBCursorDefinition kTableCursor = {
    4, 0, CloseCursor, ColumnCount, ColumnName, nullptr, ColumnValue, ReleaseValue, NextRow, DeleteRow,
    nullptr, UpdateInformation, UpdateRow, nullptr,
};

// Words 9 to 13 are null, which makes schema cursors read-only; otherwise the routines are those
// of kTableCursor.
const DBCursorDefinition kSchemaCursor = {
    4, 0, CloseCursor, ColumnCount, ColumnName, nullptr, ColumnValue, ReleaseValue, NextRow, nullptr,
    nullptr, nullptr, nullptr, nullptr,
};

}  // namespace

const DBEngineDefinition* BuiltInEngineDefinition() { return &kEngine; }

RuntimeObject* BuiltInResultCursor(EngineDatabase* db, void* result) {
  // The result must be a handle the result cursor definition understands, as it is closed and read
  // through that table.
  return static_cast<RuntimeObject*>(CursorObject(db, result, TableCursorDefinition()));
}
// This table expects DbCursor handles. TableCursorWord pairs its RowCursor handles with
// TableCursorDefinition instead, and the two must not be mixed.
const DBCursorDefinition* BuiltInTableCursorDefinition() { return &kTableCursor; }
const DBCursorDefinition* BuiltInSchemaCursorDefinition() { return &kSchemaCursor; }

}  // namespace db
}  // namespace vx
