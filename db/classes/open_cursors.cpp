// The open cursors list and its closing at exit.
#include "db/classes/open_cursors.h"

#include "base/memory/memory.h"
#include "base/platform/platform.h"
#include "db/classes/database_cursor.h"
#include "runtime/loop/event_loop.h"

namespace vx {
namespace db {
namespace {

struct OpenCursorNode {
  OpenCursorNode* next;
  DatabaseCursorObject* cursor;
};

struct OpenCursors {
  OpenCursorNode* head;
};

OpenCursors* gOpen = nullptr;

// At exit: close what is still open, newest first. Closing takes each cursor
// off the list.
void DestroyOpenCursors(void* item) {
  OpenCursors* open = static_cast<OpenCursors*>(item);
  for (;;) {
    GlobalLockEnter();
    DatabaseCursorObject* c = open->head ? open->head->cursor : nullptr;
    GlobalLockLeave();
    if (!c) break;
    CloseCursor(c);
    GlobalLockEnter();
    // A cursor whose close could not take it off (no handle any more) must not stop the walk.
    if (open->head && open->head->cursor == c) {
      OpenCursorNode* n = open->head;
      open->head = n->next;
      DeleteRecord(n);
    }
    GlobalLockLeave();
  }
  GlobalLockEnter();
  if (gOpen == open) gOpen = nullptr;
  GlobalLockLeave();
  DeleteRecord(open);
}

}  // namespace

void EnterOpenCursor(DatabaseCursorObject* cursor) {
  GlobalLockEnter();
  bool made = false;
  if (!gOpen) {
    gOpen = static_cast<OpenCursors*>(NewRecord(sizeof(OpenCursors)));
    gOpen->head = nullptr;
    made = true;
  }
  OpenCursorNode* n = static_cast<OpenCursorNode*>(NewRecord(sizeof(OpenCursorNode)));
  n->cursor = cursor;
  n->next = gOpen->head;
  gOpen->head = n;
  OpenCursors* open = gOpen;
  GlobalLockLeave();
  if (made) RegisterExitCleanup(open, DestroyOpenCursors);
}

void RemoveOpenCursor(DatabaseCursorObject* cursor) {
  GlobalLockEnter();
  if (gOpen) {
    for (OpenCursorNode** p = &gOpen->head; *p; p = &(*p)->next) {
      if ((*p)->cursor == cursor) {
        OpenCursorNode* n = *p;
        *p = n->next;
        DeleteRecord(n);
        break;
      }
    }
  }
  GlobalLockLeave();
}

DatabaseCursorObject* NewestOpenCursor() {
  GlobalLockEnter();
  DatabaseCursorObject* c = gOpen && gOpen->head ? gOpen->head->cursor : nullptr;
  GlobalLockLeave();
  return c;
}

DatabaseCursorObject* OpenCursorBefore(DatabaseCursorObject* cursor) {
  GlobalLockEnter();
  DatabaseCursorObject* c = nullptr;
  if (gOpen) {
    for (OpenCursorNode* n = gOpen->head; n; n = n->next) {
      if (n->cursor == cursor) {
        c = n->next ? n->next->cursor : nullptr;
        break;
      }
    }
  }
  GlobalLockLeave();
  return c;
}

}  // namespace db
}  // namespace vx
