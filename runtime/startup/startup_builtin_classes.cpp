// The built-in classes that are not controls, with the names, superclasses and
// instance sizes compiled applications rely on. Their behaviour (constructors,
// destructors, properties) is attached by the layers that implement them.
#include <cstring>

#include "base/strings/string.h"
#include "runtime/binding/binding_interfaces.h"
#include "runtime/exceptions/exceptions.h"
#include "runtime/objects/class_records.h"
#include "runtime/startup/startup.h"

namespace vx {

namespace {
// Two constant tables become registered class records, with the exception classes registered
// between them and the binding interfaces last. RegisterTable resolves a superclass by name when
// it reaches the row, so the order of rows matters. The Application record also receives its event
// table and is remembered in gApplication. ApplicationClassRecord registers on demand, so it can
// be called before RuntimeInit has reached that step.
struct BuiltInClassInfo {
  const char* name;
  const char* alternateName;
  const char* superclass;
  // The size of the whole object, including the superclass's part: MenuItem and QuitMenuItem are
  // both 72, so the subclass adds no space.
  uint32_t instanceSize;
  uint8_t secondFlag;
};

// The exception classes come from the exception layer, between Date and
// Clipboard in this order.
constexpr BuiltInClassInfo kBeforeExceptions[] = {
    {"Application", "VXApplication", nullptr, 28, 0},
    {"SystemClass", nullptr, nullptr, 24, 0},
    {"MenuItem", nullptr, nullptr, 72, 0},
    {"QuitMenuItem", nullptr, "MenuItem", 72, 0},
    {"FolderItem", nullptr, nullptr, 32, 1},
    {"TextInputStream", nullptr, nullptr, 1060, 0},
    {"TextOutputStream", nullptr, nullptr, 32, 0},
    {"BinaryStream", nullptr, nullptr, 32, 0},
    {"Date", "java/util/Date", nullptr, 36, 1},
};
// No row here names a superclass, so nothing in this table depends on an earlier row.
constexpr BuiltInClassInfo kAfterExceptions[] = {
    {"Clipboard", nullptr, nullptr, 32, 1},
    {"DragItem", nullptr, nullptr, 72, 0},
    {"Screen", nullptr, nullptr, 44, 0},
    {"Sys$Keyboard", nullptr, nullptr, 24, 0},
    {"Thread", nullptr, nullptr, 32, 0},
    {"Semaphore", nullptr, nullptr, 28, 1},
    {"CriticalSection", nullptr, nullptr, 48, 1},
    {"MemoryBlock", nullptr, nullptr, 36, 0},
    {"CollectionElement", nullptr, nullptr, 24, 0},
    {"Collection", nullptr, nullptr, 28, 1},
    {"Variant", nullptr, nullptr, 40, 0},
    {"TextEncoding", nullptr, nullptr, 44, 0},
    {"TextConverter", nullptr, nullptr, 36, 0},
    {"ObjectCursor", nullptr, nullptr, 32, 0},
    {"Runtime", nullptr, nullptr, 24, 0},
};

// StartApplicationObject sends Open, Activate and NewDocument by these names, so a renamed row
// needs its sender changed as well.
EventTableEntry gApplicationEvents[] = {
    {0, "Open", nullptr, nullptr, 0, nullptr},
    {0, "Close", nullptr, nullptr, 0, nullptr},
    {0, "EnableMenuItems", nullptr, nullptr, 0, nullptr},
    {0, "NewDocument", nullptr, nullptr, 0, nullptr},
    {0, "OpenDocument", "item As FolderItem", nullptr, 0, nullptr},
    {0, "HandleAppleEvent", "event As AppleEvent, eventClass As String, eventID As String", "Boolean", 0, nullptr},
    {0, "Activate", nullptr, nullptr, 0, nullptr},
    {0, "Deactivate", nullptr, nullptr, 0, nullptr},
};

// Set while the first table is registered. A non-nil value also tells RegisterBuiltInClasses that
// its work is done.
ClassRecord* gApplication = nullptr;

void RegisterTable(const BuiltInClassInfo* table, int count) {
  for (int i = 0; i < count; ++i) {
    const BuiltInClassInfo& info = table[i];
    ClassRecord* cls = NewClassRecord(info.name);
    if (info.alternateName) cls->alternateName = str::makeC(info.alternateName);
    // The superclass must already be registered: QuitMenuItem finds MenuItem only because
    // MenuItem's row comes before it.
    if (info.superclass) cls->superclass = FindClassC(info.superclass);
    cls->instanceSize = info.instanceSize;
    cls->builtIn = 1;
    cls->secondFlag = info.secondFlag;
    RegisterClass(cls);
    if (std::strcmp(info.name, "Application") == 0) {
      AttachEventTable(cls, gApplicationEvents, sizeof gApplicationEvents / sizeof gApplicationEvents[0]);
      gApplication = cls;
    }
  }
}
}  // namespace

void RegisterBuiltInClasses() {
  // RuntimeInit and ApplicationClassRecord both come through here; without this test the second
  // call would register every class again.
  if (gApplication) return;
  RegisterTable(kBeforeExceptions, sizeof kBeforeExceptions / sizeof kBeforeExceptions[0]);
  RegisterExceptionClasses();
  RegisterTable(kAfterExceptions, sizeof kAfterExceptions / sizeof kAfterExceptions[0]);
  RegisterBindingInterfaces();
}

ClassRecord* ApplicationClassRecord() {
  RegisterBuiltInClasses();
  return gApplication;
}

}  // namespace vx
