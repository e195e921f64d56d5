// The seventeen built-in interfaces through which controls and database
// objects pass values and notifications, and the call of an interface method
// by name.
#pragma once
#include <cstdint>

#include "runtime/objects/object_layout.h"

namespace vx {

// In the order they are registered; each interface's methods take the slots
// 1, 2, 3 in the order its record lists them.
enum class Interface : int32_t {
  StringProvider,
  StringInterface,
  ListInterface,
  BooleanProvider,
  ActionSource,
  ActionNotificationReceiver,
  DataAvailableProvider,
  DataNotifier,
  DataNotificationReceiver,
  ListSelectionNotifier,
  ListSelectionNotificationReceiver,
  BindingInterface,
  BindingPartInterface,
  ListDataProvider,
  ListDataNotifier,
  ListDataNotificationReceiver,
  TupleInterface,
};
constexpr int32_t kInterfaceCount = 17;

// Registers the interface records (instance size 24, built-in, is-interface)
// with their numbered methods. Idempotent.
void RegisterBindingInterfaces();
ClassRecord* InterfaceClass(Interface i);

// The object's class or one of its superclasses lists the interface.
bool Implements(const RuntimeObject* object, Interface i);

// The object's routine for the interface method of that name (compared
// folded), or nil: nil for a nil object, a name the interface lacks or a class
// chain without the interface. A slot past the entry's table is reported
// (source "interfaceUtil", line 70) and answers nil.
CodeAddress InterfaceMethod(const RuntimeObject* object, Interface i, const char* method);
// The same lookup for an interface record given by the caller (plug-ins name
// interfaces by their class).
CodeAddress InterfaceMethodOf(const RuntimeObject* object, const ClassRecord* iface, const char* method);

// Gives a built-in class an interface entry and the method nodes that
// implement it, named as the interface names them (so the class links).
struct InterfaceMethodRoutine {
  const char* name;
  CodeAddress routine;
};
void AddInterfaceImplementation(ClassRecord* cls, Interface i, const InterfaceMethodRoutine* methods, int32_t count);

// The calls of the interface methods the runtime itself makes, each through
// InterfaceMethod; a missing routine skips the call and answers the default
// (false, the empty string, nil, 0; true for dataAvailable).
namespace bind {
bool GetBoolean(RuntimeObject* o, bool fallback = false);
void SetBoolean(RuntimeObject* o, bool value);
RuntimeString* GetString(RuntimeObject* o);  // a new reference
void SetString(RuntimeObject* o, RuntimeString* text);
bool DataAvailable(RuntimeObject* o);
void PerformAction(RuntimeObject* o);
void DataChanged(RuntimeObject* o);
void AddDataReceiver(RuntimeObject* notifier, RuntimeObject* receiver);
void RemoveDataReceiver(RuntimeObject* notifier, RuntimeObject* receiver);
void AddActionReceiver(RuntimeObject* source, RuntimeObject* receiver);
void Bind(RuntimeObject* binder, RuntimeObject* source, RuntimeObject* dest);
void BindList(RuntimeObject* list, RuntimeObject* data);
// getBoundPart; nil when the object lacks it.
RuntimeObject* GetBoundPart(RuntimeObject* o, RuntimeString* part);
int32_t GetCount(RuntimeObject* data, int32_t fallback = 0);
RuntimeObject* GetRow(RuntimeObject* data, int32_t row);  // a new reference
int32_t FieldCount(RuntimeObject* row, int32_t fallback);
RuntimeString* GetIndString(RuntimeObject* row, int32_t field);  // a new reference
void ListDataReload(RuntimeObject* receiver);
void AddListDataReceiver(RuntimeObject* notifier, RuntimeObject* receiver);
void RemoveListDataReceiver(RuntimeObject* notifier, RuntimeObject* receiver);
void SelectionChanging(RuntimeObject* receiver);
void SelectionChanged(RuntimeObject* receiver);
}  // namespace bind

}  // namespace vx
