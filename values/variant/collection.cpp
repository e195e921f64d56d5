// Collection: an ordered list of (key, value) entries addressed by a position
// from 1 or by a key compared case-insensitively; the first match wins.
#include "runtime/exceptions/exceptions.h"
#include "runtime/memory/memory.h"
#include "runtime/objects/objects.h"
#include "values/arrays/vector.h"
#include "values/strings/string.h"
#include "values/variant/value_classes.h"
#include "values/variant/value_objects.h"

namespace vx {
namespace {

CollectionObject* Need(RuntimeObject* o) {
  if (!o) RaiseBuiltInException(BuiltInException::NilObject);
  return reinterpret_cast<CollectionObject*>(o);
}

inline CollectionEntry* EntryAt(const CollectionObject* c, int32_t k) {
  return VectorData<CollectionEntry*>(c->entries)[k];
}

// The 0-based index of the first entry with that key, or -1.
int32_t FindKey(const CollectionObject* c, RuntimeString* key) {
  int32_t n = VectorCount(c->entries);
  const char* text = str::text(key);
  int32_t length = str::length(key);
  for (int32_t k = 0; k < n; ++k) {
    RuntimeString* candidate = EntryAt(c, k)->key;
    if (str::length(candidate) == length && str::compareFolded(str::text(candidate), length, text, length) == 0) {
      return k;
    }
  }
  return -1;
}

void RemoveAt(CollectionObject* c, int32_t k) {
  CollectionEntry* e = EntryAt(c, k);
  VectorRemove(c->entries, k);
  str::release(e->key);
  if (e->value) ReleaseObject(e->value);
  SmallFree(e, sizeof(CollectionEntry));
}

// Position i (from 1) as an index; raises when there is no such entry.
int32_t Position(const CollectionObject* c, int32_t i) {
  if (i < 1 || i > VectorCount(c->entries)) RaiseBuiltInException(BuiltInException::OutOfBounds);
  return i - 1;
}

}  // namespace

void DestroyCollection(RuntimeObject* object, ClassRecord*) {
  CollectionObject* c = reinterpret_cast<CollectionObject*>(object);
  if (!c->entries) return;
  while (VectorCount(c->entries) > 0) RemoveAt(c, VectorCount(c->entries) - 1);
  DisposeVector(c->entries);
  c->entries = nullptr;
}

}  // namespace vx

using namespace vx;

extern "C" {

int32_t collectionCount(RuntimeObject* c) { return VectorCount(Need(c)->entries); }

void collectionAdd(RuntimeObject* o, RuntimeObject* value, RuntimeString* key) {
  CollectionObject* c = Need(o);
  if (!c->entries) c->entries = NewVector();
  CollectionEntry* e = static_cast<CollectionEntry*>(SmallAllocate(sizeof(CollectionEntry), false));
  str::retain(key);
  if (value) RetainObject(value);
  e->key = key;
  e->value = value;
  if (!VectorAppend(c->entries, uint32_t(reinterpret_cast<uintptr_t>(e)))) OutOfMemory();
}

RuntimeObject* collectionIdxItem(RuntimeObject* o, int32_t i) {
  CollectionObject* c = Need(o);
  RuntimeObject* value = EntryAt(c, Position(c, i))->value;
  if (value) RetainObject(value);
  return value;
}

RuntimeObject* collectionItem(RuntimeObject* o, RuntimeString* key) {
  CollectionObject* c = Need(o);
  int32_t k = FindKey(c, key);
  if (k < 0) return nullptr;
  RuntimeObject* value = EntryAt(c, k)->value;
  if (value) RetainObject(value);
  return value;
}

void collectionIdxRemove(RuntimeObject* o, int32_t i) {
  CollectionObject* c = Need(o);
  RemoveAt(c, Position(c, i));
}

void collectionKeyRemove(RuntimeObject* o, RuntimeString* key) {
  CollectionObject* c = Need(o);
  int32_t k = FindKey(c, key);
  if (k >= 0) RemoveAt(c, k);
}

}  // extern "C"
