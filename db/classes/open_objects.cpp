// The open-object registry and its closing at exit.
#include "db/classes/open_objects.h"

#include "base/memory/memory.h"
#include "base/platform/platform.h"
#include "db/classes/database_cursor.h"
#include "db/classes/database/database_object.h"
#include "runtime/loop/event_loop.h"

namespace vx {
namespace db {
namespace {

struct OpenNode {
  OpenNode* next;
  void* object;
};

struct OpenObjects {
  OpenNode* cursors;
  OpenNode* databases;
};

OpenObjects* gOpen = nullptr;

// The head of a list, or nil; under the lock, since cursors of other threads
// may come and go.
void* Head(OpenObjects* open, OpenNode* OpenObjects::*list) {
  GlobalLockEnter();
  void* o = open->*list ? (open->*list)->object : nullptr;
  GlobalLockLeave();
  return o;
}

// Takes the head off when it is still `object` (a close that could not take
// it off must not stop the walk).
void DropHead(OpenObjects* open, OpenNode* OpenObjects::*list, void* object) {
  GlobalLockEnter();
  if (open->*list && (open->*list)->object == object) {
    OpenNode* n = open->*list;
    open->*list = n->next;
    DeleteRecord(n);
  }
  GlobalLockLeave();
}

// At exit: every open cursor, then every open database, newest first. Closing
// takes each off its list.
void DestroyOpenObjects(void* item) {
  OpenObjects* open = static_cast<OpenObjects*>(item);
  while (void* c = Head(open, &OpenObjects::cursors)) {
    CloseCursor(static_cast<DatabaseCursorObject*>(c));
    DropHead(open, &OpenObjects::cursors, c);
  }
  while (void* d = Head(open, &OpenObjects::databases)) {
    CloseDatabase(static_cast<DatabaseObject*>(d));
    DropHead(open, &OpenObjects::databases, d);
  }
  GlobalLockEnter();
  if (gOpen == open) gOpen = nullptr;
  GlobalLockLeave();
  DeleteRecord(open);
}

void Enter(OpenNode* OpenObjects::*list, void* object) {
  GlobalLockEnter();
  bool made = false;
  if (!gOpen) {
    gOpen = static_cast<OpenObjects*>(NewRecord(sizeof(OpenObjects)));
    gOpen->cursors = nullptr;
    gOpen->databases = nullptr;
    made = true;
  }
  OpenNode* n = static_cast<OpenNode*>(NewRecord(sizeof(OpenNode)));
  n->object = object;
  n->next = gOpen->*list;
  gOpen->*list = n;
  OpenObjects* open = gOpen;
  GlobalLockLeave();
  if (made) RegisterExitCleanup(open, DestroyOpenObjects);
}

void Remove(OpenNode* OpenObjects::*list, void* object) {
  GlobalLockEnter();
  if (gOpen) {
    for (OpenNode** p = &(gOpen->*list); *p; p = &(*p)->next) {
      if ((*p)->object == object) {
        OpenNode* n = *p;
        *p = n->next;
        DeleteRecord(n);
        break;
      }
    }
  }
  GlobalLockLeave();
}

}  // namespace

void EnterOpenCursor(DatabaseCursorObject* cursor) { Enter(&OpenObjects::cursors, cursor); }
void RemoveOpenCursor(DatabaseCursorObject* cursor) { Remove(&OpenObjects::cursors, cursor); }
void EnterOpenDatabase(DatabaseObject* database) { Enter(&OpenObjects::databases, database); }
void RemoveOpenDatabase(DatabaseObject* database) { Remove(&OpenObjects::databases, database); }

DatabaseCursorObject* NewestOpenCursor() {
  GlobalLockEnter();
  void* c = gOpen && gOpen->cursors ? gOpen->cursors->object : nullptr;
  GlobalLockLeave();
  return static_cast<DatabaseCursorObject*>(c);
}

DatabaseCursorObject* OpenCursorBefore(DatabaseCursorObject* cursor) {
  GlobalLockEnter();
  void* c = nullptr;
  if (gOpen) {
    for (OpenNode* n = gOpen->cursors; n; n = n->next) {
      if (n->object == cursor) {
        c = n->next ? n->next->object : nullptr;
        break;
      }
    }
  }
  GlobalLockLeave();
  return static_cast<DatabaseCursorObject*>(c);
}

}  // namespace db
}  // namespace vx
