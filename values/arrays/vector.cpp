// The growable vector: lazily allocated element storage that grows by half
// its capacity (at least 16 elements) so that appends stay amortised O(1).
#include "values/arrays/vector.h"

#include "base/memory/assertion.h"

namespace vx {

namespace {
constexpr const char* kFile = "array";

void Fail(int line) { ReportAssertion(4, kFile, line); }

bool InRange(const Vector* v, int32_t i) { return v && i >= 0 && i < v->count; }
}  // namespace

// Any element size but 8 becomes 4. The block starts empty, and storage comes with the first
// VectorReserve that needs it.
Vector* NewVector(int32_t elementSize) {
  Vector* v = static_cast<Vector*>(SmallAllocate(sizeof(Vector), false));
  v->block = NewBlock(0);
  v->count = 0;
  v->capacity = 0;
  v->elementSize = elementSize == 8 ? 8 : 4;
  return v;
}

// Frees storage only: references or child vectors held in the slots must be given up first, as
// DisposeArrayLevel does.
void DisposeVector(Vector* v) {
  if (!v) return;
  DisposeBlock(v->block);
  SmallFree(v, sizeof(Vector));
}

bool VectorReserve(Vector* v, int32_t n) {
  if (!v || n < 0 || n > MaxVectorCount(v->elementSize)) return false;
  if (n <= v->capacity) return true;
  // From 0 the first step gives 16; from 40 it gives 60. The sum is 64-bit so that it cannot
  // overflow before the limit is checked.
  int64_t grown = int64_t(v->capacity) + (v->capacity / 2 > 16 ? v->capacity / 2 : 16);
  int64_t capacity = grown > n ? grown : n;
  // Near the limit the extra room is dropped; n itself passed the check above, so the byte count
  // below still fits.
  if (capacity > MaxVectorCount(v->elementSize)) capacity = n;
  if (!ResizeBlock(v->block, int32_t(capacity) * v->elementSize)) OutOfMemory();
  v->capacity = int32_t(capacity);
  return true;
}

bool VectorResize(Vector* v, int32_t n) {
  if (!VectorReserve(v, n)) return false;
  if (n > v->count) {
    // Slots past the count can hold old values, because shortening and VectorRemove leave them in
    // place, so they are cleared on growth.
    std::memset(static_cast<char*>(v->block->data) + size_t(v->count) * size_t(v->elementSize), 0,
                size_t(n - v->count) * size_t(v->elementSize));
  }
  v->count = n;
  return true;
}

uint32_t VectorGet(const Vector* v, int32_t i) {
  if (!InRange(v, i)) {
    Fail(67);
    return 0;
  }
  // Indexing words in a vector of doubles would read half of one.
  if (v->elementSize == 8) {
    Fail(67);
    return 0;
  }
  return VectorData<uint32_t>(v)[i];
}

void VectorSet(Vector* v, int32_t i, uint32_t value) {
  if (!InRange(v, i) || v->elementSize == 8) {
    Fail(94);
    return;
  }
  VectorData<uint32_t>(v)[i] = value;
}

double VectorGetDouble(const Vector* v, int32_t i) {
  if (!InRange(v, i) || v->elementSize != 8) {
    Fail(81);
    return 0.0;
  }
  double d;
  std::memcpy(&d, VectorData<char>(v) + size_t(i) * 8, 8);
  return d;
}

void VectorSetDouble(Vector* v, int32_t i, double value) {
  if (!InRange(v, i) || v->elementSize != 8) {
    Fail(106);
    return;
  }
  std::memcpy(VectorData<char>(v) + size_t(i) * 8, &value, 8);
}

namespace {
// Opens a gap at i; false when the vector cannot grow.
bool OpenGap(Vector* v, int32_t i) {
  if (v->count == MaxVectorCount(v->elementSize) || !VectorReserve(v, v->count + 1)) return false;
  // Fetched after the reserve, which may have resized the block.
  char* data = VectorData<char>(v);
  size_t w = size_t(v->elementSize);
  // With count 5 and i 2, elements 2 to 4 move to 3 to 5; with i equal to count nothing moves,
  // which makes an append. Slot i keeps its old bytes until the caller writes it.
  std::memmove(data + (size_t(i) + 1) * w, data + size_t(i) * w, size_t(v->count - i) * w);
  ++v->count;
  return true;
}
}  // namespace

bool VectorInsert(Vector* v, int32_t i, uint32_t value) {
  if (!v || i < 0 || i > v->count || v->elementSize == 8) {
    Fail(131);
    return false;
  }
  if (!OpenGap(v, i)) return false;
  VectorData<uint32_t>(v)[i] = value;
  return true;
}

bool VectorInsertDouble(Vector* v, int32_t i, double value) {
  if (!v || i < 0 || i > v->count || v->elementSize != 8) {
    Fail(156);
    return false;
  }
  if (!OpenGap(v, i)) return false;
  std::memcpy(VectorData<char>(v) + size_t(i) * 8, &value, 8);
  return true;
}

// Does not release the element: a caller holding a reference in that slot must give it up first.
// Capacity stays the same.
void VectorRemove(Vector* v, int32_t i) {
  if (!InRange(v, i)) {
    Fail(167);
    return;
  }
  char* data = VectorData<char>(v);
  size_t w = size_t(v->elementSize);
  // With count 5 and i 2, elements 3 and 4 move to 2 and 3.
  std::memmove(data + size_t(i) * w, data + (size_t(i) + 1) * w, size_t(v->count - i - 1) * w);
  --v->count;
}

}  // namespace vx
