// The database classes' layer: their class records, their methods and the
// binding interfaces they implement, and the project databases of the
// application image.
#include <cstddef>

#include "base/strings/string.h"
#include "db/classes/database/database_object.h"
#include "db/classes/database_cursor.h"
#include "db/classes/fields/cursor_field.h"
#include "db/classes/rows/database_record.h"
#include "db/classes/rows/scrollable_cursor.h"
#include "runtime/binding/binding_interfaces.h"
#include "runtime/loader/image_bounds.h"
#include "runtime/objects/class_records.h"
#include "runtime/objects/objects.h"
#include "runtime/objects/properties.h"
#include "runtime/startup/startup.h"

namespace vx {
namespace db {
namespace {

// Fills the class records of the database classes at startup and makes Database objects out of the
// application image. InstallDatabaseClasses is the way in: it registers the built-in classes, then
// takes the records one at a time, adding methods, interface tables and, for the query,
// properties, all by routine address. A record that already has a method list is passed over. Last
// it sets ProjectDatabase as the builder of item kind 10, which checks the item's words against
// the data section and fills an instance without connecting.
template <typename F>
CodeAddress Routine(F* f) {
  return reinterpret_cast<CodeAddress>(f);
}

// The name string is made for this one call, and the reference made here is given back as soon as
// AppendMethod returns.
void AddMethod(ClassRecord* cls, const char* name, CodeAddress routine) {
  RuntimeString* s = str::makeC(name);
  AppendMethod(cls, s, routine);
  str::release(s);
}

// Project item kind 10: the engine name's length and bytes, then the
// descriptor's address and length. The Database connects on first use.
bool ProjectDatabase(const uint32_t* words, uint32_t wordCount, RuntimeObject** made) {
  // Words 0 to 3 are read below, so fewer cannot describe a database; further words are ignored.
  // On every false return *made is left as it was.
  if (wordCount < 4) return false;
  const SectionBounds& data = DataSection();
  uint32_t kindLength = words[0], descriptorLength = words[3];
  uintptr_t kind = words[1], descriptor = words[2];
  // A range is checked only when its length is not zero. The limit of 0x7FFFFFFF keeps the int32_t
  // casts below from turning negative: 0x80000000 would become -2147483648.
  if ((kindLength && !data.Contains(kind, kindLength)) || (descriptorLength && !data.Contains(descriptor, descriptorLength)) ||
      kindLength > 0x7FFFFFFF || descriptorLength > 0x7FFFFFFF) {
    return false;
  }
  // The instance is made only after the checks, so a rejected item leaves no object behind to
  // release.
  RuntimeObject* object = CreateInstance(DatabaseClass());
  if (!object) return false;
  DatabaseObject* d = AsDatabase(object);
  d->kind = kindLength ? str::make(reinterpret_cast<CodeAddress>(kind), int32_t(kindLength)) : nullptr;
  // The descriptor is not copied: the object points into the data section, so its bytes must stay
  // in place as long as the object may use them.
  d->descriptor = reinterpret_cast<const uint8_t*>(descriptor);
  d->descriptorLength = int32_t(descriptorLength);
  *made = object;
  return true;
}

}  // namespace
}  // namespace db

// Keeps no flag of its own for having run; each block below decides from the record's method list
// whether there is anything to add.
void InstallDatabaseClasses() {
  using namespace db;
  RegisterBuiltInClasses();
  DatabaseClass();
  DatabaseCursorClass();
  ClassRecord* field = DatabaseCursorFieldClass();
  // DatabaseCursorFieldClass returns the same record on every call, so without this test a second
  // installation would append the methods again.
  if (!field->methodList) {
    InterfaceMethodRoutine provider[] = {{"getString", Routine(&databaseCursorFieldGetString)}};
    AddInterfaceImplementation(field, Interface::StringProvider, provider, 1);
    AddMethod(field, "setString", Routine(&databaseCursorFieldSetString));
  }
  ClassRecord* record = DatabaseRecordClass();
  if (!record->methodList) {
    // The count passed with a table must match its entries, two here; a new entry needs the count
    // raised as well.
    InterfaceMethodRoutine tuple[] = {{"FieldCount", Routine(&DatabaseRecordFieldCount)},
                                      {"getIndString", Routine(&DatabaseRecordGetIndString)}};
    AddInterfaceImplementation(record, Interface::TupleInterface, tuple, 2);
  }
  ClassRecord* scrollable = ScrollableCursorClass();
  if (!scrollable->methodList) {
    AddMethod(scrollable, "ScrollableCursor", Routine(&ScrollableCursorConstructor));
    InterfaceMethodRoutine list[] = {{"GetCount", Routine(&ScrollableCursorGetCount)},
                                     {"GetRow", Routine(&ScrollableCursorGetRow)}};
    AddInterfaceImplementation(scrollable, Interface::ListDataProvider, list, 2);
  }
  ClassRecord* query = DatabaseQueryClass();
  if (!query->methodList) {
    AddMethod(query, "RunQuery", Routine(&databaseQueryRunQuery));
    InterfaceMethodRoutine list[] = {{"GetCount", Routine(&DatabaseQueryGetCount)},
                                     {"GetRow", Routine(&DatabaseQueryGetRow)}};
    AddInterfaceImplementation(query, Interface::ListDataProvider, list, 2);
    InterfaceMethodRoutine notifier[] = {{"addListDataNotificationReceiver", Routine(&DatabaseQueryAddReceiver)},
                                         {"removeListDataNotificationReceiver", Routine(&DatabaseQueryRemoveReceiver)}};
    AddInterfaceImplementation(query, Interface::ListDataNotifier, notifier, 2);
    // PerformAction leads to the same routine as RunQuery, so a change to that routine affects
    // both ways of running the query.
    InterfaceMethodRoutine action[] = {{"PerformAction", Routine(&databaseQueryRunQuery)}};
    AddInterfaceImplementation(query, Interface::ActionNotificationReceiver, action, 1);
    // Here setString sets a query parameter, while the field's method of the same name stages a
    // column change.
    InterfaceMethodRoutine text[] = {{"setString", Routine(&databaseQuerySetParameter)}};
    AddInterfaceImplementation(query, Interface::StringInterface, text, 1);
    // Plain stored fields; a window description names the Database by its
    // project object number.
    static PropertyEntry properties[] = {
        {0, "Database", nullptr, reinterpret_cast<PropertyGetter>(Routine(&objGetter)),
         reinterpret_cast<PropertySetter>(Routine(&objSetter)), int32_t(offsetof(DatabaseQueryObject, database))},
        {0, "SQLQuery", &kStringType, reinterpret_cast<PropertyGetter>(Routine(&stringGetter)),
         reinterpret_cast<PropertySetter>(Routine(&stringSetter)), int32_t(offsetof(DatabaseQueryObject, sqlQuery))},
    };
    // The class record exists only at run time, so the entry starts with a null type and gets it
    // here, before the table is attached. The table is static and so outlives this call.
    properties[0].type = DatabaseClass();
    AttachPropertyTable(query, properties, 2);
  }
  SetProjectItemBuilder(10, ProjectDatabase);
}

}  // namespace vx
