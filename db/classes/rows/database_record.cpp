// DatabaseRecord: its value list and the column routines.
#include "db/classes/rows/database_record.h"

#include <string>

#include "base/strings/string.h"
#include "db/classes/class_support.h"
#include "db/classes/database/database_routines.h"
#include "db/classes/fields/field_values.h"
#include "db/tables/engine_database.h"
#include "db/tables/record_format.h"
#include "runtime/objects/class_records.h"
#include "runtime/objects/objects.h"
#include "values/numbers/numbers.h"

namespace vx {
namespace db {
namespace {

// Keeps a record's values as texts in a linked list of DBValue nodes and converts them on the way
// in and out. The text, double, integer and date setters produce a text and pass it through Set to
// SetRecordColumn, which replaces a node's text or puts a new node at the head; the matching
// getters find the node by name and convert its text back. Nodes hold references to their column
// name and text until DestroyRecord gives them back. Rows copied from a cursor are built with
// AppendRecordValue instead and read by position.
ClassRecord* gRecordClass = nullptr;

DatabaseRecordObject* AsRecord(RuntimeObject* o) { return reinterpret_cast<DatabaseRecordObject*>(o); }

void DestroyRecord(RuntimeObject* object, ClassRecord*) {
  DatabaseRecordObject* r = AsRecord(object);
  while (DBValue* v = r->values) {
    // The head moves on before the node is deleted, so the list never points at a freed node and
    // ends up nil.
    r->values = v->next;
    str::release(v->column);
    str::release(v->text);
    delete v;
  }
}

// Lends the node's text without adding a reference: it holds only until the column is set again or
// the record is destroyed. A caller that hands it out must retain it first.
RuntimeString* ColumnText(RuntimeObject* record, RuntimeString* name) {
  DBValue* v = record ? FindRecordColumn(AsRecord(record), name) : nullptr;
  return v ? v->text : nullptr;
}

}  // namespace

ClassRecord* DatabaseRecordClass() {
  if (gRecordClass) return gRecordClass;  // class records live until the process ends
  gRecordClass = MakeDatabaseClass("DatabaseRecord", sizeof(DatabaseRecordObject), DestroyRecord, true);
  return gRecordClass;
}

DBValue* FindRecordColumn(DatabaseRecordObject* r, RuntimeString* column) {
  for (DBValue* v = r->values; v; v = v->next)
    if (str::compareFolded(v->column, column) == 0) return v;
  return nullptr;
}

void SetRecordColumn(DatabaseRecordObject* r, RuntimeString* column, RuntimeString* text, int32_t type) {
  if (DBValue* v = FindRecordColumn(r, column)) {
    // The caller's reference to the new text is already counted, so setting a column to the text
    // it holds now does not free it here.
    str::release(v->text);
    // The type code stays: a column first set as text and then as the integer 42 holds "42", still
    // marked kTypeText.
    v->text = text;
    return;
  }
  // Only the name is retained, because the caller's reference to text moves into the node.
  str::retain(column);
  r->values = new DBValue{r->values, column, text, type};
}

// Does not look for an equal name, so several nodes may share one or have nil;
// ScrollableCursorGetRow passes nil for each column.
void AppendRecordValue(DatabaseRecordObject* r, RuntimeString* column, RuntimeString* text, int32_t type) {
  DBValue** end = &r->values;
  while (*end) end = &(*end)->next;
  str::retain(column);
  *end = new DBValue{nullptr, column, text, type};
}

DBValue* RecordValues(RuntimeObject* record) {
  // The class check makes an object of another class count as a record without values.
  return record && ObjectIsa(record, DatabaseRecordClass()) ? AsRecord(record)->values : nullptr;
}

}  // namespace db
}  // namespace vx

using namespace vx;
using namespace vx::db;

namespace {
void Set(RuntimeObject* record, RuntimeString* name, RuntimeString* text, int32_t type) {
  if (!record) {
    // Set takes over the reference to text even without a record, so the setters need no check of
    // their own.
    str::release(text);
    return;
  }
  SetRecordColumn(AsRecord(record), name, text, type);
}
}  // namespace

extern "C" {

RuntimeString* getDatabaseRecordColumn(RuntimeObject* record, RuntimeString* name) {
  RuntimeString* text = ColumnText(record, name);
  str::retain(text);
  return text;
}

void setDatabaseRecordColumn(RuntimeObject* record, RuntimeString* name, RuntimeString* value) {
  // Set consumes one reference, and the caller keeps its own.
  str::retain(value);
  Set(record, name, value, kTypeText);
}

double getDatabaseRecordDoubleColumn(RuntimeObject* record, RuntimeString* name) {
  return StringVal(ColumnText(record, name));
}

void setDatabaseRecordDoubleColumn(RuntimeObject* record, RuntimeString* name, double value) {
  Set(record, name, StringStr(value), kTypeDouble);
}

int32_t getDatabaseRecordIntegerColumn(RuntimeObject* record, RuntimeString* name) {
  return IntegerFromText(TextOf(ColumnText(record, name)));
}

void setDatabaseRecordIntegerColumn(RuntimeObject* record, RuntimeString* name, int32_t value) {
  Set(record, name, DecimalText(value), kTypeInteger);
}

RuntimeObject* getDatabaseRecordDateColumn(RuntimeObject* record, RuntimeString* name) {
  return DateFromText(TextOf(ColumnText(record, name)));
}

void setDatabaseRecordDateColumn(RuntimeObject* record, RuntimeString* name, RuntimeObject* date) {
  // A nil date leaves the column as it was; it does not clear it.
  if (date) Set(record, name, DateText(date), kTypeDate);
}

// No conversion between pictures and PICT data is defined: the getter has no
// picture, and the setter stores an empty text for a picture.
RuntimeObject* getDatabaseRecordMacPictColumn(RuntimeObject*, RuntimeString*) { return nullptr; }

void setDatabaseRecordMacPictColumn(RuntimeObject* record, RuntimeString* name, RuntimeObject* picture) {
  if (picture) Set(record, name, nullptr, kTypeText);
}

int32_t DatabaseRecordFieldCount(RuntimeObject* record) {
  int32_t n = 0;
  for (DBValue* v = RecordValues(record); v; v = v->next) ++n;
  return n;
}

RuntimeString* DatabaseRecordGetIndString(RuntimeObject* record, int32_t index) {
  // Counting starts at 1 from the head: after setting A, B and C in turn, index 1 gives C. Index 0
  // or a negative one matches no node.
  int32_t n = 1;
  for (DBValue* v = RecordValues(record); v; v = v->next, ++n) {
    if (n == index) {
      str::retain(v->text);
      return v->text;
    }
  }
  return nullptr;
}

}  // extern "C"
