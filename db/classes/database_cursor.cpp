// DatabaseCursor: its class record, moving, closing and its making from an
// engine's cursor.
#include "db/classes/database_cursor.h"

#include <cstdio>

#include "base/strings/string.h"
#include "db/classes/class_support.h"
#include "db/classes/open_objects.h"
#include "runtime/objects/class_records.h"
#include "runtime/objects/objects.h"

namespace vx {
namespace db {
namespace {

// Wraps an engine's cursor in a runtime object, steps it forward and closes it.
// VOXAdbCursorFromDBCursor builds the object, lists it among the open cursors and moves it to the
// first row. Changes to the current row collect in a list with one node per column, which a move
// or a close discards. A nil handle marks a closed cursor, and the engine is called only while the
// handle is set.
ClassRecord* gCursorClass = nullptr;

void FreePendingChanges(DatabaseCursorObject* c) {
  while (DBChange* change = c->pendingChanges) {
    // The node is unlinked before it is deleted, so the head never points at freed memory.
    c->pendingChanges = change->next;
    str::release(change->text);
    delete change;
  }
}

void DestroyCursor(RuntimeObject* object, ClassRecord*) { CloseCursor(reinterpret_cast<DatabaseCursorObject*>(object)); }

}  // namespace

ClassRecord* DatabaseCursorClass() {
  // The cached record counts only while it is still the one registered under the name; otherwise
  // the class is made again.
  if (gCursorClass && FindClassC("DatabaseCursor") == gCursorClass) return gCursorClass;
  gCursorClass = MakeDatabaseClass("DatabaseCursor", sizeof(DatabaseCursorObject), DestroyCursor, false);
  return gCursorClass;
}

void MoveCursorNext(DatabaseCursorObject* c) {
  FreePendingChanges(c);
  // A closed cursor or a missing nextRow entry stops the chain early and reads as the end.
  bool onRow = c->handle && c->definition->nextRow && c->definition->nextRow(c->handle);
  c->eof = !onRow;
  // Moves are counted, not rows: the step that reaches the end adds one too.
  ++c->rowCounter;
}

void CloseCursor(DatabaseCursorObject* c) {
  FreePendingChanges(c);
  if (c->handle) {
    RemoveOpenCursor(c);
    void* handle = c->handle;
    // Cleared before the engine's close runs, so a close arriving during that call finds nothing
    // to close twice.
    c->handle = nullptr;
    if (c->definition->close) c->definition->close(handle);
  }
  RuntimeObject* owner = c->owner;
  // Releasing the owner may destroy the Database, so the field is emptied first and the reference
  // cannot be released again.
  c->owner = nullptr;
  ReleaseObject(owner);
}

DBChange* PendingChange(DatabaseCursorObject* c, int32_t column) {
  for (DBChange* change = c->pendingChanges; change; change = change->next)
    if (change->column == column) return change;
  return nullptr;
}

void SetPendingChange(DatabaseCursorObject* c, int32_t column, RuntimeString* text) {
  if (DBChange* change = PendingChange(c, column)) {
    // The node takes over the new text's reference without a retain, so the old one must be given
    // up here.
    str::release(change->text);
    change->text = text;
    return;
  }
  c->pendingChanges = new DBChange{c->pendingChanges, column, text};
}

int32_t CursorColumnCount(DatabaseCursorObject* c) {
  return c->handle && c->definition->columnCount ? c->definition->columnCount(c->handle) : 0;
}

RuntimeString* CursorColumnName(DatabaseCursorObject* c, int32_t column) {
  if (!c->handle) return nullptr;
  if (c->definition->columnName) return c->definition->columnName(c->handle, column);
  char name[24];
  // Column 0 becomes "field1"; the longest int still fits the 24 bytes.
  int n = std::snprintf(name, sizeof name, "field%d", int(column + 1));
  return str::make(name, n);
}

}  // namespace db

void InstallDatabaseCursors() { db::DatabaseCursorClass(); }

}  // namespace vx

extern "C" RuntimeObject* VOXAdbCursorFromDBCursor(void* handle, const DBCursorDefinition* definition) {
  using namespace vx::db;
  if (!handle || !definition) return nullptr;
  RuntimeObject* object = vx::CreateInstance(DatabaseCursorClass());
  if (!object) return nullptr;
  DatabaseCursorObject* c = reinterpret_cast<DatabaseCursorObject*>(object);
  c->handle = handle;
  c->definition = definition;
  EnterOpenCursor(c);
  MoveCursorNext(c);
  // After the first move both flags agree: both set for an empty result, both clear when there is
  // a row.
  c->bof = c->eof;
  return object;
}
