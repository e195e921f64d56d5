// The open cursors: every DatabaseCursor that holds an engine handle, newest
// first, closed when the application ends.
#pragma once

namespace vx {
namespace db {

struct DatabaseCursorObject;

// The list holds no reference. Entering makes the list on first use and
// enters it in the exit cleanups, which close every cursor still on it.
void EnterOpenCursor(DatabaseCursorObject* cursor);
void RemoveOpenCursor(DatabaseCursorObject* cursor);
// The newest open cursor, and the one opened before a cursor on the list.
DatabaseCursorObject* NewestOpenCursor();
DatabaseCursorObject* OpenCursorBefore(DatabaseCursorObject* cursor);

}  // namespace db
}  // namespace vx
