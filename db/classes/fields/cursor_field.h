// DatabaseCursorField: one column of a cursor's current row, read and
// changed through typed getters and setters.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "runtime/entry/routine_prototypes.h"
#include "runtime/objects/object_layout.h"

namespace vx {
namespace db {

struct DatabaseCursorObject;

// 32 bytes, header included.
struct DatabaseCursorFieldObject {
  RuntimeObject header;
  DatabaseCursorObject* cursor;  // one reference
  int32_t column;                // counted from 0
};
static_assert(sizeof(DatabaseCursorFieldObject) == 32, "DatabaseCursorField instance size");
static_assert(offsetof(DatabaseCursorFieldObject, cursor) == 24, "DatabaseCursorField: cursor");
static_assert(offsetof(DatabaseCursorFieldObject, column) == 28, "DatabaseCursorField: column");

ClassRecord* DatabaseCursorFieldClass();
// A new field of the cursor's column (one reference), holding the cursor.
RuntimeObject* NewCursorField(DatabaseCursorObject* cursor, int32_t column);

// The bytes a getter reads: false off a row (or without the column value
// entry); else the pending change's text (*changed true) when there is one,
// or the engine's value and its type code.
bool ReadFieldBytes(RuntimeObject* field, bool* changed, uint8_t* type, std::string* bytes);
// Makes text (one reference taken) the field's pending change in edit mode;
// outside it (or closed) the text is released and nothing changes.
void StageFieldChange(RuntimeObject* field, RuntimeString* text);

}  // namespace db
}  // namespace vx

