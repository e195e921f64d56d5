// DatabaseCursor: the runtime object that wraps an engine's cursor handle and
// its cursor definition, read forward one row at a time.
#pragma once
#include <cstddef>
#include <cstdint>

#include "db/engine/engine_interface.h"
#include "runtime/entry/routine_prototypes.h"
#include "runtime/objects/object_layout.h"

namespace vx {
namespace db {

// The instance compiled code and plug-ins see: 48 bytes, header included.
struct DatabaseCursorObject {
  RuntimeObject header;
  void* handle;                           // the engine's cursor; nil after Close
  int32_t rowCounter;                     // one more at each MoveNext
  RuntimeObject* owner;                   // the Database of SQLSelect (one reference), or nil
  const DBCursorDefinition* definition;
  uint8_t eof;
  uint8_t bof;
  uint8_t editMode;
  uint8_t pad;
  DBChange* pendingChanges;               // first change of a column at the head; nodes made with new
};
static_assert(sizeof(DatabaseCursorObject) == 48, "DatabaseCursor instance size");
static_assert(offsetof(DatabaseCursorObject, handle) == 24, "DatabaseCursor: handle");
static_assert(offsetof(DatabaseCursorObject, rowCounter) == 28, "DatabaseCursor: row counter");
static_assert(offsetof(DatabaseCursorObject, owner) == 32, "DatabaseCursor: owner");
static_assert(offsetof(DatabaseCursorObject, definition) == 36, "DatabaseCursor: definition");
static_assert(offsetof(DatabaseCursorObject, eof) == 40, "DatabaseCursor: EOF");
static_assert(offsetof(DatabaseCursorObject, bof) == 41, "DatabaseCursor: BOF");
static_assert(offsetof(DatabaseCursorObject, editMode) == 42, "DatabaseCursor: edit mode");
static_assert(offsetof(DatabaseCursorObject, pendingChanges) == 44, "DatabaseCursor: pending changes");

// The class record "DatabaseCursor" (registered on first use; its destructor
// closes the cursor).
ClassRecord* DatabaseCursorClass();

// Discards the pending changes, asks the engine for the next row (EOF when it
// has none or no such entry) and counts the move.
void MoveCursorNext(DatabaseCursorObject* cursor);
// Frees the pending changes; when a handle is held, takes the cursor off the
// open cursors, closes the handle through the engine and drops it; releases
// the owner. A closed cursor may be closed again.
void CloseCursor(DatabaseCursorObject* cursor);
// The pending change of a column, or nil.
DBChange* PendingChange(DatabaseCursorObject* cursor, int32_t column);
// Makes text (one reference taken) the column's pending change: a new node at
// the head, or the text of the column's node replaced.
void SetPendingChange(DatabaseCursorObject* cursor, int32_t column, RuntimeString* text);
// The column's name (one reference): the engine's, or "field" and the column
// number counted from 1 when the engine gives none; nil once closed.
RuntimeString* CursorColumnName(DatabaseCursorObject* cursor, int32_t column);
int32_t CursorColumnCount(DatabaseCursorObject* cursor);

}  // namespace db

// The layer: registers "DatabaseCursor" among the built-in classes.
void InstallDatabaseCursors();

}  // namespace vx

