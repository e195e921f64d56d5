// The four binder classes a window description connects two members with:
// enablingBinder, stringBinder, actionBinder and listBinder.
#include "base/strings/string.h"
#include "runtime/binding/binding_interfaces.h"
#include "runtime/objects/class_records.h"
#include "runtime/objects/objects.h"
#include "runtime/objects/properties.h"
#include "ui/binding/bound_objects.h"
#include "ui/windows/window_classes.h"
#include "ui/windows/window_routines.h"

#undef RegisterClass

namespace vx {
namespace ui {

namespace {
// Implements the four binder classes and registers them with the runtime. Binding an
// enablingBinder or stringBinder goes through BindValue, which stores both objects in the binder,
// adds it to the source's data receivers and applies the current value; DataChanged later runs the
// same update function. actionBinder and listBinder leave the binder untouched and pass the two
// objects on to the binding layer. The cast here is valid only for instances created with the size
// of ValueBinderObject.
ValueBinderObject* V(RuntimeObject* o) { return reinterpret_cast<ValueBinderObject*>(o); }

// The destination's Enabled through its class's property table, so a plug-in
// control with an Enabled property is served like a built-in one.
void SetEnabled(RuntimeObject* dest, bool on) {
  if (!dest) return;
  if (IsControlObject(dest)) {
    controlEnabledSetter(dest, 0, on ? 1 : 0);
    return;
  }
  const PropertyEntry* p = FindProperty(dest->cls, "Enabled", 7);
  // A class without an Enabled property, or with one that has no setter, is left as it is.
  if (p && p->setter) p->setter(dest, p->parameter, on ? 1 : 0);
}

// enablingBinder and stringBinder register with their source the same way.
void BindValue(RuntimeObject* binder, RuntimeObject* source, RuntimeObject* dest, void (*changed)(RuntimeObject*)) {
  ValueBinderObject* b = V(binder);
  RetainObject(binder);  // leaving the old source's list must not free it here
  // On a second bind the binder must leave the old source before the field is overwritten, or the
  // old source would go on notifying it.
  if (b->source) bind::RemoveDataReceiver(b->source, binder);
  b->source = source;
  b->dest = dest;
  bind::AddDataReceiver(source, binder);
  // Applies the source's present value at once. It must come after the fields are set, because the
  // update function reads source and dest from the binder.
  changed(binder);
  // Gives back the reference taken above; it may be the last one, so nothing may use the binder
  // after this.
  ReleaseObject(binder);
}

void EnablingChanged(RuntimeObject* binder) {
  ValueBinderObject* b = V(binder);
  SetEnabled(b->dest, bind::GetBoolean(b->source, false));
}
void EnablingBind(RuntimeObject* binder, RuntimeObject* source, RuntimeObject* dest) {
  BindValue(binder, source, dest, EnablingChanged);
}

void StringChanged(RuntimeObject* binder) {
  ValueBinderObject* b = V(binder);
  RuntimeObject* dest = b->dest;
  RuntimeString* text = bind::GetString(b->source);
  // Text and availability are both read before the destination is written, so setting it cannot
  // affect what this update uses.
  bool available = bind::DataAvailable(b->source);
  bind::SetString(dest, text);
  // The reference from GetString is given up only after SetString has used the text.
  str::release(text);
  // A control is also disabled while the source has no data; any other destination gets only the
  // text.
  if (IsControlObject(dest)) controlEnabledSetter(dest, 0, available ? 1 : 0);
}
void StringBind(RuntimeObject* binder, RuntimeObject* source, RuntimeObject* dest) {
  BindValue(binder, source, dest, StringChanged);
}

void ActionBind(RuntimeObject*, RuntimeObject* source, RuntimeObject* dest) { bind::AddActionReceiver(source, dest); }
// BindList takes the destination first, the reverse of the order in which bind receives the two.
void ListBind(RuntimeObject*, RuntimeObject* source, RuntimeObject* dest) { bind::BindList(dest, source); }

ClassRecord* Binder(const char* name, uint32_t size) {
  ClassRecord* cls = NewClassRecord(name);
  cls->builtIn = 1;
  cls->instanceSize = size;
  return cls;
}
// The two overloads accept only the signatures of DataChanged and bind, so a routine of another
// shape fails to compile instead of being cast.
CodeAddress A(void (*f)(RuntimeObject*)) { return reinterpret_cast<CodeAddress>(f); }
CodeAddress A(void (*f)(RuntimeObject*, RuntimeObject*, RuntimeObject*)) { return reinterpret_cast<CodeAddress>(f); }
}  // namespace

void RegisterBinderClasses() {
  ClassRecord* enabling = Binder("enablingBinder", sizeof(ValueBinderObject));
  InterfaceMethodRoutine enablingChanged[] = {{"DataChanged", A(EnablingChanged)}};
  InterfaceMethodRoutine enablingBind[] = {{"bind", A(EnablingBind)}};
  AddInterfaceImplementation(enabling, Interface::DataNotificationReceiver, enablingChanged, 1);
  AddInterfaceImplementation(enabling, Interface::BindingInterface, enablingBind, 1);
  // Each class is registered only after its interfaces have been added.
  RegisterClass(enabling);

  // A plain object is enough, since ActionBind stores nothing in the binder.
  ClassRecord* action = Binder("actionBinder", sizeof(RuntimeObject));
  InterfaceMethodRoutine actionBind[] = {{"bind", A(ActionBind)}};
  AddInterfaceImplementation(action, Interface::BindingInterface, actionBind, 1);
  RegisterClass(action);

  ClassRecord* string = Binder("stringBinder", sizeof(ValueBinderObject));
  InterfaceMethodRoutine stringBind[] = {{"bind", A(StringBind)}};
  InterfaceMethodRoutine stringChanged[] = {{"DataChanged", A(StringChanged)}};
  AddInterfaceImplementation(string, Interface::BindingInterface, stringBind, 1);
  AddInterfaceImplementation(string, Interface::DataNotificationReceiver, stringChanged, 1);
  RegisterClass(string);

  ClassRecord* list = Binder("listBinder", 32);
  InterfaceMethodRoutine listBind[] = {{"bind", A(ListBind)}};
  AddInterfaceImplementation(list, Interface::BindingInterface, listBind, 1);
  RegisterClass(list);
}

}  // namespace ui
}  // namespace vx
