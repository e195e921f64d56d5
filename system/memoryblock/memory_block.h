// MemoryBlock: raw memory for applications, either a block the runtime
// allocates and owns or a view of memory at an address obtained elsewhere.
// Values are read and written at byte offsets, little-endian.
#pragma once
#include <cstddef>
#include <cstdint>

#include "runtime/objects/object_layout.h"

// Instance size 36.
struct MemoryBlockObject {
  RuntimeObject header;
  int32_t size;       // bytes; 0 for a view of unknown size (not checked)
  uint8_t* address;   // the first byte
  uint8_t owns;       // set when the block allocated its memory
  uint8_t padding[3];
};
static_assert(sizeof(MemoryBlockObject) == 36, "MemoryBlock instance size");
static_assert(offsetof(MemoryBlockObject, size) == 24, "MemoryBlock: size");
static_assert(offsetof(MemoryBlockObject, address) == 28, "MemoryBlock: address");
static_assert(offsetof(MemoryBlockObject, owns) == 32, "MemoryBlock: owns flag");

namespace vx {
// Attaches the destructor to the built-in MemoryBlock class (idempotent).
void InstallMemoryBlocks();
}  // namespace vx

extern "C" {
RuntimeObject* newMemoryBlock(int32_t size);
RuntimeObject* PtrToMemoryBlock(void* address);
void* memoryBlockGetPtr(RuntimeObject* block);

int32_t memoryGetLong(RuntimeObject* block, int32_t offset);
void memorySetLong(RuntimeObject* block, int32_t offset, int32_t value);
int32_t memoryGetShort(RuntimeObject* block, int32_t offset);
int32_t memoryGetUShort(RuntimeObject* block, int32_t offset);
void memorySetShort(RuntimeObject* block, int32_t offset, int32_t value);
int32_t memoryGetByte(RuntimeObject* block, int32_t offset);
void memorySetByte(RuntimeObject* block, int32_t offset, int32_t value);
double memoryGetSingle(RuntimeObject* block, int32_t offset);
void memorySetSingle(RuntimeObject* block, int32_t offset, double value);
RuntimeObject* memoryGetPtr(RuntimeObject* block, int32_t offset);
void memorySetPtr(RuntimeObject* block, int32_t offset, RuntimeObject* value);
RuntimeString* memoryGetPString(RuntimeObject* block, int32_t offset);
void memorySetPString(RuntimeObject* block, int32_t offset, RuntimeString* value);
RuntimeString* memoryGetCString(RuntimeObject* block, int32_t offset);
void memorySetCString(RuntimeObject* block, int32_t offset, RuntimeString* value);
}
