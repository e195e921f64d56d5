// ScrollableCursor: a copy of a cursor's rows from where it stands, kept in
// a row store and read by row number; and DatabaseQuery, a query text run
// against a Database whose result is one.
#pragma once
#include <cstddef>
#include <cstdint>

#include "db/classes/rows/row_store.h"
#include "runtime/binding/receiver_list.h"
#include "runtime/entry/routine_prototypes.h"
#include "runtime/objects/object_layout.h"

namespace vx {
namespace db {

// 40 bytes, header included.
struct ScrollableCursorObject {
  RuntimeObject header;
  RowStore* rows;  // nil before the constructor ran or when no store could be made
  int32_t columnCount;
  void* tableNamesHead;  // kept for the class itself; unused
  void* tableNamesTail;
};
static_assert(sizeof(ScrollableCursorObject) == 40, "ScrollableCursor instance size");
static_assert(offsetof(ScrollableCursorObject, rows) == 24, "ScrollableCursor: row store");
static_assert(offsetof(ScrollableCursorObject, columnCount) == 28, "ScrollableCursor: column count");
static_assert(offsetof(ScrollableCursorObject, tableNamesHead) == 32, "ScrollableCursor: table names");

// 48 bytes, header included. Database and SQLQuery are plain stored fields.
struct DatabaseQueryObject {
  RuntimeObject header;
  RuntimeObject* database;
  RuntimeString* sqlQuery;
  uint16_t hasRun;
  uint16_t notificationDepth;
  RuntimeObject* result;  // a ScrollableCursor, or nil
  ReceiverNode* receivers;  // list data notification receivers
  RuntimeString* parameter;
};
static_assert(sizeof(DatabaseQueryObject) == 48, "DatabaseQuery instance size");
static_assert(offsetof(DatabaseQueryObject, database) == 24, "DatabaseQuery: Database");
static_assert(offsetof(DatabaseQueryObject, sqlQuery) == 28, "DatabaseQuery: SQLQuery");
static_assert(offsetof(DatabaseQueryObject, hasRun) == 32, "DatabaseQuery: has-run flag");
static_assert(offsetof(DatabaseQueryObject, notificationDepth) == 34, "DatabaseQuery: notification depth");
static_assert(offsetof(DatabaseQueryObject, result) == 36, "DatabaseQuery: result");
static_assert(offsetof(DatabaseQueryObject, receivers) == 40, "DatabaseQuery: receivers");
static_assert(offsetof(DatabaseQueryObject, parameter) == 44, "DatabaseQuery: parameter");

ClassRecord* ScrollableCursorClass();
ClassRecord* DatabaseQueryClass();

}  // namespace db
}  // namespace vx

extern "C" {
// The ScrollableCursor's members (its class's methods).
void ScrollableCursorConstructor(RuntimeObject* self, RuntimeObject* cursor);
int32_t ScrollableCursorGetCount(RuntimeObject* self);
RuntimeObject* ScrollableCursorGetRow(RuntimeObject* self, int32_t v);
int32_t DatabaseQueryGetCount(RuntimeObject* query);
RuntimeObject* DatabaseQueryGetRow(RuntimeObject* query, int32_t v);
void DatabaseQueryAddReceiver(RuntimeObject* query, RuntimeObject* receiver);
void DatabaseQueryRemoveReceiver(RuntimeObject* query, RuntimeObject* receiver);
}
