// ScrollableCursor's copy of rows and reading by number; DatabaseQuery's
// runs, its result and its receivers.
#include "db/classes/rows/scrollable_cursor.h"

#include <string>

#include "base/strings/string.h"
#include "db/classes/class_support.h"
#include "db/classes/database/database_routines.h"
#include "db/classes/database/sql_fallbacks.h"
#include "db/classes/database_cursor.h"
#include "db/classes/fields/cursor_field.h"
#include "db/classes/rows/database_record.h"
#include "db/tables/record_format.h"
#include "runtime/loop/event_loop.h"
#include "runtime/objects/class_records.h"
#include "runtime/objects/objects.h"

namespace vx {
namespace db {
namespace {

// Copies the rows a database cursor still has into a row store, so that they can be counted and
// read by number after the cursor is gone. A query object builds on this: Run selects with its
// stored text and parameter, lets ScrollableCursorConstructor copy the rows, and keeps that copy
// as its result. Running the query notifies its receivers, except when DatabaseQueryGetCount
// starts the first run itself. Count and row requests on the query are then passed to the result,
// which may be nil.
ClassRecord* gScrollableClass = nullptr;
ClassRecord* gQueryClass = nullptr;

ScrollableCursorObject* AsScrollable(RuntimeObject* o) { return reinterpret_cast<ScrollableCursorObject*>(o); }
DatabaseQueryObject* AsQuery(RuntimeObject* o) { return reinterpret_cast<DatabaseQueryObject*>(o); }

void DestroyScrollable(RuntimeObject* object, ClassRecord*) {
  delete AsScrollable(object)->rows;  // deletes its temporary files
  AsScrollable(object)->rows = nullptr;
}

void DestroyQuery(RuntimeObject* object, ClassRecord*) {
  DatabaseQueryObject* q = AsQuery(object);
  ReleaseObject(q->database);
  q->database = nullptr;
  str::release(q->sqlQuery);
  q->sqlQuery = nullptr;
  ReleaseObject(q->result);
  q->result = nullptr;
  ClearReceivers(&q->receivers);
  str::release(q->parameter);
  q->parameter = nullptr;
}

// Steps 1 and 2 of a run: the previous result released, the query's rows
// copied into a new result.
void Run(DatabaseQueryObject* q) {
  // Set before any early return, so a run that yields nothing still counts as done and
  // DatabaseQueryGetCount does not repeat it.
  q->hasRun = 1;
  RuntimeObject* old = q->result;
  // The field is cleared before the release, so code that reaches the query while the old result
  // goes away finds nil, not a dying object.
  q->result = nullptr;
  ReleaseObject(old);
  if (!q->database || str::length(q->sqlQuery) == 0) return;
  std::string text(str::text(q->sqlQuery), size_t(str::length(q->sqlQuery)));
  std::string parameter(str::text(q->parameter) ? str::text(q->parameter) : "", size_t(str::length(q->parameter)));
  std::string statement = WithParameter(text, parameter);
  // The length is passed along, so the statement is not cut at a zero byte.
  str::Ref s(str::make(statement.data(), int32_t(statement.size())));
  RuntimeObject* cursor = databaseSQLSelect(q->database, s.get());
  if (!cursor) return;
  RuntimeObject* result = CreateInstance(ScrollableCursorClass());
  if (result) ScrollableCursorConstructor(result, cursor);
  ReleaseObject(cursor);
  // Stored only once the copy is complete; while the rows are being copied the query has no result
  // and counts 0.
  q->result = result;
}

}  // namespace

ClassRecord* ScrollableCursorClass() {
  // The cached class is used only while a lookup by name still finds that same class; otherwise it
  // is made anew.
  if (gScrollableClass && FindClassC("ScrollableCursor") == gScrollableClass) return gScrollableClass;
  gScrollableClass = MakeDatabaseClass("ScrollableCursor", sizeof(ScrollableCursorObject), DestroyScrollable, true);
  return gScrollableClass;
}

ClassRecord* DatabaseQueryClass() {
  if (gQueryClass && FindClassC("DatabaseQuery") == gQueryClass) return gQueryClass;
  gQueryClass = MakeDatabaseClass("DatabaseQuery", sizeof(DatabaseQueryObject), DestroyQuery, false);
  return gQueryClass;
}

}  // namespace db
}  // namespace vx

using namespace vx;
using namespace vx::db;

extern "C" {

void ScrollableCursorConstructor(RuntimeObject* self, RuntimeObject* cursor) {
  // An existing store means the constructor already ran, and a second call must not replace it.
  if (!self || AsScrollable(self)->rows) return;
  ScrollableCursorObject* s = AsScrollable(self);
  s->rows = RowStore::Create();
  // A nil cursor or an object of another class leaves an empty store: count 0 and no columns. The
  // check has to come before the cast below.
  if (!s->rows || !cursor || !ObjectIsa(cursor, DatabaseCursorClass())) return;
  DatabaseCursorObject* c = reinterpret_cast<DatabaseCursorObject*>(cursor);
  s->columnCount = CursorColumnCount(c);
  // Copying starts at the cursor's current row, not its first, and leaves the cursor at the end.
  // The handle is tested on each pass because the cursor may be closed during the background task.
  while (c->handle && !c->eof) {  // a closed cursor has no rows left
    if (!s->rows->AddRow()) break;
    for (int32_t i = 1; i <= s->columnCount; ++i) {
      RuntimeObject* field = cursorGetFieldByIndex(cursor, i);
      // A missing field is written as a nil text, not skipped, since values carry no column number
      // and a gap would shift the rest of the row.
      str::Ref value(field ? cursorFieldStringValueGetter(field, 0) : nullptr);
      ReleaseObject(field);
      s->rows->WriteValue(value.get());
    }
    MoveCursorNext(c);
    RuntimeBackgroundTask();
  }
}

int32_t ScrollableCursorGetCount(RuntimeObject* self) {
  return self && AsScrollable(self)->rows ? AsScrollable(self)->rows->Count() : 0;
}

RuntimeObject* ScrollableCursorGetRow(RuntimeObject* self, int32_t v) {
  if (!self || !AsScrollable(self)->rows) return nullptr;
  ScrollableCursorObject* s = AsScrollable(self);
  // Callers count rows from 1 and the store from 0: v = 3 seeks row 2, while v = 0 becomes -1 and
  // gives nil.
  if (!s->rows->SeekRow(v - 1)) return nullptr;
  RuntimeObject* record = CreateInstance(DatabaseRecordClass());
  if (!record) return nullptr;
  for (int32_t i = 0; i < s->columnCount; ++i) {
    RuntimeString* text = nullptr;
    s->rows->ReadValue(&text);
    // The record takes over the reference from ReadValue. Values are appended in column order, so
    // index 1 of DatabaseRecordGetIndString is the first column.
    AppendRecordValue(reinterpret_cast<DatabaseRecordObject*>(record), nullptr, text, kTypeText);
  }
  return record;
}

void databaseQueryRunQuery(RuntimeObject* query) {
  if (!query) return;
  DatabaseQueryObject* q = AsQuery(query);
  RetainObject(query);  // a receiver may drop the last other reference
  Run(q);
  // A depth above 0 means the run was started by a count request, and receivers are not told.
  if (q->notificationDepth == 0) NotifyListData(&q->receivers, query);
  ReleaseObject(query);
}

void databaseQuerySetParameter(RuntimeObject* query, RuntimeString* text) {
  if (!query) return;
  // The new parameter must be in place before the run, which builds the statement from it.
  str::assign(&AsQuery(query)->parameter, text);
  databaseQueryRunQuery(query);
}

int32_t DatabaseQueryGetCount(RuntimeObject* query) {
  if (!query) return 0;
  DatabaseQueryObject* q = AsQuery(query);
  if (!q->hasRun) {
    // The depth goes from 0 to 1 around the run and back, so asking for a count fills the result
    // without notifying receivers.
    ++q->notificationDepth;
    databaseQueryRunQuery(query);
    --q->notificationDepth;
  }
  return ScrollableCursorGetCount(q->result);
}

RuntimeObject* DatabaseQueryGetRow(RuntimeObject* query, int32_t v) {
  // Does not start a run: before the first one the result is nil, and so is the row.
  return query ? ScrollableCursorGetRow(AsQuery(query)->result, v) : nullptr;
}

void DatabaseQueryAddReceiver(RuntimeObject* query, RuntimeObject* receiver) {
  if (!query || !receiver) return;
  AddReceiver(&AsQuery(query)->receivers, receiver);
}

void DatabaseQueryRemoveReceiver(RuntimeObject* query, RuntimeObject* receiver) {
  if (query) RemoveReceiver(&AsQuery(query)->receivers, receiver);
}

}  // extern "C"
