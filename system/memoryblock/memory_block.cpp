// MemoryBlock routines. Every access to a block of known size is checked in
// 64-bit arithmetic, so no offset can wrap around the range check; a CString
// read there stops at the block's end.
#include "system/memoryblock/memory_block.h"

#include <cstring>

#include "base/memory/memory.h"
#include "base/strings/string.h"
#include "runtime/exceptions/exceptions.h"
#include "runtime/objects/class_records.h"
#include "runtime/objects/objects.h"
#include "runtime/startup/startup.h"

namespace vx {
namespace {

// Gives applications typed access to raw memory. An access runs through Need, which rejects a null
// object, then At, which checks the range and forms the address, and the value is copied from or
// to it. The class record is cached here by InstallMemoryBlocks, which also hooks up the
// destructor; creating the first block triggers this if startup has not. A size of 0 marks a view
// whose extent is unknown and turns the range check off, so such offsets are the caller's
// responsibility.
ClassRecord* gMemoryBlockClass = nullptr;

void DestroyMemoryBlock(RuntimeObject* object, ClassRecord*) {
  MemoryBlockObject* b = reinterpret_cast<MemoryBlockObject*>(object);
  // A view leaves the memory it points at alone; a block from newMemoryBlock frees its own, and
  // views into it made by address then dangle.
  if (b->owns) MemFree(b->address);
  b->address = nullptr;
  b->owns = 0;
}

ClassRecord* MemoryBlockClass() {
  if (!gMemoryBlockClass) InstallMemoryBlocks();
  return gMemoryBlockClass;
}

MemoryBlockObject* Need(RuntimeObject* o) {
  if (!o) RaiseBuiltInException(BuiltInException::NilObject);
  return reinterpret_cast<MemoryBlockObject*>(o);
}

// The address of width bytes at offset; raises when a block of known size
// does not hold them.
uint8_t* At(MemoryBlockObject* b, int32_t offset, int64_t width) {
  // With size 8 and width 4, offset 4 passes (4 + 4 = 8) and offset 5 raises. For a view of size 0
  // even a negative offset goes through.
  if (b->size != 0 && (offset < 0 || int64_t(offset) + width > int64_t(b->size))) {
    RaiseBuiltInException(BuiltInException::OutOfBounds);
  }
  return b->address + offset;
}

template <typename T>
T Load(MemoryBlockObject* b, int32_t offset) {
  T v;
  // Copying bytes instead of dereferencing a T pointer allows any offset, aligned or not.
  std::memcpy(&v, At(b, offset, sizeof(T)), sizeof(T));
  return v;
}

template <typename T>
void Store(MemoryBlockObject* b, int32_t offset, T v) {
  std::memcpy(At(b, offset, sizeof(T)), &v, sizeof(T));
}

MemoryBlockObject* NewView(uint8_t* address, int32_t size, bool owns) {
  MemoryBlockObject* b = reinterpret_cast<MemoryBlockObject*>(CreateInstance(MemoryBlockClass()));
  b->size = size;
  b->address = address;
  b->owns = owns;
  return b;
}

// A Pascal string holds at most 255 bytes: longer strings are cut there, so
// the length byte always tells the truth.
constexpr int32_t kPStringLimit = 255;

}  // namespace

void InstallMemoryBlocks() {
  if (gMemoryBlockClass) return;
  RegisterBuiltInClasses();
  ClassRecord* cls = FindClassC("MemoryBlock");
  cls->destructor = DestroyMemoryBlock;
  gMemoryBlockClass = cls;
}

}  // namespace vx

using namespace vx;

extern "C" {

RuntimeObject* newMemoryBlock(int32_t size) {
  // A size of 0 must not reach NewView, since it would mean "unknown" there and disable the
  // checks.
  if (size < 1) return nullptr;
  uint8_t* memory = static_cast<uint8_t*>(MemAllocate(size_t(size), true));
  if (!memory) return nullptr;
  std::memset(memory, 0, size_t(size));
  return &NewView(memory, size, true)->header;
}

// The view neither owns the memory nor knows its size, so it must not be used after that memory is
// gone.
RuntimeObject* PtrToMemoryBlock(void* address) { return &NewView(static_cast<uint8_t*>(address), 0, false)->header; }

void* memoryBlockGetPtr(RuntimeObject* block) { return Need(block)->address; }

int32_t memoryGetLong(RuntimeObject* block, int32_t offset) { return Load<int32_t>(Need(block), offset); }
void memorySetLong(RuntimeObject* block, int32_t offset, int32_t value) { Store<int32_t>(Need(block), offset, value); }

// Sign-extends: the bytes FF FF read as -1 here and as 65535 through memoryGetUShort.
int32_t memoryGetShort(RuntimeObject* block, int32_t offset) { return Load<int16_t>(Need(block), offset); }
int32_t memoryGetUShort(RuntimeObject* block, int32_t offset) { return Load<uint16_t>(Need(block), offset); }
void memorySetShort(RuntimeObject* block, int32_t offset, int32_t value) {
  // Only the low 16 bits are kept, so -1 and 65535 store the same bytes and 65536 stores 0.
  Store<uint16_t>(Need(block), offset, uint16_t(value));
}

int32_t memoryGetByte(RuntimeObject* block, int32_t offset) { return Load<uint8_t>(Need(block), offset); }
void memorySetByte(RuntimeObject* block, int32_t offset, int32_t value) {
  // Only the low 8 bits are kept: 256 stores 0 and -1 stores 255.
  Store<uint8_t>(Need(block), offset, uint8_t(value));
}

double memoryGetSingle(RuntimeObject* block, int32_t offset) { return Load<float>(Need(block), offset); }
void memorySetSingle(RuntimeObject* block, int32_t offset, double value) {
  // Rounds to single precision, so a value such as 0.1 does not read back exactly equal.
  Store<float>(Need(block), offset, static_cast<float>(value));
}

RuntimeObject* memoryGetPtr(RuntimeObject* block, int32_t offset) {
  uint32_t address = Load<uint32_t>(Need(block), offset);
  // A stored 0 becomes a null object, not a view of address 0. Any other value becomes a fresh
  // unchecked view on each call.
  return address ? PtrToMemoryBlock(reinterpret_cast<void*>(uintptr_t(address))) : nullptr;
}

void memorySetPtr(RuntimeObject* block, int32_t offset, RuntimeObject* value) {
  MemoryBlockObject* target = Need(block);
  // Just the address is written and no reference is taken, so the caller must keep the value's
  // block alive while the pointer is in use.
  uint32_t address = value ? uint32_t(reinterpret_cast<uintptr_t>(reinterpret_cast<MemoryBlockObject*>(value)->address)) : 0;
  Store<uint32_t>(target, offset, address);
}

RuntimeString* memoryGetPString(RuntimeObject* block, int32_t offset) {
  MemoryBlockObject* b = Need(block);
  // The length byte has to be checked and read first, since it sets the width of the second check.
  // In a block of 10 at offset 6, a length of 3 fits (6 + 4 = 10) and a length of 4 raises.
  int32_t length = *At(b, offset, 1);
  return str::make(At(b, offset, 1 + int64_t(length)) + 1, length);
}

void memorySetPString(RuntimeObject* block, int32_t offset, RuntimeString* value) {
  MemoryBlockObject* b = Need(block);
  int32_t length = str::length(value);
  if (length > kPStringLimit) length = kPStringLimit;
  // The whole width is checked before the first write, so a store that raises leaves the memory
  // unchanged.
  uint8_t* p = At(b, offset, 1 + int64_t(length));
  p[0] = uint8_t(length);
  if (length) std::memcpy(p + 1, str::text(value), size_t(length));
}

RuntimeString* memoryGetCString(RuntimeObject* block, int32_t offset) {
  MemoryBlockObject* b = Need(block);
  const uint8_t* p = At(b, offset, 1);
  size_t length;
  if (b->size != 0) {
    // The check above guarantees offset < size, so at least one byte is searched. With size 8,
    // offset 5 and no zero byte, the result is the 3 remaining bytes.
    const void* zero = std::memchr(p, 0, size_t(b->size - offset));
    length = zero ? size_t(static_cast<const uint8_t*>(zero) - p) : size_t(b->size - offset);
  } else {
    // With no known end the scan runs to the first zero byte, which the caller must know exists.
    length = std::strlen(reinterpret_cast<const char*>(p));
    if (length > size_t(INT32_MAX)) length = size_t(INT32_MAX);
  }
  return str::make(p, int32_t(length));
}

void memorySetCString(RuntimeObject* block, int32_t offset, RuntimeString* value) {
  MemoryBlockObject* b = Need(block);
  int32_t length = str::length(value);
  // The extra byte is the terminator: at offset 0 a block of 8 takes 7 characters, and 8 raise
  // instead of being cut as in memorySetPString.
  uint8_t* p = At(b, offset, int64_t(length) + 1);
  if (length) std::memcpy(p, str::text(value), size_t(length));
  p[length] = 0;
}

}  // extern "C"
