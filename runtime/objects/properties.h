// Property tables of the built-in classes and the property type descriptors:
// how a (name, text) pair of a window description reaches a property setter.
// A class's static table is copied into a list on its class record when it is
// attached; lookups walk that list and then the superclass's, so a subclass
// entry hides a superclass entry of the same name.
#pragma once
#include <cstdint>

#include "runtime/objects/object_layout.h"

namespace vx {

// Getters and setters are cdecl, as compiled code calls them.
using PropertyGetter = uint32_t (*)(RuntimeObject* object, int32_t parameter);
using PropertySetter = void (*)(RuntimeObject* object, int32_t parameter, uint32_t value);

struct PropertyType {
  uint32_t kind;  // 0; class records carry kClassRecordKind in the same word
  const char* name;
  RuntimeString* (*toText)(uint32_t value);       // a new reference
  bool (*fromText)(RuntimeString* text, uint32_t* value);  // a string value carries one reference
  void (*release)(uint32_t value);
  void (*addReference)(uint32_t value);
};

struct PropertyEntry {
  uint32_t flags;
  const char* name;
  const void* type;  // a PropertyType, or a ClassRecord for object-valued properties
  PropertyGetter getter;
  PropertySetter setter;  // nil: read-only
  int32_t parameter;
};
static_assert(sizeof(PropertyEntry) == 24, "property table entry size");

extern const PropertyType kStringType, kIntegerType, kBooleanType, kSingleType, kDoubleType, kFormType, kColorType;

// The Integer rule: an optional leading "-", then every decimal digit anywhere
// in the text accumulates (other characters are skipped). Wraps like the
// 32-bit arithmetic it stands for.
int32_t IntegerFromText(const char* text, int32_t length);

void AttachPropertyTable(ClassRecord* cls, const PropertyEntry* table, int32_t count);
// The first entry of that name (ignoring case) in the class and then its
// superclasses; nil when none.
const PropertyEntry* FindProperty(const ClassRecord* cls, const char* name, int32_t length);

// The index-th entry of the class's own list (not its superclasses'), nil
// past the end.
const PropertyEntry* OwnProperty(const ClassRecord* cls, int32_t index);

// Sets a property from its description text, as the window loader does:
// unknown names, read-only properties and types without a from-text function
// are skipped (false). Object-valued properties take a project object number.
bool SetPropertyFromText(RuntimeObject* object, RuntimeString* name, RuntimeString* value);

}  // namespace vx
