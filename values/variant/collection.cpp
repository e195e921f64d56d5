// Collection: an ordered list of (key, value) entries addressed by a position
// from 1 or by a key compared case-insensitively; the first match wins.
//
// Beside the entries in their order the collection keeps a hash index of the
// case-folded keys: an open-addressed table probed linearly, each slot holding
// a key's hash beside its entry, so a probe compares hashes without touching
// an entry and a lookup costs O(1) on average. An entry goes into the first
// free slot after its home, so of two equal keys the one added first is met
// first; removal closes the gap by moving later slots of the run back, which
// keeps that order. Removal shifts the later positions down, as a list does.
#include <cstring>

#include "base/memory/memory.h"
#include "base/strings/string.h"
#include "runtime/exceptions/exceptions.h"
#include "runtime/objects/objects.h"
#include "values/arrays/vector.h"
#include "values/variant/value_classes.h"
#include "values/variant/value_objects.h"

namespace vx {
namespace {

CollectionObject* Need(RuntimeObject* o) {
  if (!o) RaiseBuiltInException(BuiltInException::NilObject);
  return reinterpret_cast<CollectionObject*>(o);
}

inline CollectionStore* Store(const CollectionObject* c) { return reinterpret_cast<CollectionStore*>(c->entries); }

inline int32_t Count(const CollectionObject* c) { return VectorCount(c->entries); }

inline CollectionEntry* EntryAt(const CollectionObject* c, int32_t k) {
  return VectorData<CollectionEntry*>(c->entries)[k];
}

// Four bytes of a key, folded: ASCII words by arithmetic (a to z lose the
// 0x20 bit), others through the fold table.
inline uint32_t FoldedWord(const unsigned char* p, int32_t n) {
  uint32_t w = 0;
  if (n >= 4) {
    std::memcpy(&w, p, 4);
    if ((w & 0x80808080u) == 0) {
      uint32_t lower = (w + 0x1F1F1F1Fu) & ~(w + 0x05050505u) & 0x80808080u;
      return w ^ (lower >> 2);
    }
    w = 0;
    n = 4;
  }
  for (int32_t i = 0; i < n; ++i) w |= uint32_t(str::kFoldTable[p[i]]) << (8 * i);
  return w;
}

inline uint32_t FoldedHash(RuntimeString* key) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(str::text(key));
  const int32_t n = str::length(key);
  uint32_t h = 2166136261u ^ uint32_t(n);
  for (int32_t i = 0; i < n; i += 4) {
    h = ((h << 5) | (h >> 27)) ^ FoldedWord(p + i, n - i);
    h *= 0x27D4EB2Du;
  }
  return h ^ (h >> 15);
}

// Keys are short: compared a word at a time in line, where the C library's
// memcmp would be a call (into a DLL on Windows) for a few bytes.
inline bool SameBytes(const char* a, const char* b, int32_t n) {
  int32_t i = 0;
  for (; i + 4 <= n; i += 4) {
    uint32_t x, y;
    std::memcpy(&x, a + i, 4);
    std::memcpy(&y, b + i, 4);
    if (x != y) return false;
  }
  for (; i < n; ++i)
    if (a[i] != b[i]) return false;
  return true;
}

// Keys are most often looked up as they were added: equal bytes first.
inline bool SameKey(RuntimeString* a, RuntimeString* b) {
  int32_t n = str::length(a);
  if (n != str::length(b)) return false;
  return SameBytes(str::text(a), str::text(b), n) || str::compareFolded(str::text(a), n, str::text(b), n) == 0;
}

// The table is at most half full: runs of occupied slots stay short.
void Place(CollectionStore* s, CollectionEntry* e) {
  const uint32_t mask = s->slotCount - 1;
  uint32_t i = e->hash & mask;
  while (s->slots[i].entry) i = (i + 1) & mask;
  s->slots[i] = {e->hash, e};
}

// Rebuilds the index with `count` slots, placing the entries in order.
void Rehash(CollectionStore* s, uint32_t count) {
  if (count > UINT32_MAX / sizeof(CollectionSlot)) OutOfMemory();
  CollectionSlot* slots = static_cast<CollectionSlot*>(MemAllocate(count * sizeof(CollectionSlot), false));
  std::memset(slots, 0, count * sizeof(CollectionSlot));
  MemFree(s->slots);
  s->slots = slots;
  s->slotCount = count;
  CollectionEntry** all = VectorData<CollectionEntry*>(&s->entries);
  for (int32_t k = 0; k < s->entries.count; ++k) Place(s, all[k]);
}

CollectionStore* NewStore() {
  CollectionStore* s = static_cast<CollectionStore*>(SmallAllocate(sizeof(CollectionStore), false));
  Vector* v = NewVector();
  s->entries = *v;  // the vector record's contents move into the store
  SmallFree(v, sizeof(Vector));
  s->slots = nullptr;
  s->slotCount = 0;
  Rehash(s, 16);
  return s;
}

// The first entry with that key, or nil.
inline CollectionEntry* FindKey(const CollectionObject* c, RuntimeString* key) {
  if (!c->entries) return nullptr;
  const CollectionStore* s = Store(c);
  const uint32_t hash = FoldedHash(key);
  const uint32_t mask = s->slotCount - 1;
  for (uint32_t i = hash & mask;; i = (i + 1) & mask) {
    const CollectionSlot& slot = s->slots[i];
    if (!slot.entry) return nullptr;
    if (slot.hash == hash && SameKey(slot.entry->key, key)) return slot.entry;
  }
}

// Frees e's slot; each later slot of the run whose home is not between the
// gap and itself moves back into the gap.
void Unplace(CollectionStore* s, const CollectionEntry* e) {
  const uint32_t mask = s->slotCount - 1;
  uint32_t gap = e->hash & mask;
  while (s->slots[gap].entry != e) gap = (gap + 1) & mask;
  for (uint32_t j = (gap + 1) & mask; s->slots[j].entry; j = (j + 1) & mask) {
    uint32_t home = s->slots[j].hash & mask;
    if (((j - home) & mask) >= ((j - gap) & mask)) {
      s->slots[gap] = s->slots[j];
      gap = j;
    }
  }
  s->slots[gap] = {0, nullptr};
}

void FreeEntry(CollectionEntry* e) {
  str::release(e->key);
  if (e->value) ReleaseObject(e->value);
  SmallFree(e, sizeof(CollectionEntry));
}

void RemoveAt(CollectionObject* c, int32_t k) {
  CollectionEntry* e = EntryAt(c, k);
  Unplace(Store(c), e);
  VectorRemove(c->entries, k);
  FreeEntry(e);
}

// The index of an entry known to be in the collection.
int32_t IndexOf(const CollectionObject* c, const CollectionEntry* e) {
  CollectionEntry** all = VectorData<CollectionEntry*>(c->entries);
  int32_t k = 0;
  while (all[k] != e) ++k;
  return k;
}

// Position i (from 1) as an index; raises when there is no such entry.
int32_t Position(const CollectionObject* c, int32_t i) {
  if (i < 1 || i > Count(c)) RaiseBuiltInException(BuiltInException::OutOfBounds);
  return i - 1;
}

}  // namespace

void DestroyCollection(RuntimeObject* object, ClassRecord*) {
  CollectionObject* c = reinterpret_cast<CollectionObject*>(object);
  if (!c->entries) return;
  CollectionStore* s = Store(c);
  CollectionEntry** all = VectorData<CollectionEntry*>(&s->entries);
  for (int32_t k = 0; k < s->entries.count; ++k) FreeEntry(all[k]);
  DisposeBlock(s->entries.block);
  MemFree(s->slots);
  SmallFree(s, sizeof(CollectionStore));
  c->entries = nullptr;
}

}  // namespace vx

using namespace vx;

extern "C" {

int32_t collectionCount(RuntimeObject* c) { return Count(Need(c)); }

void collectionAdd(RuntimeObject* o, RuntimeObject* value, RuntimeString* key) {
  CollectionObject* c = Need(o);
  if (!c->entries) c->entries = &NewStore()->entries;
  CollectionStore* s = Store(c);
  CollectionEntry* e = static_cast<CollectionEntry*>(SmallAllocate(sizeof(CollectionEntry), false));
  str::retain(key);
  if (value) RetainObject(value);
  e->key = key;
  e->value = value;
  e->hash = FoldedHash(key);
  if (!VectorAppend(c->entries, uint32_t(reinterpret_cast<uintptr_t>(e)))) OutOfMemory();
  if (uint32_t(s->entries.count) > s->slotCount / 2) {
    Rehash(s, s->slotCount * 2);
  } else {
    Place(s, e);
  }
}

RuntimeObject* collectionIdxItem(RuntimeObject* o, int32_t i) {
  CollectionObject* c = Need(o);
  RuntimeObject* value = EntryAt(c, Position(c, i))->value;
  if (value) RetainObject(value);
  return value;
}

RuntimeObject* collectionItem(RuntimeObject* o, RuntimeString* key) {
  CollectionEntry* e = FindKey(Need(o), key);
  if (!e) return nullptr;
  if (e->value) RetainObject(e->value);
  return e->value;
}

void collectionIdxRemove(RuntimeObject* o, int32_t i) {
  CollectionObject* c = Need(o);
  RemoveAt(c, Position(c, i));
}

void collectionKeyRemove(RuntimeObject* o, RuntimeString* key) {
  CollectionObject* c = Need(o);
  CollectionEntry* e = FindKey(c, key);
  if (e) RemoveAt(c, IndexOf(c, e));
}

}  // extern "C"
