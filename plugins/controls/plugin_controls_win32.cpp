// Plug-in controls: PluginRegisterControl turns a control definition (either
// form) into a class under RectControl whose objects carry the plug-in's data
// from byte 92, with the definition's properties, methods and events.
#include <cstring>

#include "base/memory/memory.h"
#include "base/strings/string.h"
#include "plugins/controls/control_definition.h"
#include "plugins/controls/plugin_pane.h"
#include "runtime/objects/class_records.h"
#include "ui/controls/classes/control_classes.h"
#include "ui/windows/window_classes.h"

extern "C" {
// Turns a plug-in's control definition into a runtime class and remembers which definition belongs
// to which class. PluginRegisterControl reads the version word, widens a version 1 definition into
// the current form and hands the result to Register, which creates the class, links it into the
// gControls list and adds its members. Lookups by class, object or name walk that list, and
// Construct and Destruct use it to reach the plug-in's own callbacks. Definitions are kept by
// pointer, so their memory must stay valid as long as the classes are used.
void intInvalidateSetter(RuntimeObject* o, int32_t p, int32_t v);
void boolInvalidateSetter(RuntimeObject* o, int32_t p, uint32_t v);
void stringInvalidateSetter(RuntimeObject* o, int32_t p, RuntimeString* v);
void objInvalidateSetter(RuntimeObject* o, int32_t p, RuntimeObject* v);
}

namespace vx {
namespace plugins {

namespace {

struct PluginControl {
  PluginControl* next;
  ClassRecord* cls;
  const ControlDefinition* definition;
};
PluginControl* gControls = nullptr;  // newest first

// String and boolean types are recognised by address, and the rest by the word stored at the
// pointer, so type must not be null. Whatever is not a string, boolean or class gets the integer
// setter.
PropertySetter InvalidatingSetter(const void* type) {
  if (type == &kStringType) return reinterpret_cast<PropertySetter>(stringInvalidateSetter);
  if (type == &kBooleanType) return reinterpret_cast<PropertySetter>(boolInvalidateSetter);
  if (*static_cast<const uint32_t*>(type) == kClassRecordKind) return reinterpret_cast<PropertySetter>(objInvalidateSetter);
  return reinterpret_cast<PropertySetter>(intInvalidateSetter);
}

const BehaviourTable* BehaviourOf(const ClassRecord* cls) {
  // The nearest plug-in class up the chain decides, so a subclass of a plug-in control uses its
  // parent's table. The search stops there even if that definition's behaviour is null.
  for (; cls; cls = cls->superclass) {
    if (const ControlDefinition* d = ControlDefinitionOf(cls)) return d->behaviour;
  }
  return nullptr;
}

// Looks up exactly cls and not its superclasses, so a class without a definition of its own runs
// no plug-in callback here.
void Construct(RuntimeObject* o, ClassRecord* cls) {
  const ControlDefinition* d = ControlDefinitionOf(cls);
  if (d && d->behaviour && d->behaviour->constructor) d->behaviour->constructor(o);
}

void Destruct(RuntimeObject* o, ClassRecord* cls) {
  const ControlDefinition* d = ControlDefinitionOf(cls);
  if (d && d->behaviour && d->behaviour->destructor) d->behaviour->destructor(o);
}

// Each declaration parsed into an event of the class, its descriptor written
// back; the list keeps the declarations' order.
void AddEvents(ClassRecord* cls, EventDeclaration* events, uint32_t count) {
  // Finds the link that ends the list, so new events follow those already present and an empty
  // list needs no special case.
  EventDescriptor** tail = &cls->eventList;
  while (*tail) tail = &(*tail)->next;
  for (uint32_t i = 0; events && i < count; ++i) {
    Declaration d;
    // A declaration that does not parse is skipped, and its registered field keeps whatever it
    // held.
    if (!ParseDeclaration(events[i].declaration, FindAnyClass, &d)) continue;
    EventDescriptor* e = static_cast<EventDescriptor*>(NewRecord(sizeof(EventDescriptor)));
    e->next = nullptr;
    e->name = str::text(d.name);  // the declaration's strings are kept with it
    e->parameters = d.parameterText ? str::text(d.parameterText) : nullptr;
    e->result = d.resultTypeName ? str::text(d.resultTypeName) : nullptr;
    *tail = e;
    tail = &e->next;
    events[i].registered = e;
  }
}

void Register(const ControlDefinition* d, const ExportEntry* exports) {
  if (!d->name || !*d->name) return;
  int32_t n = int32_t(std::strlen(d->name));
  // A name that already belongs to a class is refused without a report, so the earlier class stays
  // in place.
  if (FindAnyClass(d->name, n)) return;
  ui::CreatePaneRoutine create = (d->flags & kControlNoWindow) ? nullptr : CreatePluginPane;
  // Objects need room for the 92 bytes before the plug-in's data plus the data itself: a dataSize
  // of 20 gives 112 bytes.
  ClassRecord* cls = ui::RegisterControlClass(d->name, ui::RectControlClass(), kControlDataOffset + d->dataSize,
                                              nullptr, 0, nullptr, 0, create, Destruct);
  cls->constructor = Construct;
  PluginControl* pc = static_cast<PluginControl*>(NewRecord(sizeof(PluginControl)));
  pc->cls = cls;
  pc->definition = d;
  pc->next = gControls;
  // Construct, Destruct and the pane code find the callbacks only through this list, so a class
  // that is not linked here would run none of them.
  gControls = pc;
  AddPropertyDefinitions(cls, d->properties, d->propertyCount, kControlDataOffset, InvalidatingSetter);
  AddMethodDefinitions(cls, d->methods, d->methodCount);
  AddEvents(cls, d->events, d->eventCount);
  // The event instance and interface fields exist only from version 4. Reading them from a version
  // 3 definition would run past the end of the plug-in's record.
  if (d->version >= 4) {
    AddEventInstanceDefinitions(cls, d->eventInstances, d->eventInstanceCount, exports);
    AddInterfaceNames(cls, d->interfaces);
  }
  LinkClassTables(cls);
}

// The version-1 form widened into a definition of the current form, kept
// for the life of the process.
const ControlDefinition* Widen(ControlDefinitionV1* v1, const ExportEntry* exports) {
  ControlDefinition* d = static_cast<ControlDefinition*>(NewRecord(sizeof(ControlDefinition)));
  std::memset(d, 0, sizeof *d);
  // Register will therefore read the event instance and interface fields, which the memset above
  // has left null and zero.
  d->version = 4;
  d->name = v1->name;
  d->dataSize = v1->dataSize;
  d->flags = v1->flags;
  // Version 1 has no default size fields, so a fixed size is supplied.
  d->defaultWidth = d->defaultHeight = 100;
  if (v1->propertyCount) {
    PropertyDefinition* p = static_cast<PropertyDefinition*>(NewRecord(int32_t(v1->propertyCount * sizeof(PropertyDefinition))));
    for (uint32_t i = 0; i < v1->propertyCount; ++i) {
      const ShortPropertyDefinition& s = v1->properties[i];
      p[i] = PropertyDefinition{s.group, s.name, s.type, s.flags, reinterpret_cast<void*>(kStandardAccessor),
                                reinterpret_cast<void*>(kStandardAccessor), s.fieldOffset, {0, 0, 0}};
    }
    d->properties = p;
    d->propertyCount = v1->propertyCount;
  }
  if (v1->methodCount) {
    MethodDefinition* m = static_cast<MethodDefinition*>(NewRecord(int32_t(v1->methodCount * sizeof(MethodDefinition))));
    for (uint32_t i = 0; i < v1->methodCount; ++i) {
      // Version 1 names a method's function by its index in the exports table, so it is resolved
      // to an address here.
      m[i] = MethodDefinition{ExportFunction(exports, v1->methods[i].exportIndex), nullptr, v1->methods[i].declaration};
    }
    d->methods = m;
    d->methodCount = v1->methodCount;
  }
  // The event table is shared, not copied, so the descriptors AddEvents writes back land in the
  // plug-in's own memory.
  d->events = v1->events;
  d->eventCount = v1->eventCount;
  d->behaviour = v1->behaviour;
  d->dataOffset = kControlDataOffset;
  // The plug-in knows only its own record, so the offset must be written there as well as in the
  // widened copy.
  v1->dataOffset = kControlDataOffset;
  return d;
}

}  // namespace

const ControlDefinition* ControlDefinitionOf(const ClassRecord* cls) {
  for (PluginControl* c = gControls; c; c = c->next) {
    if (c->cls == cls) return c->definition;
  }
  return nullptr;
}

const BehaviourTable* ControlBehaviour(RuntimeObject* control) {
  return control ? BehaviourOf(control->cls) : nullptr;
}

const ControlDefinition* ControlDefinitionOfObject(RuntimeObject* control) {
  // Unlike ControlDefinitionOf, climbs the superclasses, so objects of a class derived from a
  // plug-in control are found too.
  for (const ClassRecord* c = control ? control->cls : nullptr; c; c = c->superclass) {
    if (const ControlDefinition* d = ControlDefinitionOf(c)) return d;
  }
  return nullptr;
}

ClassRecord* FindPluginControl(const char* name, int32_t length) {
  for (PluginControl* c = gControls; c; c = c->next) {
    // The length is passed along, so name need not end in a zero byte for this search.
    if (str::compareFolded(str::text(c->cls->name), str::length(c->cls->name), name, length) == 0) return c->cls;
  }
  return nullptr;
}

}  // namespace plugins
}  // namespace vx

using namespace vx;
using namespace vx::plugins;

extern "C" void PluginRegisterControl(const void* definition) {
  LoadedPlugin* plugin = CurrentPlugin();
  if (!plugin || !definition) return;
  // Both forms begin with the version word, so it can be read before the layout is known. Versions
  // 0 and 2 register nothing.
  uint32_t version = *static_cast<const uint32_t*>(definition);
  if (version == 1) {
    Register(Widen(static_cast<ControlDefinitionV1*>(const_cast<void*>(definition)), plugin->exports), plugin->exports);
  } else if (version >= 3) {
    ControlDefinition* d = static_cast<ControlDefinition*>(const_cast<void*>(definition));
    // Written into the plug-in's own definition, which must therefore be in writable memory.
    d->dataOffset = kControlDataOffset;
    Register(d, plugin->exports);
  }
}
