// DatabaseCursorField: one column of a cursor's current row, read and
// changed through typed getters and setters.
#pragma once
#include <cstddef>
#include <cstdint>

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

}  // namespace db
}  // namespace vx

extern "C" {
RuntimeString* cursorFieldNameGetter(RuntimeObject* field, int32_t parameter);
RuntimeString* cursorFieldStringValueGetter(RuntimeObject* field, int32_t parameter);
void cursorFieldStringValueSetter(RuntimeObject* field, int32_t parameter, RuntimeString* value);
double cursorFieldDoubleValueGetter(RuntimeObject* field, int32_t parameter);
void cursorFieldDoubleValueSetter(RuntimeObject* field, int32_t parameter, double value);
int32_t cursorFieldIntegerValueGetter(RuntimeObject* field, int32_t parameter);
void cursorFieldIntegerValueSetter(RuntimeObject* field, int32_t parameter, int32_t value);
RuntimeString* cursorFieldNativeValueGetter(RuntimeObject* field, int32_t parameter);
RuntimeObject* cursorFieldDateValueGetter(RuntimeObject* field, int32_t parameter);
void cursorFieldDateValueSetter(RuntimeObject* field, int32_t parameter, RuntimeObject* value);
RuntimeObject* cursorFieldMactPictGetter(RuntimeObject* field, int32_t parameter);
void cursorFieldMactPictSetter(RuntimeObject* field, int32_t parameter, RuntimeObject* value);
RuntimeString* databaseCursorFieldGetString(RuntimeObject* field);
void databaseCursorFieldSetString(RuntimeObject* field, RuntimeString* value);
}
