// The DatabaseCursor members of the entry-point table: moving, fields,
// deleting, and editing with its update through the engine or SQL text.
#include <deque>
#include <string>
#include <vector>

#include "base/strings/string.h"
#include "db/classes/class_support.h"
#include "db/classes/database/database_object.h"
#include "db/classes/database/database_routines.h"
#include "db/classes/database/sql_fallbacks.h"
#include "db/classes/database_cursor.h"
#include "db/classes/fields/cursor_field.h"
#include "db/sql/sql_statement.h"
#include "runtime/objects/objects.h"

namespace vx {
namespace db {
namespace {

DatabaseCursorObject* AsCursor(RuntimeObject* o) { return reinterpret_cast<DatabaseCursorObject*>(o); }

// An update request as engine word 10 receives it.
struct DBUpdateRequest {
  DBUpdateRequest* next;
  const char* tableAndColumn;
  int32_t tableAndColumnLength;
  const char* condition;
  int32_t conditionLength;
  RuntimeString* value;
};
static_assert(sizeof(DBUpdateRequest) == 24, "update request");

// The owner's error when the engine took the requests it could, so that the
// application learns that a change was not written.
void NoteLeftOut(DatabaseObject* owner, const std::vector<int32_t>& columns) {
  std::string message = "The cursor cannot name its row for column";
  for (size_t i = 0; i < columns.size(); ++i) message += (i ? ", " : " ") + std::to_string(columns[i] + 1);
  message += "; that change was not written";
  SetDatabaseError(owner, kErrNotUpdatable, message.data(), int32_t(message.size()));
}

// The changes as UPDATE requests of the owner's engine, or as its SQL text.
void UpdateThroughOwner(DatabaseCursorObject* c) {
  DatabaseObject* owner = AsDatabase(c->owner);
  std::vector<DBChange*> changes;  // in the order their columns were first changed
  for (DBChange* change = c->pendingChanges; change; change = change->next) changes.insert(changes.begin(), change);
  std::vector<UpdateRequest> requests;
  std::vector<int32_t> leftOut;
  for (DBChange* change : changes) {
    const char* target = nullptr;
    const char* where = nullptr;
    int32_t targetLength = 0, whereLength = 0;
    if (c->definition->updateInformation &&
        c->definition->updateInformation(c->handle, change->column, &target, &targetLength, &where, &whereLength)) {
      requests.push_back(UpdateRequest{std::string(target, size_t(targetLength)),
                                       std::string(where ? where : "", size_t(whereLength)), TextOf(change->text)});
    } else {
      leftOut.push_back(change->column);
    }
  }
  if (!requests.empty() && owner->definition && owner->definition->updateRows) {
    std::vector<DBUpdateRequest> list(requests.size());
    std::deque<str::Ref> values;  // Refs do not move
    for (size_t i = 0; i < requests.size(); ++i) {
      const UpdateRequest& r = requests[i];
      values.emplace_back(str::make(r.value.data(), int32_t(r.value.size())));
      list[i] = DBUpdateRequest{i + 1 < list.size() ? &list[i + 1] : nullptr, r.tableAndColumn.data(),
                                int32_t(r.tableAndColumn.size()), r.condition.data(), int32_t(r.condition.size()),
                                values.back().get()};
    }
    owner->definition->updateRows(owner->handle, list.data(), nullptr);
  } else if (!requests.empty() && owner->handle) {
    std::vector<std::string> statements;
    if (!UpdateStatements(requests, &statements)) {
      const char* message = "Invalid table or column name";
      SetDatabaseError(owner, sql::kErrInvalid, message, int32_t(std::string(message).size()));
      return;
    }
    // Every statement runs; the first failure is what Error tells.
    int32_t code = 0;
    std::string message;
    for (const std::string& s : statements) {
      ExecuteStatement(owner, s);
      int32_t now = DatabaseErrorCode(owner);
      if (now && !code) {
        code = now;
        str::Ref m(databaseErrorStringGetter(&owner->header, 0));
        message = TextOf(m.get());
      }
    }
    if (code) {
      SetDatabaseError(owner, code, message.data(), int32_t(message.size()));
      return;
    }
  }
  if (!leftOut.empty()) NoteLeftOut(owner, leftOut);
}

// A change or deletion through the cursor's own entry is a statement of its
// owner: it clears the owner's error, and what the built-in engine reports of
// it becomes the owner's own, to be read until the next statement (the
// engine's last error goes with its next operation, a cursor's close too).
template <typename Change>
void ChangeThroughCursor(DatabaseCursorObject* c, Change change) {
  DatabaseObject* owner = c->owner ? AsDatabase(c->owner) : nullptr;
  if (owner) SetDatabaseError(owner, 0, nullptr, 0);
  change();
  if (!owner || owner->definition != BuiltInEngineDefinition()) return;
  if (int32_t code = DatabaseErrorCode(owner)) {
    std::string message = TextOf(str::Ref(databaseErrorStringGetter(&owner->header, 0)).get());
    SetDatabaseError(owner, code, message.data(), int32_t(message.size()));
  }
}

}  // namespace
}  // namespace db
}  // namespace vx

using namespace vx;
using namespace vx::db;

extern "C" {

void cursorMoveNext(RuntimeObject* cursor) {
  if (cursor) MoveCursorNext(AsCursor(cursor));
}

RuntimeObject* cursorGetFieldByName(RuntimeObject* cursor, RuntimeString* name) {
  if (!cursor) return nullptr;
  DatabaseCursorObject* c = AsCursor(cursor);
  if (!c->handle || !c->definition->columnCount) return nullptr;
  int32_t count = CursorColumnCount(c);
  for (int32_t i = 0; i < count; ++i) {
    str::Ref column(CursorColumnName(c, i));
    if (str::compareFolded(column.get(), name) == 0) return NewCursorField(c, i);
  }
  return nullptr;
}

RuntimeObject* cursorGetFieldByIndex(RuntimeObject* cursor, int32_t index) {
  if (!cursor) return nullptr;
  DatabaseCursorObject* c = AsCursor(cursor);
  if (!c->handle || !c->definition->columnCount || index < 1 || index > CursorColumnCount(c)) return nullptr;
  return NewCursorField(c, index - 1);
}

int32_t cursorFieldCount(RuntimeObject* cursor, int32_t) { return cursor ? CursorColumnCount(AsCursor(cursor)) : 0; }

uint32_t cursorBOFGetter(RuntimeObject* cursor, int32_t) { return cursor && AsCursor(cursor)->bof ? 1 : 0; }

uint32_t cursorEOFGetter(RuntimeObject* cursor, int32_t) { return cursor && AsCursor(cursor)->eof ? 1 : 0; }

void cursorDeleteRecord(RuntimeObject* cursor) {
  if (!cursor) return;
  DatabaseCursorObject* c = AsCursor(cursor);
  if (c->handle && !c->eof && c->definition->deleteRow)
    ChangeThroughCursor(c, [c] { c->definition->deleteRow(c->handle); });
}

void cursorEdit(RuntimeObject* cursor) {
  if (!cursor) return;
  DatabaseCursorObject* c = AsCursor(cursor);
  if (!c->handle) return;
  c->editMode = 1;
  if (c->definition->beginEdit) c->definition->beginEdit(c->handle);
}

void cursorUpdate(RuntimeObject* cursor) {
  if (!cursor) return;
  DatabaseCursorObject* c = AsCursor(cursor);
  if (!c->editMode) return;
  c->editMode = 0;
  if (!c->pendingChanges || !c->handle) return;
  // The changes stay, so the getters answer the new values until MoveNext.
  if (c->definition->updateRow) {
    ChangeThroughCursor(c, [c] { c->definition->updateRow(c->handle, c->pendingChanges); });
  } else if (c->owner) {
    UpdateThroughOwner(c);
  }
}

void cursorClose(RuntimeObject* cursor) {
  if (cursor) CloseCursor(AsCursor(cursor));
}

}  // extern "C"
