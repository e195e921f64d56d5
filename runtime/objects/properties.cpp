// Property tables, the property type descriptors and setting a property from
// description text.
#include "runtime/objects/properties.h"

#include "base/memory/memory.h"
#include "base/strings/string.h"
#include "runtime/objects/class_table.h"
#include "runtime/objects/objects.h"

namespace vx {

namespace {
// Gives each class record a list of property nodes that point into static tables, and sets
// properties from text through type descriptors. Setting one finds the entry along the superclass
// chain, converts the text to a 32-bit word, passes the word to the entry's setter and then
// releases any reference the conversion made. Strings and objects travel in that word as
// addresses, which relies on 4-byte pointers.
struct PropertyNode {
  PropertyNode* next;
  const PropertyEntry* entry;
};

RuntimeString* StringToText(uint32_t v) {
  RuntimeString* s = reinterpret_cast<RuntimeString*>(static_cast<uintptr_t>(v));
  str::retain(s);
  return s;
}
bool StringFromText(RuntimeString* text, uint32_t* v) {
  // The value is the text itself with an added reference, which SetPropertyFromText gives back
  // through StringRelease.
  str::retain(text);
  *v = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(text));
  return true;
}
void StringRelease(uint32_t v) { str::release(reinterpret_cast<RuntimeString*>(static_cast<uintptr_t>(v))); }
void StringAddReference(uint32_t v) { str::retain(reinterpret_cast<RuntimeString*>(static_cast<uintptr_t>(v))); }

RuntimeString* IntegerToText(uint32_t v) { return str::textFromInteger(static_cast<int32_t>(v)); }
bool IntegerFromTextValue(RuntimeString* text, uint32_t* v) {
  *v = static_cast<uint32_t>(IntegerFromText(str::text(text), str::length(text)));
  return true;
}
// Only the low byte counts, so 0x100 reads as False.
RuntimeString* BooleanToText(uint32_t v) { return str::makeC((v & 0xFF) ? "True" : "False"); }
bool BooleanFromText(RuntimeString* text, uint32_t* v) {
  *v = str::compareFoldedC(str::text(text), "True") == 0 && str::length(text) == 4 ? 1 : 0;
  return true;
}
}  // namespace

const PropertyType kStringType = {0, "String", StringToText, StringFromText, StringRelease, StringAddReference};
const PropertyType kIntegerType = {0, "Integer", IntegerToText, IntegerFromTextValue, nullptr, nullptr};
const PropertyType kBooleanType = {0, "Boolean", BooleanToText, BooleanFromText, nullptr, nullptr};
// Types without a fromText routine cannot be set from text; SetPropertyFromText returns false for
// them.
const PropertyType kSingleType = {0, "Single", nullptr, nullptr, nullptr, nullptr};
const PropertyType kDoubleType = {0, "Double", nullptr, nullptr, nullptr, nullptr};
const PropertyType kFormType = {0, "Form", nullptr, nullptr, nullptr, nullptr};
const PropertyType kColorType = {0, "Color", IntegerToText, IntegerFromTextValue, nullptr, nullptr};

// Skips every character that is not a digit, so "1,234" gives 1234 and empty text gives 0. A minus
// sign counts only in first place. Unsigned arithmetic makes overflow wrap: "4294967297" gives 1.
int32_t IntegerFromText(const char* text, int32_t length) {
  uint32_t value = 0;
  bool negative = length > 0 && text[0] == '-';
  for (int32_t i = negative ? 1 : 0; i < length; ++i) {
    char c = text[i];
    if (c >= '0' && c <= '9') value = value * 10u + static_cast<uint32_t>(c - '0');
  }
  return static_cast<int32_t>(negative ? 0u - value : value);
}

// Appends in table order after properties attached earlier. The nodes keep pointers into the
// table, so it must outlive the class record.
void AttachPropertyTable(ClassRecord* cls, const PropertyEntry* table, int32_t count) {
  PropertyNode** tail = reinterpret_cast<PropertyNode**>(&cls->propertyList);
  while (*tail) tail = &(*tail)->next;
  for (int32_t i = 0; i < count; ++i) {
    PropertyNode* n = static_cast<PropertyNode*>(NewRecord(sizeof(PropertyNode)));
    n->next = nullptr;
    n->entry = &table[i];
    *tail = n;
    tail = &n->next;
  }
}

// The nearest class wins, so a subclass entry hides a superclass entry of the same name.
const PropertyEntry* FindProperty(const ClassRecord* cls, const char* name, int32_t length) {
  for (; cls; cls = cls->superclass) {
    for (const PropertyNode* n = static_cast<const PropertyNode*>(cls->propertyList); n; n = n->next) {
      const char* entryName = n->entry->name;
      int32_t entryLength = 0;
      while (entryName[entryLength]) ++entryLength;
      if (str::compareFolded(entryName, entryLength, name, length) == 0) return n->entry;
    }
  }
  return nullptr;
}

const PropertyEntry* OwnProperty(const ClassRecord* cls, int32_t index) {
  const PropertyNode* n = cls ? static_cast<const PropertyNode*>(cls->propertyList) : nullptr;
  for (; n && index > 0; --index) n = n->next;
  // A negative index skips the loop and fails this test, and one past the end leaves n nil; both
  // give nil.
  return index == 0 && n ? n->entry : nullptr;
}

bool SetPropertyFromText(RuntimeObject* object, RuntimeString* name, RuntimeString* value) {
  if (!object) return false;
  const PropertyEntry* p = FindProperty(object->cls, str::text(name), str::length(name));
  if (!p || !p->setter || !p->type) return false;
  // The type may be a class record instead of a descriptor, and the kind word tells them apart.
  // The text is then a project item number: 0 means nil, and a number outside the table also
  // passes nil to the setter.
  if (static_cast<const PropertyType*>(p->type)->kind == kClassRecordKind) {
    int32_t number = IntegerFromText(str::text(value), str::length(value));
    RuntimeObject* o = number == 0 ? nullptr : ProjectObject(number);
    p->setter(object, p->parameter, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(o)));
    return true;
  }
  const PropertyType* type = static_cast<const PropertyType*>(p->type);
  if (!type->fromText) return false;
  uint32_t v = 0;
  if (!type->fromText(value, &v)) return false;
  p->setter(object, p->parameter, v);
  // Drops the reference made by fromText, so a setter that keeps the value must have taken its
  // own.
  if (type->release) type->release(v);
  return true;
}

}  // namespace vx
