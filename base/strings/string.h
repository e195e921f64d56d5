// Runtime strings: reference-counted byte strings shared by compiled code, the
// runtime and plug-ins. The empty string is the null pointer; no record has
// length 0. Arguments are borrowed; results carry one reference for the caller.
#pragma once
#include <cstddef>
#include <cstdint>

// The record compiled code builds its literals in: this layout is fixed.
struct RuntimeString {
  uint32_t refCount;
  unsigned char* buffer;  // [length byte][text ...][0]
  uint32_t bufferSize;    // length + 2 for strings the runtime builds
  uint32_t length;        // at least 1
};
static_assert(sizeof(RuntimeString) == 16, "string record size");
static_assert(offsetof(RuntimeString, refCount) == 0, "string record: count");
static_assert(offsetof(RuntimeString, buffer) == 4, "string record: buffer");
static_assert(offsetof(RuntimeString, bufferSize) == 8, "string record: buffer size");
static_assert(offsetof(RuntimeString, length) == 12, "string record: length");

namespace vx {
namespace str {

void retain(RuntimeString* s);
void release(RuntimeString* s);

// Releases *target and stores a new string of n bytes (copied from bytes when
// given, else left zero); n < 1 or a failed buffer allocation stores nil.
void build(RuntimeString** target, const void* bytes, int32_t n);
void buildFromCText(RuntimeString** target, const char* p);
// Convenience: a new string (one reference) of n bytes.
RuntimeString* make(const void* bytes, int32_t n);
RuntimeString* makeC(const char* p);

void assign(RuntimeString** target, RuntimeString* s);
RuntimeString* handOut(RuntimeString* s);

// The text of nil: the empty C and Pascal texts.
extern const char kEmptyCText[1];
extern const unsigned char kEmptyPascal[1];
inline int32_t length(const RuntimeString* s) { return s ? static_cast<int32_t>(s->length) : 0; }
inline const char* text(const RuntimeString* s) {
  return s ? reinterpret_cast<const char*>(s->buffer + 1) : kEmptyCText;
}
inline const unsigned char* pascalText(const RuntimeString* s) { return s ? s->buffer : kEmptyPascal; }

// The one operation that changes text: copies *s first unless this is its only
// reference. Returns a pointer to byte i (0-based) of the text.
unsigned char* writableByte(RuntimeString** s, int32_t i);

// Slices and joins; each result is a new reference for the caller.
RuntimeString* left(RuntimeString* s, int32_t n);
RuntimeString* right(RuntimeString* s, int32_t n);
RuntimeString* tail(RuntimeString* s, int32_t start);
RuntimeString* mid(RuntimeString* s, int32_t start, int32_t count);
RuntimeString* concatenate(RuntimeString* a, RuntimeString* b);
RuntimeString* appendByte(RuntimeString* s, unsigned char c);

// 0 when the text of s equals p byte for byte; else the unsigned difference.
int equalsCText(const RuntimeString* s, const char* p);

// The case-insensitive byte order of all name lookups: -1, 0 or 1.
extern const unsigned char kFoldTable[256];
int compareFolded(const void* text1, int32_t length1, const void* text2, int32_t length2);
int compareFoldedC(const char* text1, const char* text2);
inline int compareFolded(const RuntimeString* a, const RuntimeString* b) {
  return compareFolded(text(a), length(a), text(b), length(b));
}

int32_t integerFromText(const char* p);
RuntimeString* textFromInteger(int32_t n);

// Holds one reference and releases it at scope end; for runtime code only,
// never across a call into application code.
class Ref {
 public:
  Ref() = default;
  explicit Ref(RuntimeString* owned) : s_(owned) {}
  ~Ref() { release(s_); }
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  RuntimeString* get() const { return s_; }
  RuntimeString** slot() { return &s_; }
  RuntimeString* take() {
    RuntimeString* s = s_;
    s_ = nullptr;
    return s;
  }

 private:
  RuntimeString* s_ = nullptr;
};

}  // namespace str
}  // namespace vx

// Routines of the entry-point table (cdecl, borrowed arguments, owned results).
extern "C" {
void RuntimeLockString(RuntimeString* s);
void RuntimeUnlockString(RuntimeString* s);
RuntimeString* RuntimeAddString(RuntimeString* a, RuntimeString* b);
int32_t RuntimeStringCompare(RuntimeString* a, RuntimeString* b);
const unsigned char* StringToPString(RuntimeString* s);
const unsigned char* StringGetPString(RuntimeString* s);
const char* StringToCString(RuntimeString* s);
const char* StringGetCString(RuntimeString* s);
uint32_t StringToOSType(RuntimeString* s);
}
