// The database classes' layer: their class records, the methods that
// compiled code and the binding interfaces reach by name, and the project
// databases of the application image.
#include "base/strings/string.h"
#include "db/classes/database/database_object.h"
#include "db/classes/database_cursor.h"
#include "db/classes/fields/cursor_field.h"
#include "db/classes/rows/database_record.h"
#include "db/classes/rows/scrollable_cursor.h"
#include "runtime/loader/image_bounds.h"
#include "runtime/objects/class_records.h"
#include "runtime/objects/objects.h"
#include "runtime/startup/startup.h"

namespace vx {
namespace db {
namespace {

void AddMethod(ClassRecord* cls, const char* name, CodeAddress routine) {
  RuntimeString* s = str::makeC(name);
  AppendMethod(cls, s, routine);
  str::release(s);
}

// Project item kind 10: the engine name's length and bytes, then the
// descriptor's address and length. The Database connects on first use.
bool ProjectDatabase(const uint32_t* words, uint32_t wordCount, RuntimeObject** made) {
  if (wordCount < 4) return false;
  const SectionBounds& data = DataSection();
  uint32_t kindLength = words[0], descriptorLength = words[3];
  uintptr_t kind = words[1], descriptor = words[2];
  if ((kindLength && !data.Contains(kind, kindLength)) || (descriptorLength && !data.Contains(descriptor, descriptorLength)) ||
      kindLength > 0x7FFFFFFF || descriptorLength > 0x7FFFFFFF) {
    return false;
  }
  RuntimeObject* object = CreateInstance(DatabaseClass());
  if (!object) return false;
  DatabaseObject* d = AsDatabase(object);
  d->kind = kindLength ? str::make(reinterpret_cast<CodeAddress>(kind), int32_t(kindLength)) : nullptr;
  d->descriptor = reinterpret_cast<const uint8_t*>(descriptor);
  d->descriptorLength = int32_t(descriptorLength);
  *made = object;
  return true;
}

}  // namespace
}  // namespace db

void InstallDatabaseClasses() {
  using namespace db;
  RegisterBuiltInClasses();
  DatabaseClass();
  DatabaseCursorClass();
  ClassRecord* field = DatabaseCursorFieldClass();
  if (!field->methodList) {
    AddMethod(field, "getString", reinterpret_cast<CodeAddress>(&databaseCursorFieldGetString));
    AddMethod(field, "setString", reinterpret_cast<CodeAddress>(&databaseCursorFieldSetString));
  }
  ClassRecord* record = DatabaseRecordClass();
  if (!record->methodList) {
    AddMethod(record, "FieldCount", reinterpret_cast<CodeAddress>(&DatabaseRecordFieldCount));
    AddMethod(record, "getIndString", reinterpret_cast<CodeAddress>(&DatabaseRecordGetIndString));
  }
  ClassRecord* scrollable = ScrollableCursorClass();
  if (!scrollable->methodList) {
    AddMethod(scrollable, "ScrollableCursor", reinterpret_cast<CodeAddress>(&ScrollableCursorConstructor));
    AddMethod(scrollable, "GetCount", reinterpret_cast<CodeAddress>(&ScrollableCursorGetCount));
    AddMethod(scrollable, "GetRow", reinterpret_cast<CodeAddress>(&ScrollableCursorGetRow));
  }
  ClassRecord* query = DatabaseQueryClass();
  if (!query->methodList) {
    AddMethod(query, "RunQuery", reinterpret_cast<CodeAddress>(&databaseQueryRunQuery));
    AddMethod(query, "GetCount", reinterpret_cast<CodeAddress>(&DatabaseQueryGetCount));
    AddMethod(query, "GetRow", reinterpret_cast<CodeAddress>(&DatabaseQueryGetRow));
    AddMethod(query, "addListDataNotificationReceiver", reinterpret_cast<CodeAddress>(&DatabaseQueryAddReceiver));
    AddMethod(query, "removeListDataNotificationReceiver", reinterpret_cast<CodeAddress>(&DatabaseQueryRemoveReceiver));
    AddMethod(query, "PerformAction", reinterpret_cast<CodeAddress>(&databaseQueryRunQuery));
    AddMethod(query, "setString", reinterpret_cast<CodeAddress>(&databaseQuerySetParameter));
  }
  SetProjectItemBuilder(10, ProjectDatabase);
}

}  // namespace vx
