// The open-object registry: every Database that holds an engine handle and
// every DatabaseCursor that holds a cursor handle, each list newest first.
// When the application ends it closes every cursor still open, then every
// database.
#pragma once

namespace vx {
namespace db {

struct DatabaseCursorObject;
struct DatabaseObject;

// The lists hold no reference. Entering makes the registry on first use and
// enters it in the exit cleanups.
void EnterOpenCursor(DatabaseCursorObject* cursor);
void RemoveOpenCursor(DatabaseCursorObject* cursor);
void EnterOpenDatabase(DatabaseObject* database);
void RemoveOpenDatabase(DatabaseObject* database);
// The newest open cursor, and the one opened before a cursor on the list.
DatabaseCursorObject* NewestOpenCursor();
DatabaseCursorObject* OpenCursorBefore(DatabaseCursorObject* cursor);

}  // namespace db
}  // namespace vx
