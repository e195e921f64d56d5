// DatabaseRecord: named column values for InsertRecord and the row form of
// ScrollableCursor.GetRow.
#pragma once
#include <cstddef>
#include <cstdint>

#include "db/engine/engine_interface.h"
#include "runtime/entry/routine_prototypes.h"
#include "runtime/objects/object_layout.h"

namespace vx {
namespace db {

// 28 bytes, header included. The value list runs from the most recently
// added column back to the first; its nodes (made with new) are the engine
// interface's value records, so add record receives the list as it is.
struct DatabaseRecordObject {
  RuntimeObject header;
  DBValue* values;
};
static_assert(sizeof(DatabaseRecordObject) == 28, "DatabaseRecord instance size");
static_assert(offsetof(DatabaseRecordObject, values) == 24, "DatabaseRecord: value list");

ClassRecord* DatabaseRecordClass();
// Sets a column: a new node at the head, or the text of the column's node
// replaced (its type code kept). Takes one reference to text.
void SetRecordColumn(DatabaseRecordObject* record, RuntimeString* column, RuntimeString* text, int32_t type);
// Appends a node at the tail (ScrollableCursor rows keep column order so).
void AppendRecordValue(DatabaseRecordObject* record, RuntimeString* column, RuntimeString* text, int32_t type);
// The column's node (names compare folded), or nil.
DBValue* FindRecordColumn(DatabaseRecordObject* record, RuntimeString* column);

}  // namespace db
}  // namespace vx

extern "C" {
// Methods of the class: the number of values, and value v counted from 1 in
// list order ("" outside 1 .. FieldCount).
int32_t DatabaseRecordFieldCount(RuntimeObject* record);
RuntimeString* DatabaseRecordGetIndString(RuntimeObject* record, int32_t v);
}
