// The engine interface: the engine definition (database-level entries) and the
// cursor definition (row-level entries), tables of 32-bit words in a fixed
// order that the database classes and plug-in engines share, and the records
// the entries receive. Every entry is a cdecl routine or null (not offered);
// the engine's handle comes first.
#pragma once
#include <cstddef>
#include <cstdint>

#include "base/strings/string.h"
#include "runtime/objects/object_layout.h"

namespace vx {
namespace sql {
struct Condition;
}  // namespace sql
}  // namespace vx

extern "C" {

// Column definition for create table and add column; a list by next.
struct DBColumnDefinition {
  DBColumnDefinition* next;
  RuntimeString* name;
  int32_t type;      // type code
  int32_t nullable;  // 1 unless NOT NULL was written
};
static_assert(sizeof(DBColumnDefinition) == 16, "column definition");
static_assert(offsetof(DBColumnDefinition, name) == 4, "column definition: name");
static_assert(offsetof(DBColumnDefinition, type) == 8, "column definition: type");
static_assert(offsetof(DBColumnDefinition, nullable) == 12, "column definition: nullable");

// One value of add record; a list by next.
struct DBValue {
  DBValue* next;
  RuntimeString* column;
  RuntimeString* text;
  int32_t type;  // 5: text
};
static_assert(sizeof(DBValue) == 16, "value");
static_assert(offsetof(DBValue, column) == 4, "value: column");
static_assert(offsetof(DBValue, text) == 8, "value: text");
static_assert(offsetof(DBValue, type) == 12, "value: type");

// One change of a cursor's update row; a list by next.
struct DBChange {
  DBChange* next;
  int32_t column;  // index among the cursor's columns
  RuntimeString* text;
};
static_assert(sizeof(DBChange) == 12, "change");
static_assert(offsetof(DBChange, column) == 4, "change: column");
static_assert(offsetof(DBChange, text) == 8, "change: text");

// One name of the table cursor's column name list; a list by next. A nil
// list or a name "*" asks for every column.
struct DBColumnName {
  DBColumnName* next;
  RuntimeString* name;
};
static_assert(sizeof(DBColumnName) == 8, "column name");
static_assert(offsetof(DBColumnName, name) == 4, "column name: name");

struct DBEngineDefinition {
  uint32_t version;           // 0: 4
  uint32_t registrationFlag;  // 1
  void (*closeDatabase)(void* handle);                                     // 2
  void* (*tableSchema)(void* handle);                                      // 3
  void* (*fieldSchema)(void* handle, RuntimeString* table);                // 4
  void* (*selectSQL)(void* handle, RuntimeString* statement);              // 5
  void (*executeSQL)(void* handle, RuntimeString* statement);              // 6
  void (*createTable)(void* handle, RuntimeString* table, DBColumnDefinition* columns, const uint8_t* primaryKey,
                      int32_t keyCount);                                   // 7
  void (*addRecord)(void* handle, RuntimeString* table, DBValue* values);  // 8
  // 9: condition is the parsed condition tree (vx::sql::Condition), or nil for every row.
  void* (*tableCursor)(void* handle, RuntimeString* table, DBColumnName* columnNames,
                       const vx::sql::Condition* condition);

  void (*updateRows)(void* handle, void* requests, void* texts);           // 10
  void (*addColumn)(void* handle, RuntimeString* table, DBColumnDefinition* column);  // 11
  void* unused12;                                                          // 12
  int32_t (*lastErrorCode)(void* handle);                                  // 13
  RuntimeString* (*lastErrorMessage)(void* handle);                        // 14
  void (*commit)(void* handle);                                            // 15
  void (*rollback)(void* handle);                                          // 16
  RuntimeString* (*property)(void* handle, RuntimeString* name);           // 17
};
static_assert(sizeof(void*) == 4, "the engine interface is a 32-bit layout");
static_assert(sizeof(DBEngineDefinition) == 18 * 4, "engine definition");
static_assert(offsetof(DBEngineDefinition, closeDatabase) == 2 * 4, "engine definition: word 2");
static_assert(offsetof(DBEngineDefinition, createTable) == 7 * 4, "engine definition: word 7");
static_assert(offsetof(DBEngineDefinition, tableCursor) == 9 * 4, "engine definition: word 9");
static_assert(offsetof(DBEngineDefinition, addColumn) == 11 * 4, "engine definition: word 11");
static_assert(offsetof(DBEngineDefinition, lastErrorCode) == 13 * 4, "engine definition: word 13");
static_assert(offsetof(DBEngineDefinition, property) == 17 * 4, "engine definition: word 17");

struct DBCursorDefinition {
  uint32_t version;           // 0: 4
  uint32_t registrationFlag;  // 1
  void (*close)(void* handle);                                  // 2
  int32_t (*columnCount)(void* handle);                         // 3
  RuntimeString* (*columnName)(void* handle, int32_t index);    // 4: one reference for the caller
  void* unused5;                                                // 5
  void (*columnValue)(void* handle, int32_t index, const void** bytes, uint8_t* type, int32_t* length);  // 6
  void (*releaseValue)(void* handle);                           // 7
  bool (*nextRow)(void* handle);                                // 8
  void (*deleteRow)(void* handle);                              // 9
  void* unused10;                                               // 10
  bool (*updateInformation)(void* handle, int32_t index, const char** tableAndColumn, int32_t* tableAndColumnLength,
                            const char** condition, int32_t* conditionLength);  // 11
  void (*updateRow)(void* handle, DBChange* changes);           // 12
  void (*beginEdit)(void* handle);                              // 13
};
static_assert(sizeof(DBCursorDefinition) == 14 * 4, "cursor definition");
static_assert(offsetof(DBCursorDefinition, columnValue) == 6 * 4, "cursor definition: word 6");
static_assert(offsetof(DBCursorDefinition, nextRow) == 8 * 4, "cursor definition: word 8");
static_assert(offsetof(DBCursorDefinition, updateInformation) == 11 * 4, "cursor definition: word 11");
static_assert(offsetof(DBCursorDefinition, beginEdit) == 13 * 4, "cursor definition: word 13");

}  // extern "C"

namespace vx {
namespace db {

// The built-in engine's tables. Its engine handle is an EngineDatabase, the
// handles of the two cursor definitions below DbCursors. Engine words 3, 4 and
// 9 hand out DatabaseCursor objects: the schema cursors over DbCursors, the
// table cursor over a filtering scan (the result cursor definition), nil with
// the engine's error set when the table is unknown or the file is damaged.
const DBEngineDefinition* BuiltInEngineDefinition();
const DBCursorDefinition* BuiltInTableCursorDefinition();
const DBCursorDefinition* BuiltInSchemaCursorDefinition();

class EngineDatabase;
// A DatabaseCursor over a query result of the built-in engine's database,
// standing on its first row and closed with the database like the table
// cursors; nil (the result deleted) when it was nil or its first row failed,
// with the engine's error set.
RuntimeObject* BuiltInResultCursor(EngineDatabase* db, void* result);

}  // namespace db
}  // namespace vx
