// Collection: an ordered list of (key, value) entries addressed by a position
// from 1 or by a key compared case-insensitively; the first match wins.
//
// Beside the entries in their order the collection keeps a hash index of the
// case-folded keys, each bucket a chain in the order of addition, so a key
// lookup costs O(1) on average and still finds the first entry added with
// that key. Removal shifts the later positions down, as a list does.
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

uint32_t FoldedHash(RuntimeString* key) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(str::text(key));
  const int32_t n = str::length(key);
  uint32_t h = 2166136261u ^ uint32_t(n);
  for (int32_t i = 0; i < n; i += 4) {
    h = ((h << 5) | (h >> 27)) ^ FoldedWord(p + i, n - i);
    h *= 0x27D4EB2Du;
  }
  return h ^ (h >> 15);
}

// Keys are most often looked up as they were added: equal bytes first.
bool SameKey(RuntimeString* a, RuntimeString* b) {
  int32_t n = str::length(a);
  if (n != str::length(b)) return false;
  return std::memcmp(str::text(a), str::text(b), size_t(n)) == 0 ||
         str::compareFolded(str::text(a), n, str::text(b), n) == 0;
}

inline CollectionBucket& BucketOf(CollectionStore* s, uint32_t hash) { return s->buckets[hash & (s->bucketCount - 1)]; }

void Chain(CollectionStore* s, CollectionEntry* e) {
  CollectionBucket& b = BucketOf(s, e->hash);
  e->nextInBucket = nullptr;
  if (b.last) b.last->nextInBucket = e;
  else b.first = e;
  b.last = e;
}

// Rebuilds the index with `count` buckets, chaining the entries in order.
void Rehash(CollectionStore* s, uint32_t count) {
  CollectionBucket* buckets = static_cast<CollectionBucket*>(MemAllocate(count * sizeof(CollectionBucket), false));
  std::memset(buckets, 0, count * sizeof(CollectionBucket));
  MemFree(s->buckets);
  s->buckets = buckets;
  s->bucketCount = count;
  CollectionEntry** all = VectorData<CollectionEntry*>(&s->entries);
  for (int32_t k = 0; k < s->entries.count; ++k) Chain(s, all[k]);
}

CollectionStore* NewStore() {
  CollectionStore* s = static_cast<CollectionStore*>(SmallAllocate(sizeof(CollectionStore), false));
  Vector* v = NewVector();
  s->entries = *v;  // the vector record's contents move into the store
  SmallFree(v, sizeof(Vector));
  s->buckets = nullptr;
  s->bucketCount = 0;
  Rehash(s, 16);
  return s;
}

// The first entry with that key (and its index when asked), or nil.
CollectionEntry* FindKey(const CollectionObject* c, RuntimeString* key) {
  if (!c->entries) return nullptr;
  CollectionStore* s = Store(c);
  uint32_t hash = FoldedHash(key);
  for (CollectionEntry* e = BucketOf(s, hash).first; e; e = e->nextInBucket) {
    if (e->hash == hash && SameKey(e->key, key)) return e;
  }
  return nullptr;
}

void Unchain(CollectionStore* s, CollectionEntry* e) {
  CollectionBucket& b = BucketOf(s, e->hash);
  CollectionEntry* before = nullptr;
  for (CollectionEntry* x = b.first; x != e; x = x->nextInBucket) before = x;
  if (before) before->nextInBucket = e->nextInBucket;
  else b.first = e->nextInBucket;
  if (b.last == e) b.last = before;
}

void FreeEntry(CollectionEntry* e) {
  str::release(e->key);
  if (e->value) ReleaseObject(e->value);
  SmallFree(e, sizeof(CollectionEntry));
}

void RemoveAt(CollectionObject* c, int32_t k) {
  CollectionEntry* e = EntryAt(c, k);
  Unchain(Store(c), e);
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
  MemFree(s->buckets);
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
  if (uint32_t(s->entries.count) > s->bucketCount - s->bucketCount / 4 && s->bucketCount < (1u << 30)) {
    Rehash(s, s->bucketCount * 2);
  } else {
    Chain(s, e);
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
