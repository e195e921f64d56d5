// The name map: 256 hashed buckets plus an insertion-ordered list, keyed by
// runtime strings compared case-insensitively. Used for the class registry, the
// run-time lookup of runtime routines and each window's member dictionary.
#pragma once
#include <cstdint>

struct RuntimeString;

namespace vx {

struct NameMapNode {
  NameMapNode* nextInBucket;
  NameMapNode* nextInOrder;
  uint32_t hash;
  RuntimeString* key;  // the map holds one reference
  void* value;
};

struct NameMap {
  NameMapNode* buckets[256];
  NameMapNode* first;
  NameMapNode* last;
};
static_assert(sizeof(NameMap) == 256 * 4 + 8, "name map layout");

// Bytes taken as signed, a..z folded to A..Z, hash = (hash << 2) ^ c.
uint32_t NameHash(const void* text, int32_t length);

NameMap* NewNameMap();
void DeleteNameMap(NameMap* map);

// Inserting a key that is present replaces its value and keeps its position.
// The key is retained (nil is the empty name).
void NameMapInsert(NameMap* map, RuntimeString* key, void* value);
void NameMapInsertC(NameMap* map, const char* key, void* value);

// The node for the key, or nil.
NameMapNode* NameMapFindNode(const NameMap* map, const void* text, int32_t length);
void* NameMapFind(const NameMap* map, const void* text, int32_t length);
void* NameMapFindC(const NameMap* map, const char* key);
void* NameMapFind(const NameMap* map, const RuntimeString* key);

}  // namespace vx
