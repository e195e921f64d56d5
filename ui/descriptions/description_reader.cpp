// The window description reader.
#include "ui/descriptions/description_reader.h"

#include <cstring>

#include "base/bytestream/stream.h"
#include "base/bytestream/stream_codec.h"
#include "base/memory/memory.h"
#include "base/strings/string.h"

namespace vx {
namespace ui {

namespace {
// Every count is of items that take at least this many bytes each, so a count
// the remaining bytes cannot hold is damage.
constexpr int32_t kMinPairBytes = 2;     // two empty strings
// A compact integer takes at least one byte, so a control with no pairs still needs one byte for
// its class index and one for its count.
constexpr int32_t kMinControlBytes = 2;  // class index and pair count
constexpr int32_t kMinBindingBytes = 7;  // three numbers and four empty strings

// Wraps the stream so that reads can be chained with &&. A read that fails records a message and
// returns false, which stops the chain.
class Reader {
 public:
  Reader(const void* p, int32_t n) : s_(p, n) {}
  bool Count(int32_t* v, int32_t itemBytes) {
    if (!ReadCompact(s_, v)) return Fail("a count is cut short");
    if (*v < 0) return Fail("a count is negative");
    // Dividing the remaining bytes avoids the overflow that multiplying the count could cause.
    // With 10 bytes left and 7 bytes per item the limit is 1, so a count of 2 is refused.
    if (*v > s_.Remaining() / itemBytes) return Fail("a count is larger than the bytes that follow");
    return true;
  }
  bool Number(int32_t* v) { return ReadCompact(s_, v) || Fail("a number is cut short"); }
  bool Text(RuntimeString** v) { return ReadCountedString(s_, v) || Fail("a text is cut short"); }
  // The count must have passed Count first. The array is stored in *out before any text is read,
  // so after a failure halfway the caller can still release it through FreePairs.
  bool Pairs(int32_t count, DescriptionPair** out) {
    *out = nullptr;
    if (count == 0) return true;
    *out = static_cast<DescriptionPair*>(MemAllocate(sizeof(DescriptionPair) * static_cast<size_t>(count), false));
    // Pairs that a failed read never reaches hold null, not garbage, when FreePairs passes over
    // them.
    std::memset(*out, 0, sizeof(DescriptionPair) * static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
      if (!Text(&(*out)[i].name) || !Text(&(*out)[i].value)) return false;
    }
    return true;
  }
  bool AtEnd() { return s_.Remaining() == 0 || Fail("bytes follow the last binding"); }
  bool Fail(const char* what) {
    // The first message is kept, as it names the place where the damage was met.
    if (!problem_) problem_ = what;
    return false;
  }
  const char* problem_ = nullptr;

 private:
  ReadOnlyMemoryStream s_;
};

void FreePairs(DescriptionPair* pairs, int32_t count) {
  if (!pairs) return;
  for (int32_t i = 0; i < count; ++i) {
    str::release(pairs[i].name);
    str::release(pairs[i].value);
  }
  MemFree(pairs);
}
}  // namespace

// Also works on a description that was read only in part, because the reader zeroes each array
// before filling it.
void FreeWindowDescription(WindowDescription* d) {
  FreePairs(d->pairs, d->pairCount);
  if (d->controls) {
    for (int32_t i = 0; i < d->controlCount; ++i) FreePairs(d->controls[i].pairs, d->controls[i].pairCount);
    MemFree(d->controls);
  }
  if (d->bindings) {
    for (int32_t i = 0; i < d->bindingCount; ++i) {
      DescriptionBinding& b = d->bindings[i];
      str::release(b.sourceArgument);
      str::release(b.targetArgument);
      str::release(b.sourcePart);
      str::release(b.targetPart);
    }
    MemFree(d->bindings);
  }
  // Clearing the pointers and counts makes a second call harmless.
  std::memset(d, 0, sizeof *d);
}

bool ReadDescriptionStream(const void* stream, int32_t length, WindowDescription* out, const char** problem) {
  std::memset(out, 0, sizeof *out);
  Reader r(stream, length);
  // The window stores its pair count before its class index, while a control record stores the
  // class index first. Both orders belong to the stream format and must not be evened out.
  bool ok = r.Count(&out->pairCount, kMinPairBytes) && r.Number(&out->classIndex) &&
            r.Pairs(out->pairCount, &out->pairs) && r.Count(&out->controlCount, kMinControlBytes);
  if (ok && out->controlCount) {
    size_t bytes = sizeof(DescriptionControl) * static_cast<size_t>(out->controlCount);
    out->controls = static_cast<DescriptionControl*>(MemAllocate(bytes, false));
    std::memset(out->controls, 0, bytes);
    for (int32_t i = 0; ok && i < out->controlCount; ++i) {
      DescriptionControl& c = out->controls[i];
      ok = r.Number(&c.classIndex) && r.Count(&c.pairCount, kMinPairBytes) && r.Pairs(c.pairCount, &c.pairs);
      // Count writes the value before it checks it, so a refused count may still stand in the
      // record. Without an array it is reset to 0, to keep the count and the pointer in agreement.
      if (!ok) c.pairCount = c.pairs ? c.pairCount : 0;
    }
  }
  ok = ok && r.Count(&out->bindingCount, kMinBindingBytes);
  if (ok && out->bindingCount) {
    size_t bytes = sizeof(DescriptionBinding) * static_cast<size_t>(out->bindingCount);
    out->bindings = static_cast<DescriptionBinding*>(MemAllocate(bytes, false));
    std::memset(out->bindings, 0, bytes);
    for (int32_t i = 0; ok && i < out->bindingCount; ++i) {
      DescriptionBinding& b = out->bindings[i];
      ok = r.Number(&b.source) && r.Text(&b.sourceArgument) && r.Number(&b.target) && r.Text(&b.targetArgument) &&
           r.Number(&b.binderClass) && r.Text(&b.sourcePart) && r.Text(&b.targetPart);
    }
  }
  // Leftover bytes make the whole description fail, even when each record was read well.
  ok = ok && r.AtEnd();
  if (!ok) {
    *problem = r.problem_;
    FreeWindowDescription(out);
  }
  return ok;
}

bool ReadWindowDescription(const void* description, uint32_t available, WindowDescription* out,
                           const char** problem) {
  std::memset(out, 0, sizeof *out);
  if (!description || available < 4) {
    *problem = "its length is missing";
    return false;
  }
  uint32_t length;
  std::memcpy(&length, description, 4);
  // The subtraction cannot wrap, since at least 4 bytes are known to be there. With 10 available
  // the length may be at most 6. The second limit keeps the cast to int32_t below from turning
  // negative.
  if (length > available - 4 || length > 0x7FFFFFFF) {
    *problem = "its length reaches past the data section";
    return false;
  }
  return ReadDescriptionStream(static_cast<const unsigned char*>(description) + 4, static_cast<int32_t>(length), out,
                               problem);
}

}  // namespace ui
}  // namespace vx
