// The name map: hashed buckets and an insertion-ordered list, case-insensitive keys.
#include "runtime/objects/name_map.h"

#include <cstring>

#include "base/memory/memory.h"
#include "base/strings/string.h"

namespace vx {

// Maps names to untyped pointers, linking each node into both a hash bucket and an insertion-order
// list. Case is folded in the hash and again in the comparison, so "ab" and "AB" reach the same
// node: both hash to (65 << 2) ^ 66 = 326, which selects bucket 70. Each step shifts by two bits,
// so only the last four bytes of a name affect its bucket. The map owns its nodes and a reference
// on each key, but not the values.
uint32_t NameHash(const void* text, int32_t length) {
  const unsigned char* p = static_cast<const unsigned char*>(text);
  uint32_t hash = 0;
  for (int32_t i = 0; i < length; ++i) {
    unsigned char c = p[i];
    if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 'a' + 'A');
    int32_t extended = static_cast<int8_t>(c);
    hash = (hash << 2) ^ static_cast<uint32_t>(extended);
  }
  return hash;
}

NameMap* NewNameMap() {
  NameMap* map = static_cast<NameMap*>(NewRecord(sizeof(NameMap)));
  std::memset(map, 0, sizeof *map);
  return map;
}

void DeleteNameMap(NameMap* map) {
  if (!map) return;
  NameMapNode* n = map->first;
  while (n) {
    // Read before the node is deleted. The order list reaches every node, so the buckets need no
    // walk.
    NameMapNode* next = n->nextInOrder;
    str::release(n->key);
    DeleteRecord(n);
    n = next;
  }
  DeleteRecord(map);
}

NameMapNode* NameMapFindNode(const NameMap* map, const void* text, int32_t length) {
  if (length < 0) length = 0;
  uint32_t hash = NameHash(text, length);
  for (NameMapNode* n = map->buckets[hash & 0xFF]; n; n = n->nextInBucket) {
    // Different hashes can share a bucket, so the full hash is checked before the costlier string
    // comparison.
    if (n->hash == hash && str::compareFolded(str::text(n->key), str::length(n->key), text, length) == 0) {
      return n;
    }
  }
  return nullptr;
}

void NameMapInsert(NameMap* map, RuntimeString* key, void* value) {
  if (NameMapNode* present = NameMapFindNode(map, str::text(key), str::length(key))) {
    // The node keeps the key it was first inserted with, including its spelling.
    present->value = value;
    return;
  }
  NameMapNode* n = static_cast<NameMapNode*>(NewRecord(sizeof(NameMapNode)));
  n->hash = NameHash(str::text(key), str::length(key));
  str::retain(key);
  n->key = key;
  n->value = value;
  n->nextInOrder = nullptr;
  n->nextInBucket = map->buckets[n->hash & 0xFF];
  map->buckets[n->hash & 0xFF] = n;
  if (map->last) map->last->nextInOrder = n;
  else map->first = n;
  map->last = n;
}

void NameMapInsertC(NameMap* map, const char* key, void* value) {
  RuntimeString* s = str::makeC(key);
  NameMapInsert(map, s, value);
  // Drops the creation reference; the map took its own if it kept the string.
  str::release(s);
}

void* NameMapFind(const NameMap* map, const void* text, int32_t length) {
  NameMapNode* n = NameMapFindNode(map, text, length);
  return n ? n->value : nullptr;
}

void* NameMapFindC(const NameMap* map, const char* key) {
  return NameMapFind(map, key, key ? static_cast<int32_t>(std::strlen(key)) : 0);
}

void* NameMapFind(const NameMap* map, const RuntimeString* key) {
  return NameMapFind(map, str::text(key), str::length(key));
}

}  // namespace vx
