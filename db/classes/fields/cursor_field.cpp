// DatabaseCursorField: reading a value (pending change first, else the
// engine's value, released at once) and changing one in edit mode.
#include "db/classes/fields/cursor_field.h"

#include <string>

#include "base/strings/string.h"
#include "db/classes/class_support.h"
#include "db/classes/database_cursor.h"
#include "db/classes/fields/field_values.h"
#include "db/tables/record_format.h"
#include "runtime/objects/class_records.h"
#include "runtime/objects/objects.h"
#include "values/numbers/numbers.h"

namespace vx {
namespace db {
namespace {

// Gives typed access to one column of a cursor's current row. A field object holds just its cursor
// and a column number, so a value is looked up anew at each read and follows the cursor as it
// moves. The text, number and date getters first require a readable row, then prefer a pending
// change, and otherwise convert the engine's value inside Delivered. Setters turn their value into
// text and pass it to StageFieldChange, which keeps it on the cursor in edit mode only. The class
// record is made on first request and shared by all fields.
ClassRecord* gFieldClass = nullptr;

DatabaseCursorFieldObject* AsField(RuntimeObject* o) { return reinterpret_cast<DatabaseCursorFieldObject*>(o); }

// Gives back the reference NewCursorField took. The pointer is cleared first, so nothing the
// release sets off can reach the cursor through this field; it is null in an instance that never
// got a cursor.
void DestroyField(RuntimeObject* object, ClassRecord*) {
  DatabaseCursorFieldObject* f = AsField(object);
  DatabaseCursorObject* c = f->cursor;
  f->cursor = nullptr;
  if (c) ReleaseObject(&c->header);
}

// A row to read: an open cursor on a row, with a column value entry.
bool OnRow(const DatabaseCursorObject* c) { return c && c->handle && !c->eof && !c->bof && c->definition->columnValue; }

// Calls read(type, bytes, length) with the engine's value of the field's
// column and releases the value after.
template <typename Read>
auto Delivered(DatabaseCursorFieldObject* f, Read read) {
  // Callers test OnRow first, since the cursor, its handle and the columnValue entry are used here
  // without a check.
  DatabaseCursorObject* c = f->cursor;
  const void* bytes = nullptr;
  // These starting values make a call that fills in nothing read as NULL with no bytes.
  uint8_t type = kTypeNull;
  int32_t length = 0;
  c->definition->columnValue(c->handle, f->column, &bytes, &type, &length);
  // The conversion must finish, with whatever it needs copied, before releaseValue runs; a result
  // that still pointed at bytes could be left dangling.
  auto result = read(type, bytes, length);
  if (c->definition->releaseValue) c->definition->releaseValue(c->handle);
  return result;
}

// The pending change's text of the field's column, when there is one.
DBChange* Change(DatabaseCursorFieldObject* f) { return PendingChange(f->cursor, f->column); }


}  // namespace

ClassRecord* DatabaseCursorFieldClass() {
  if (gFieldClass) return gFieldClass;  // class records live until the process ends
  gFieldClass = MakeDatabaseClass("DatabaseCursorField", sizeof(DatabaseCursorFieldObject), DestroyField, false);
  return gFieldClass;
}

RuntimeObject* NewCursorField(DatabaseCursorObject* cursor, int32_t column) {
  RuntimeObject* object = CreateInstance(DatabaseCursorFieldClass());
  if (!object) return nullptr;
  // The reference is taken only once the instance exists, so a failed creation leaves the cursor's
  // count alone. The cursor must not be null, and the column is stored unchecked.
  RetainObject(&cursor->header);
  AsField(object)->cursor = cursor;
  AsField(object)->column = column;
  return object;
}

bool ReadFieldBytes(RuntimeObject* field, bool* changed, uint8_t* type, std::string* bytes) {
  if (!field || !OnRow(AsField(field)->cursor)) return false;
  DBChange* change = Change(AsField(field));
  *changed = change != nullptr;
  // Pending text is reported as kTypeText whatever the column's own type, so a caller that depends
  // on the type must look at *changed too, as the JPEG getter does.
  if (change) {
    *type = kTypeText;
    *bytes = TextOf(change->text);
    return true;
  }
  return Delivered(AsField(field), [&](uint8_t t, const void* p, int32_t length) {
    *type = t;
    // Null bytes or a length of zero or less give an empty string. The lambda returns true because
    // Delivered has to store a result.
    bytes->assign(static_cast<const char*>(p), p && length > 0 ? size_t(length) : 0);
    return true;
  });
}

void StageFieldChange(RuntimeObject* field, RuntimeString* text) {
  DatabaseCursorObject* c = field ? AsField(field)->cursor : nullptr;
  if (!c || !c->handle || !c->editMode) {
    str::release(text);
    return;
  }
  // The text's reference goes on to the cursor here, so it must not be released afterwards.
  SetPendingChange(c, AsField(field)->column, text);
}

}  // namespace db
}  // namespace vx

using namespace vx;
using namespace vx::db;

extern "C" {

// The name does not depend on a row, so a cursor is enough and OnRow is not asked.
RuntimeString* cursorFieldNameGetter(RuntimeObject* field, int32_t) {
  if (!field || !AsField(field)->cursor) return nullptr;
  return CursorColumnName(AsField(field)->cursor, AsField(field)->column);
}

RuntimeString* cursorFieldStringValueGetter(RuntimeObject* field, int32_t) {
  if (!field || !OnRow(AsField(field)->cursor)) return nullptr;
  if (DBChange* change = Change(AsField(field))) {
    // The change keeps its own reference and the caller receives another, so the text outlives a
    // later replacement of the change.
    str::retain(change->text);
    return change->text;
  }
  return Delivered(AsField(field), ValueText);
}

double cursorFieldDoubleValueGetter(RuntimeObject* field, int32_t) {
  if (!field || !OnRow(AsField(field)->cursor)) return 0.0;
  if (DBChange* change = Change(AsField(field))) return StringVal(change->text);
  return Delivered(AsField(field), ValueNumber);
}

// Goes through the double getter, which loses nothing for 32-bit integers; a double column holding
// -7.9 gives -7.
int32_t cursorFieldIntegerValueGetter(RuntimeObject* field, int32_t parameter) {
  return TruncatedInteger(cursorFieldDoubleValueGetter(field, parameter));
}

RuntimeString* cursorFieldNativeValueGetter(RuntimeObject* field, int32_t) {
  if (!field || !OnRow(AsField(field)->cursor)) return nullptr;
  // Pending changes are not consulted, so during an edit this still returns the engine's bytes
  // while the string getter returns the new text.
  return Delivered(AsField(field), [](uint8_t, const void* bytes, int32_t length) {
    return bytes && length > 0 ? str::make(bytes, length) : nullptr;
  });
}

RuntimeObject* cursorFieldDateValueGetter(RuntimeObject* field, int32_t) {
  if (!field || !OnRow(AsField(field)->cursor)) return nullptr;
  if (DBChange* change = Change(AsField(field))) return DateFromText(TextOf(change->text));
  return Delivered(AsField(field), [](uint8_t type, const void* bytes, int32_t length) -> RuntimeObject* {
    // A date needs three 16-bit numbers, 6 bytes; a shorter one falls through to nil.
    if (type == kTypeDate && bytes && length >= 6) {
      const uint8_t* b = static_cast<const uint8_t*>(bytes);
      uint16_t t[3];
      // The low byte comes first: D1 07 gives 0xD1 + 0x700 = 2001. Joining single bytes needs no
      // alignment.
      for (int i = 0; i < 3; ++i) t[i] = uint16_t(b[2 * i] | b[2 * i + 1] << 8);
      return NewDateOfDay(t[0], t[1], t[2]);
    }
    if (type == kTypeText || type == kTypeLongText) {
      return DateFromText(std::string(static_cast<const char*>(bytes), bytes ? size_t(length) : 0));
    }
    return nullptr;
  });
}

// No conversion between pictures and PICT data is defined: the getter has no
// picture, and the setter stores an empty text in edit mode.
RuntimeObject* cursorFieldMactPictGetter(RuntimeObject*, int32_t) { return nullptr; }

void cursorFieldMactPictSetter(RuntimeObject* field, int32_t, RuntimeObject* picture) {
  if (picture) StageFieldChange(field, nullptr);
}

void cursorFieldStringValueSetter(RuntimeObject* field, int32_t, RuntimeString* value) {
  // StageFieldChange uses up one reference, and this text belongs to the caller, so one is added
  // first. The number and date setters pass on newly made strings instead.
  str::retain(value);
  StageFieldChange(field, value);
}

void cursorFieldDoubleValueSetter(RuntimeObject* field, int32_t, double value) { StageFieldChange(field, StringStr(value)); }

void cursorFieldIntegerValueSetter(RuntimeObject* field, int32_t, int32_t value) {
  StageFieldChange(field, DecimalText(value));
}

void cursorFieldDateValueSetter(RuntimeObject* field, int32_t, RuntimeObject* date) {
  // A nil date stages nothing, so an earlier pending change stays.
  if (date) StageFieldChange(field, DateText(date));
}

// The interface method has no extra integer parameter, so this wrapper supplies 0, which the
// getter ignores.
RuntimeString* databaseCursorFieldGetString(RuntimeObject* field) { return cursorFieldStringValueGetter(field, 0); }

void databaseCursorFieldSetString(RuntimeObject* field, RuntimeString* value) {
  cursorFieldStringValueSetter(field, 0, value);
}

}  // extern "C"
