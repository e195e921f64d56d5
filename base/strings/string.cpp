// Runtime strings: their records and buffers, and the string routines.
#include "base/strings/string.h"

#include <cstdio>
#include <cstring>

#include "base/memory/assertion.h"
#include "base/memory/memory.h"
#include "base/platform/platform.h"

namespace vx {
namespace str {

const char kEmptyCText[1] = {0};
const unsigned char kEmptyPascal[1] = {0};

namespace {
// What writableByte(nil, 0) hands out: a byte of its own, so a write through it
// cannot change the shared empty text.
unsigned char gNilWritable;

// A short string is one small block: the record, then its buffer. Nothing
// outside can tell: the record's layout and buffer size are as for two blocks,
// and only release (below) frees either form, telling them apart by where the
// buffer lies. Longer strings keep their buffer in a block of its own, and
// never right after their record: allocate makes sure of it, since blocks of
// the two sizes can come out of the allocator side by side.
constexpr int32_t kOneBlockLimit = (kSmallWordLimit - 1) * 4;

// By the size first: the two blocks of a longer string may lie side by side
// (a freed record just before a freed buffer of another), and must still be
// freed as two.
bool InOneBlock(const RuntimeString* s) {
  return s->bufferSize <= static_cast<uint32_t>(kOneBlockLimit) - sizeof(RuntimeString) &&
         s->buffer == reinterpret_cast<const unsigned char*>(s + 1);
}

RuntimeString* allocate(int32_t n) {
  void *b, *r;
  if (n <= kOneBlockLimit - 2 - static_cast<int32_t>(sizeof(RuntimeString))) {
    r = SmallAllocate(static_cast<int32_t>(sizeof(RuntimeString)) + n + 2, false);
    b = static_cast<RuntimeString*>(r) + 1;
  } else {
    if (!SmallAllocatePair(n + 2, &b, sizeof(RuntimeString), &r)) {
      // Without memory for the text the string is empty; without a record the
      // process ends.
      b = SmallAllocate(n + 2, true);
      if (!b) return nullptr;
      r = SmallAllocate(sizeof(RuntimeString), false);
    }
    if (b == static_cast<RuntimeString*>(r) + 1) {
      // This record would read as the head of one block. Any other record lies
      // elsewhere: this one is still held while the other is taken.
      void* other = SmallAllocate(sizeof(RuntimeString), false);
      SmallFree(r, sizeof(RuntimeString));
      r = other;
    }
  }
  auto* buffer = static_cast<unsigned char*>(b);
  auto* s = static_cast<RuntimeString*>(r);
  s->refCount = 1;
  s->buffer = buffer;
  s->bufferSize = static_cast<uint32_t>(n) + 2;
  s->length = static_cast<uint32_t>(n);
  buffer[0] = static_cast<unsigned char>(n < 256 ? n : 255);
  buffer[n + 1] = 0;
  return s;
}

RuntimeString* slice(RuntimeString* s, int32_t start, int32_t n) {
  if (n < 1) return nullptr;
  if (start == 0 && static_cast<uint32_t>(n) == s->length) return handOut(s);
  return make(s->buffer + 1 + start, n);
}
}  // namespace

// ASCII and Mac OS Roman lower-case letters to upper case; all else unchanged.
const unsigned char kFoldTable[256] = {
    0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F,
    0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F,
    0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2A, 0x2B, 0x2C, 0x2D, 0x2E, 0x2F,
    0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F,
    0x40, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4A, 0x4B, 0x4C, 0x4D, 0x4E, 0x4F,
    0x50, 0x51, 0x52, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5A, 0x5B, 0x5C, 0x5D, 0x5E, 0x5F,
    0x60, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4A, 0x4B, 0x4C, 0x4D, 0x4E, 0x4F,
    0x50, 0x51, 0x52, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5A, 0x7B, 0x7C, 0x7D, 0x7E, 0x7F,
    0x80, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0xE7, 0xCB, 0xE5, 0x80, 0xCC, 0x81, 0x82, 0x83, 0xE9,
    0xE6, 0xE8, 0xEA, 0xED, 0xEB, 0xEC, 0x84, 0xEE, 0xF1, 0xEF, 0x85, 0xCD, 0xF2, 0xF4, 0xF3, 0x86,
    0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xA8, 0xA9, 0xAA, 0xAB, 0xAC, 0xAD, 0xAE, 0xAF,
    0xB0, 0xB1, 0xB2, 0xB3, 0xB4, 0xB5, 0xB6, 0xB7, 0xB8, 0xB9, 0xBA, 0xBB, 0xBC, 0xBD, 0xAE, 0xAF,
    0xC0, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC6, 0xC7, 0xC8, 0xC9, 0xCA, 0xCB, 0xCC, 0xCD, 0xCE, 0xCE,
    0xD0, 0xD1, 0xD2, 0xD3, 0xD4, 0xD5, 0xD6, 0xD7, 0xD9, 0xD9, 0xDA, 0xDB, 0xDC, 0xDD, 0xDE, 0xDF,
    0xE0, 0xE1, 0xE2, 0xE3, 0xE4, 0xE5, 0xE6, 0xE7, 0xE8, 0xE9, 0xEA, 0xEB, 0xEC, 0xED, 0xEE, 0xEF,
    0xF0, 0xF1, 0xF2, 0xF3, 0xF4, 0x49, 0xF6, 0xF7, 0xF8, 0xF9, 0xFA, 0xFB, 0xFC, 0xFD, 0xFE, 0xFF,
};

void retain(RuntimeString* s) {
  if (!s) return;
  if (s->refCount == 0) {
    ReportAssertion(4, "string", 23);
    return;
  }
  ++s->refCount;
}

void release(RuntimeString* s) {
  if (!s) return;
  if (s->refCount == 0) {
    ReportAssertion(4, "string", 33);
    return;
  }
  if (--s->refCount == 0) {
    if (InOneBlock(s)) SmallFree(s, static_cast<int32_t>(sizeof(RuntimeString) + s->bufferSize));
    else SmallFreePair(s->buffer, static_cast<int32_t>(s->bufferSize), s, sizeof(RuntimeString));
  }
}

RuntimeString* make(const void* bytes, int32_t n) {
  if (n < 1) return nullptr;
  RuntimeString* s = allocate(n);
  if (!s) return nullptr;
  if (bytes) std::memcpy(s->buffer + 1, bytes, static_cast<size_t>(n));
  else std::memset(s->buffer + 1, 0, static_cast<size_t>(n));
  return s;
}

RuntimeString* makeC(const char* p) {
  if (!p) {
    ReportAssertion(4, "utility", 318);
    return nullptr;
  }
  return make(p, static_cast<int32_t>(std::strlen(p)));
}

void build(RuntimeString** target, const void* bytes, int32_t n) {
  // The new text is made before the old is released, so bytes may point into it.
  RuntimeString* s = make(bytes, n);
  release(*target);
  *target = s;
}

void buildFromCText(RuntimeString** target, const char* p) {
  RuntimeString* s = makeC(p);
  release(*target);
  *target = s;
}

void assign(RuntimeString** target, RuntimeString* s) {
  if (*target == s) return;
  retain(s);
  release(*target);
  *target = s;
}

RuntimeString* handOut(RuntimeString* s) {
  retain(s);
  return s;
}

unsigned char* writableByte(RuntimeString** s, int32_t i) {
  RuntimeString* cur = *s;
  if (!cur) {
    if (i != 0) ReportAssertion(4, "string", 192);
    gNilWritable = 0;
    return &gNilWritable;
  }
  if (i < 0 || static_cast<uint32_t>(i) >= cur->length) {
    ReportAssertion(4, "string", 182);
    gNilWritable = 0;
    return &gNilWritable;
  }
  if (cur->refCount != 1) {
    RuntimeString* copy = make(cur->buffer + 1, static_cast<int32_t>(cur->length));
    if (!copy) OutOfMemory();
    release(cur);
    *s = cur = copy;
  }
  return cur->buffer + 1 + i;
}

RuntimeString* left(RuntimeString* s, int32_t n) {
  int32_t len = length(s);
  if (n >= len) return handOut(s);
  return n < 1 ? nullptr : slice(s, 0, n);
}

RuntimeString* right(RuntimeString* s, int32_t n) {
  int32_t len = length(s);
  if (n >= len) return handOut(s);
  return n < 1 ? nullptr : slice(s, len - n, n);
}

RuntimeString* tail(RuntimeString* s, int32_t start) {
  int32_t len = length(s);
  if (start < 0) start = 0;
  if (start >= len) return nullptr;
  return slice(s, start, len - start);
}

RuntimeString* mid(RuntimeString* s, int32_t start, int32_t count) {
  int32_t len = length(s);
  if (start < 0) {
    // A negative start shortens the count by as much (saturating, not wrapping).
    count = count < INT32_MIN - start ? INT32_MIN : count + start;
    start = 0;
  }
  if (start >= len || count < 1) return nullptr;
  int32_t n = count < len - start ? count : len - start;
  return slice(s, start, n);
}

RuntimeString* concatenate(RuntimeString* a, RuntimeString* b) {
  if (!b) return handOut(a);
  if (!a) return handOut(b);
  uint64_t total = static_cast<uint64_t>(a->length) + b->length;
  if (total > INT32_MAX - 2) OutOfMemory();
  RuntimeString* s = allocate(static_cast<int32_t>(total));
  if (!s) return nullptr;
  std::memcpy(s->buffer + 1, a->buffer + 1, a->length);
  std::memcpy(s->buffer + 1 + a->length, b->buffer + 1, b->length);
  return s;
}

RuntimeString* appendByte(RuntimeString* s, unsigned char c) {
  int32_t len = length(s);
  RuntimeString* r = allocate(len + 1);
  if (!r) return nullptr;
  if (len) std::memcpy(r->buffer + 1, s->buffer + 1, static_cast<size_t>(len));
  r->buffer[len + 1] = c;
  return r;
}

int equalsCText(const RuntimeString* s, const char* p) {
  const unsigned char* a = reinterpret_cast<const unsigned char*>(text(s));
  const unsigned char* b = reinterpret_cast<const unsigned char*>(p ? p : kEmptyCText);
  while (*a && *a == *b) ++a, ++b;
  return static_cast<int>(*a) - static_cast<int>(*b);
}

int compareFolded(const void* text1, int32_t length1, const void* text2, int32_t length2) {
  const unsigned char* a = static_cast<const unsigned char*>(text1);
  const unsigned char* b = static_cast<const unsigned char*>(text2);
  int32_t n = length1 < length2 ? length1 : length2;
  for (int32_t i = 0; i < n; ++i) {
    unsigned char x = kFoldTable[a[i]], y = kFoldTable[b[i]];
    if (x != y) return x < y ? -1 : 1;
  }
  if (length1 == length2) return 0;
  return length1 < length2 ? -1 : 1;
}

int compareFoldedC(const char* text1, const char* text2) {
  const unsigned char* a = reinterpret_cast<const unsigned char*>(text1 ? text1 : kEmptyCText);
  const unsigned char* b = reinterpret_cast<const unsigned char*>(text2 ? text2 : kEmptyCText);
  for (;; ++a, ++b) {
    unsigned char x = kFoldTable[*a], y = kFoldTable[*b];
    if (x != y) return x < y ? -1 : 1;  // a shorter text's 0 sorts first
    if (!*a) return 0;
  }
}

int32_t integerFromText(const char* p) {
  if (!p) return 0;
  int32_t sign = 1;
  if (*p == '-') {
    sign = -1;
    ++p;
  }
  uint32_t value = 0;
  for (; *p; ++p)
    if (*p >= '0' && *p <= '9') value = value * 10u + static_cast<uint32_t>(*p - '0');
  return static_cast<int32_t>(static_cast<uint32_t>(sign) * value);
}

RuntimeString* textFromInteger(int32_t n) {
  char buf[16];
  int len = std::snprintf(buf, sizeof buf, "%d", static_cast<int>(n));
  return make(buf, len);
}

}  // namespace str
}  // namespace vx

using namespace vx;

extern "C" {
void RuntimeLockString(RuntimeString* s) { str::retain(s); }
void RuntimeUnlockString(RuntimeString* s) { str::release(s); }
RuntimeString* RuntimeAddString(RuntimeString* a, RuntimeString* b) { return str::concatenate(a, b); }

int32_t RuntimeStringCompare(RuntimeString* a, RuntimeString* b) {
  return PlatformCompareTextLocale(str::text(a), str::length(a), str::text(b), str::length(b));
}

const unsigned char* StringToPString(RuntimeString* s) { return str::pascalText(s); }
const unsigned char* StringGetPString(RuntimeString* s) { return str::pascalText(s); }
const char* StringToCString(RuntimeString* s) { return str::text(s); }
const char* StringGetCString(RuntimeString* s) { return str::text(s); }

uint32_t StringToOSType(RuntimeString* s) {
  if (!s) return 0x3F3F3F3Fu;  // "????"
  // Bytes past a short string are spaces; nothing beyond the text is read.
  unsigned char code[4] = {' ', ' ', ' ', ' '};
  std::memcpy(code, s->buffer + 1, s->length < 4 ? s->length : 4);
  uint32_t r;
  std::memcpy(&r, code, 4);
  return r;
}
}
