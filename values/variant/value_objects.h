// The built-in value classes Variant, Collection and ObjectCursor: their
// instance layouts, the routines compiled code calls, and the layer that
// attaches their behaviour to the built-in class records.
#pragma once
#include <cstddef>
#include <cstdint>

#include "runtime/objects/object_layout.h"
#include "values/arrays/array_layout.h"

enum VariantType : uint32_t {
  kVariantNull = 1,
  kVariantInteger = 2,
  kVariantDouble = 5,
  kVariantString = 8,
  kVariantBoolean = 11,
  kVariantObject = 13,
};

// Instance size 40. The value holds the Integer or Boolean in its first 4
// bytes, the Double in all 8, or a string or object pointer (owning one
// reference) in the first 4.
struct VariantObject {
  RuntimeObject header;
  uint32_t type;
  uint32_t padding;  // keeps the Double 8-byte aligned
  union {
    int32_t integer;
    double real;
    RuntimeString* string;
    RuntimeObject* object;
  } value;
};
static_assert(sizeof(VariantObject) == 40, "Variant instance size");
static_assert(offsetof(VariantObject, type) == 24, "Variant: type code");
static_assert(offsetof(VariantObject, value) == 32, "Variant: value");

// One keyed entry of a Collection; the key and the value own a reference.
struct CollectionEntry {
  RuntimeString* key;
  RuntimeObject* value;
  uint32_t hash;  // of the case-folded key
};
static_assert(offsetof(CollectionEntry, key) == 0, "collection entry: key");
static_assert(offsetof(CollectionEntry, value) == 4, "collection entry: value");

// What a Collection's entries pointer leads to: the vector of CollectionEntry
// pointers in the order of addition (a plain Vector to whoever reads it as
// one), then the key index: an open-addressed table of slots, a power of two
// of them, each the hash of a key beside its entry (nil: a free slot).
struct CollectionSlot {
  uint32_t hash;
  CollectionEntry* entry;
};
struct CollectionStore {
  Vector entries;
  CollectionSlot* slots;
  uint32_t slotCount;
};
static_assert(offsetof(CollectionStore, entries) == 0, "collection store: the vector comes first");

// Instance size 28: the entries, made on the first Add.
struct CollectionObject {
  RuntimeObject header;
  Vector* entries;  // the `entries` of a CollectionStore
};
static_assert(sizeof(CollectionObject) == 28, "Collection instance size");
static_assert(offsetof(CollectionObject, entries) == 24, "Collection: entries");

// Instance size 32: the objects fetched so far (each holding a reference) and
// the done flag, set once the NextObject event gave nil or has no handler.
struct ObjectCursorObject {
  RuntimeObject header;
  Vector* fetched;
  uint8_t done;
  uint8_t padding[3];
};
static_assert(sizeof(ObjectCursorObject) == 32, "ObjectCursor instance size");
static_assert(offsetof(ObjectCursorObject, fetched) == 24, "ObjectCursor: fetched objects");
static_assert(offsetof(ObjectCursorObject, done) == 28, "ObjectCursor: done flag");

namespace vx {
// Attaches the constructors, destructors, events and methods of Variant,
// Collection and ObjectCursor (idempotent).
void InstallValueClasses();
}  // namespace vx

// Boolean results are the whole word 0 or 1, as compiled code reads them.
extern "C" {
RuntimeObject* intToVariant(int32_t n);
RuntimeObject* doubleToVariant(double d);
RuntimeObject* stringToVariant(RuntimeString* s);
RuntimeObject* objectToVariant(RuntimeObject* o);
RuntimeObject* booleanToVariant(int32_t b);
RuntimeObject* getNilVariant();
int32_t VarType(RuntimeObject* v);
int32_t IsNumeric(RuntimeObject* v);
int32_t IsNull(RuntimeObject* v);
int32_t variantToInt(RuntimeObject* v);
double variantToDouble(RuntimeObject* v);
int32_t variantToBoolean(RuntimeObject* v);
RuntimeString* variantToString(RuntimeObject* v);
RuntimeObject* variantToObject(RuntimeObject* v);

int32_t collectionCount(RuntimeObject* c);
void collectionAdd(RuntimeObject* c, RuntimeObject* value, RuntimeString* key);
RuntimeObject* collectionIdxItem(RuntimeObject* c, int32_t i);
RuntimeObject* collectionItem(RuntimeObject* c, RuntimeString* key);
void collectionIdxRemove(RuntimeObject* c, int32_t i);
void collectionKeyRemove(RuntimeObject* c, RuntimeString* key);

// The methods of ObjectCursor (bound by name in its method list).
RuntimeObject* ObjectCursorNextObject(RuntimeObject* cursor);
RuntimeObject* ObjectCursorGetItem(RuntimeObject* cursor, int32_t position);
int32_t ObjectCursorCount(RuntimeObject* cursor);
}
