// The seventeen binding interfaces, their registration and the lookup and
// call of their methods by name.
#include "runtime/binding/binding_interfaces.h"

#include <cstring>

#include "base/memory/assertion.h"
#include "base/strings/string.h"
#include "runtime/objects/class_records.h"
#include "runtime/objects/objects.h"

// The Win32 headers map RegisterClass to RegisterClassA; here it is the class table's.
#undef RegisterClass

namespace vx {

namespace {
struct InterfaceInfo {
  const char* name;
  const char* methods[3];
};

constexpr InterfaceInfo kInterfaces[kInterfaceCount] = {
    {"StringProvider", {"getString"}},
    {"StringInterface", {"setString"}},
    {"ListInterface", {"BindList"}},
    {"BooleanProvider", {"getBoolean", "setBoolean"}},
    {"actionSource", {"addActionNotificationReceiver", "removeActionNotificationReceiver"}},
    {"actionNotificationReceiver", {"PerformAction"}},
    {"DataAvailableProvider", {"dataAvailable"}},
    {"dataNotifier", {"addDataNotificationReceiver", "removeDataNotificationReceiver"}},
    {"dataNotificationReceiver", {"dataChanged"}},
    {"listSelectionNotifier", {"addListSelectionNotificationReceiver", "removeListSelectionNotificationReceiver"}},
    {"listSelectionNotificationReceiver", {"selectionChanging", "selectionChanged"}},
    {"bindingInterface", {"bind"}},
    {"bindingPartInterface", {"getBoundPart"}},
    {"listDataProvider", {"GetCount", "GetRow"}},
    {"listDataNotifier", {"addListDataNotificationReceiver", "removeListDataNotificationReceiver"}},
    {"listDataNotificationReceiver", {"listDataInsertedRow", "listDataRemovedRow", "listDataReload"}},
    {"tupleInterface", {"FieldCount", "getIndString"}},
};

ClassRecord* gInterfaces[kInterfaceCount] = {};

uint32_t SlotOf(const ClassRecord* iface, const char* method) {
  int32_t n = static_cast<int32_t>(std::strlen(method));
  for (const MethodNode* m = iface->methodList; m; m = m->next) {
    if (str::compareFolded(str::text(m->name), str::length(m->name), method, n) == 0) return m->slot;
  }
  return 0;
}

// A class made after the class list was linked gets its tables on first use.
void EnsureLinked(ClassRecord* cls, InterfaceEntry* e) {
  if (!e->table) LinkClassTables(cls);
}
}  // namespace

void RegisterBindingInterfaces() {
  if (gInterfaces[0]) return;
  for (int32_t i = 0; i < kInterfaceCount; ++i) {
    ClassRecord* cls = NewClassRecord(kInterfaces[i].name);
    cls->builtIn = 1;
    cls->isInterface = 1;
    uint32_t slot = 0;
    for (const char* method : kInterfaces[i].methods) {
      if (!method) break;
      RuntimeString* name = str::makeC(method);
      MethodNode* m = AppendMethod(cls, name, nullptr);
      str::release(name);
      m->flags |= kMethodIsInterface;
      m->slot = ++slot;
    }
    RegisterClass(cls);
    gInterfaces[i] = cls;
  }
}

ClassRecord* InterfaceClass(Interface i) {
  RegisterBindingInterfaces();
  return gInterfaces[static_cast<int32_t>(i)];
}

bool Implements(const RuntimeObject* object, Interface i) {
  return object && ClassImplements(object->cls, InterfaceClass(i));
}

CodeAddress InterfaceMethodOf(const RuntimeObject* object, const ClassRecord* iface, const char* method) {
  if (!object || !iface) return nullptr;
  uint32_t slot = SlotOf(iface, method);
  if (!slot) return nullptr;
  for (ClassRecord* c = object->cls; c; c = c->superclass) {
    for (InterfaceEntry* e = c->interfaceList; e; e = e->next) {
      if (e->interfaceClass != iface) continue;
      EnsureLinked(c, e);
      if (slot < e->tableLength) return e->table[slot];
      ReportAssertion(kAssertConsistency, "interfaceUtil", 70);
      return nullptr;
    }
  }
  return nullptr;
}

CodeAddress InterfaceMethod(const RuntimeObject* object, Interface i, const char* method) {
  return InterfaceMethodOf(object, InterfaceClass(i), method);
}

void AddInterfaceImplementation(ClassRecord* cls, Interface i, const InterfaceMethodRoutine* methods, int32_t count) {
  PrependInterface(cls, InterfaceClass(i));
  for (int32_t k = 0; k < count; ++k) {
    RuntimeString* name = str::makeC(methods[k].name);
    AppendMethod(cls, name, methods[k].routine);
    str::release(name);
  }
}

namespace bind {
namespace {
template <typename F>
F Routine(RuntimeObject* o, Interface i, const char* method) {
  return reinterpret_cast<F>(InterfaceMethod(o, i, method));
}
using Get32 = uint32_t (*)(RuntimeObject*);
using Set32 = void (*)(RuntimeObject*, uint32_t);
using GetObject = RuntimeObject* (*)(RuntimeObject*, uint32_t);
using Pass = void (*)(RuntimeObject*, RuntimeObject*);
using Plain = void (*)(RuntimeObject*);
}  // namespace

bool GetBoolean(RuntimeObject* o, bool fallback) {
  auto f = Routine<Get32>(o, Interface::BooleanProvider, "getBoolean");
  return f ? (f(o) & 0xFF) != 0 : fallback;
}
void SetBoolean(RuntimeObject* o, bool value) {
  if (auto f = Routine<Set32>(o, Interface::BooleanProvider, "setBoolean")) f(o, value ? 1 : 0);
}
RuntimeString* GetString(RuntimeObject* o) {
  auto f = Routine<RuntimeString* (*)(RuntimeObject*)>(o, Interface::StringProvider, "getString");
  return f ? f(o) : nullptr;
}
void SetString(RuntimeObject* o, RuntimeString* text) {
  if (auto f = Routine<void (*)(RuntimeObject*, RuntimeString*)>(o, Interface::StringInterface, "setString")) {
    f(o, text);
  }
}
bool DataAvailable(RuntimeObject* o) {
  auto f = Routine<Get32>(o, Interface::DataAvailableProvider, "dataAvailable");
  return f ? (f(o) & 0xFF) != 0 : true;
}
void PerformAction(RuntimeObject* o) {
  if (auto f = Routine<Plain>(o, Interface::ActionNotificationReceiver, "PerformAction")) f(o);
}
void DataChanged(RuntimeObject* o) {
  if (auto f = Routine<Plain>(o, Interface::DataNotificationReceiver, "DataChanged")) f(o);
}
void AddDataReceiver(RuntimeObject* notifier, RuntimeObject* receiver) {
  if (auto f = Routine<Pass>(notifier, Interface::DataNotifier, "addDataNotificationReceiver")) f(notifier, receiver);
}
void RemoveDataReceiver(RuntimeObject* notifier, RuntimeObject* receiver) {
  if (auto f = Routine<Pass>(notifier, Interface::DataNotifier, "removeDataNotificationReceiver")) {
    f(notifier, receiver);
  }
}
void AddActionReceiver(RuntimeObject* source, RuntimeObject* receiver) {
  if (auto f = Routine<Pass>(source, Interface::ActionSource, "addActionNotificationReceiver")) f(source, receiver);
}
void Bind(RuntimeObject* binder, RuntimeObject* source, RuntimeObject* dest) {
  if (auto f = Routine<void (*)(RuntimeObject*, RuntimeObject*, RuntimeObject*)>(binder, Interface::BindingInterface,
                                                                                  "bind")) {
    f(binder, source, dest);
  }
}
void BindList(RuntimeObject* list, RuntimeObject* data) {
  if (auto f = Routine<Pass>(list, Interface::ListInterface, "BindList")) f(list, data);
}
RuntimeObject* GetBoundPart(RuntimeObject* o, RuntimeString* part) {
  auto f = Routine<RuntimeObject* (*)(RuntimeObject*, RuntimeString*)>(o, Interface::BindingPartInterface,
                                                                        "getBoundPart");
  return f ? f(o, part) : nullptr;
}
int32_t GetCount(RuntimeObject* data, int32_t fallback) {
  auto f = Routine<Get32>(data, Interface::ListDataProvider, "GetCount");
  return f ? static_cast<int32_t>(f(data)) : fallback;
}
RuntimeObject* GetRow(RuntimeObject* data, int32_t row) {
  auto f = Routine<GetObject>(data, Interface::ListDataProvider, "GetRow");
  return f ? f(data, static_cast<uint32_t>(row)) : nullptr;
}
int32_t FieldCount(RuntimeObject* row, int32_t fallback) {
  auto f = Routine<Get32>(row, Interface::TupleInterface, "FieldCount");
  return f ? static_cast<int32_t>(f(row)) : fallback;
}
RuntimeString* GetIndString(RuntimeObject* row, int32_t field) {
  auto f = Routine<RuntimeString* (*)(RuntimeObject*, uint32_t)>(row, Interface::TupleInterface, "getIndString");
  return f ? f(row, static_cast<uint32_t>(field)) : nullptr;
}
void ListDataReload(RuntimeObject* receiver) {
  if (auto f = Routine<Plain>(receiver, Interface::ListDataNotificationReceiver, "listDataReload")) f(receiver);
}
void AddListDataReceiver(RuntimeObject* notifier, RuntimeObject* receiver) {
  if (auto f = Routine<Pass>(notifier, Interface::ListDataNotifier, "addListDataNotificationReceiver")) {
    f(notifier, receiver);
  }
}
void RemoveListDataReceiver(RuntimeObject* notifier, RuntimeObject* receiver) {
  if (auto f = Routine<Pass>(notifier, Interface::ListDataNotifier, "removeListDataNotificationReceiver")) {
    f(notifier, receiver);
  }
}
void SelectionChanging(RuntimeObject* receiver) {
  if (auto f = Routine<Plain>(receiver, Interface::ListSelectionNotificationReceiver, "selectionChanging")) {
    f(receiver);
  }
}
void SelectionChanged(RuntimeObject* receiver) {
  if (auto f = Routine<Plain>(receiver, Interface::ListSelectionNotificationReceiver, "selectionChanged")) {
    f(receiver);
  }
}
}  // namespace bind

}  // namespace vx
