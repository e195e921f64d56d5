// What plug-ins register while their VOXAPluginMain runs: the loaded plug-ins
// and the current one, their classes (linked once all are loaded), global
// methods and constants, and the lookups deferred imports are bound with.
// Definitions are the plug-in's own records, read in place and kept.
#pragma once
#include <cstdint>

#include "plugins/registry/declaration.h"
#include "runtime/objects/object_layout.h"
#include "runtime/objects/properties.h"

namespace vx {
namespace plugins {

// The class definition words a plug-in passes (declared version 3 or more).
struct ClassDefinition {
  uint32_t unused;
  const char* name;
  const char* superclassName;
  uint32_t dataSize;
  uint32_t dataOffset;  // written by the runtime
  ObjectRoutine constructor;
  ObjectRoutine destructor;
  const struct PropertyDefinition* properties;
  uint32_t propertyCount;
  const struct MethodDefinition* methods;
  uint32_t methodCount;
  struct ConstantDefinition* constants;
  uint32_t constantCount;
  const struct EventInstanceDefinition* eventInstances;
  uint32_t eventInstanceCount;
  const char* interfaces;
};
static_assert(sizeof(ClassDefinition) == 64, "class definition size");
static_assert(offsetof(ClassDefinition, dataOffset) == 16, "class definition: data offset");
static_assert(offsetof(ClassDefinition, properties) == 28, "class definition: properties");
static_assert(offsetof(ClassDefinition, interfaces) == 60, "class definition: interfaces");

constexpr uintptr_t kStandardAccessor = ~uintptr_t(0);  // -1: the field getter or setter

struct PropertyDefinition {
  const char* group;  // not read
  const char* name;
  const char* type;
  uint32_t flags;     // bit 0: a control property whose setter invalidates
  void* getter;       // a function, nil, or kStandardAccessor
  void* setter;
  uint32_t fieldOffset;  // in the plug-in's data area
  uint32_t unused[3];
};
static_assert(sizeof(PropertyDefinition) == 40, "property definition size");
static_assert(offsetof(PropertyDefinition, getter) == 16, "property definition: getter");
static_assert(offsetof(PropertyDefinition, fieldOffset) == 24, "property definition: field offset");

struct MethodDefinition {
  void* function;
  void* setter;  // the assignment form, or nil
  const char* declaration;
};
static_assert(sizeof(MethodDefinition) == 12, "method definition size");

// The version-1 form: an index into the plug-in's exports table.
struct IndexedMethodDefinition {
  uint32_t exportIndex;
  const char* declaration;
};
static_assert(sizeof(IndexedMethodDefinition) == 8, "indexed method definition size");

struct ConstantDefinition {
  const char* declaration;
  const struct PluginConstant* registered;  // written by the runtime
};
static_assert(sizeof(ConstantDefinition) == 8, "constant definition size");

struct EventInstanceDefinition {
  const char* eventName;
  uint32_t exportIndex;
};
static_assert(sizeof(EventInstanceDefinition) == 8, "event instance definition size");

// An entry of a plug-in's exports table: the second word is the function.
struct ExportEntry {
  uint32_t first;
  void* function;
  uint32_t third;
};
static_assert(sizeof(ExportEntry) == 12, "export entry size");

struct LoadedPlugin {
  LoadedPlugin* next;
  const ExportEntry* exports;  // nil until registered
  int32_t version;             // 1 until declared
  uint8_t socketUser;
};

struct PluginMethod {
  PluginMethod* next;
  Declaration declaration;
  CodeAddress function;
  CodeAddress setter;
};

// A registered constant: its declaration parsed; the value part (after "=",
// when the declaration has one) kept as text.
struct PluginConstant {
  Declaration declaration;
  RuntimeString* valueText;
};

// Members of a definition, as classes and controls register them. Property
// offsets are relative to the data area at dataOffset; a standard setter of a
// property with flag bit 0 comes from `invalidating` when given (controls).
using InvalidatingSetter = PropertySetter (*)(const void* type);
void AddPropertyDefinitions(ClassRecord* cls, const PropertyDefinition* defs, uint32_t count, uint32_t dataOffset,
                            InvalidatingSetter invalidating);
void AddMethodDefinitions(ClassRecord* cls, const MethodDefinition* defs, uint32_t count);
void AddConstants(ConstantDefinition* defs, uint32_t count);
void AddEventInstanceDefinitions(ClassRecord* cls, const EventInstanceDefinition* defs, uint32_t count,
                                 const ExportEntry* exports);
// Names separated by ","; those that name an interface class are added.
void AddInterfaceNames(ClassRecord* cls, const char* names);
CodeAddress ExportFunction(const ExportEntry* exports, uint32_t index);

// Makes a plug-in record, puts it on the list and makes it current.
LoadedPlugin* BeginPlugin();
void EndPlugin();  // no plug-in is current afterwards
LoadedPlugin* CurrentPlugin();
LoadedPlugin* PluginList();  // newest first

// Links the classes plug-ins registered, newest first (superclasses may come
// from plug-ins loaded later).
void LinkPluginClasses();

// Classes as deferred imports and superclasses look them up: built-in and
// application classes, then plug-in controls, then plug-in classes.
ClassRecord* FindAnyClass(const char* name, int32_t length);
// The plug-in control layer's lookup, consulted by FindAnyClass.
void SetPluginControlFinder(ClassRecord* (*find)(const char* name, int32_t length));
ClassRecord* FindPluginClass(const char* name, int32_t length);
const PluginMethod* FindGlobalMethod(const char* name, int32_t length);

// The address a deferred import (its name without the leading "!") binds to,
// or 0 for a member no one provides. A class that is not there, or a kind
// other than M, W, G and S, is a failed assertion.
void* DeferredMemberAddress(const char* name);

// Forgets every registration (for tests).
void ResetPluginRegistry();

}  // namespace plugins
}  // namespace vx
