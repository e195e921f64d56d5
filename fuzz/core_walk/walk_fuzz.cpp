// The exception frame walk over synthetic frame chains and code sections. It
// only decides (handler frame and target, or unhandled); nothing jumps.
// Input (little-endian):
//   byte 0       flags: bit 0 puts the code at the start of its pages (else at
//                the end), so a read past either end of the section faults
//   byte 1       which words of the stack hold a reference (bit i for word i % 8)
//   byte 2       frame count n (at most 32)
//   n x 4 bytes  per frame: the step to its caller (int16, bytes) and its
//                return address (uint16: below 0x8000 an offset into the code
//                section, else an offset into a read-only page of runtime code)
//   the rest     the code section
// Frame 0 is the raise routine's frame at the bottom of the stack area. The
// stack words that are not frame links are 0 or a live reference (a string or
// the exception, both with counts no walk can exhaust): a record that releases
// a local can only meet what a real frame holds.
#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "base/memory/message_box_script.h"
#include "base/strings/string.h"
#include "runtime/exceptions/exceptions.h"
#include "runtime/loader/image_bounds.h"
#include "runtime/objects/class_table.h"
#include "runtime/objects/objects.h"
#include "runtime/startup/startup.h"

namespace {
constexpr uint32_t kPage = 4096, kCodeCapacity = 2 * kPage, kMaxFrames = 32;
// Frames lie in the low quarter; the rest stays zero so every slot a record can
// name (up to 32 KB above a frame) lies in the area.
constexpr uint32_t kStackWords = 16384, kFrameAreaBytes = kStackWords;
constexpr uint32_t kUnexhaustible = 1u << 30;

vx::ScriptedAnswer Quietly(const char*, const char*, unsigned) { return vx::ScriptedAnswer::Continue; }

struct Pages {
  unsigned char* code;     // kCodeCapacity bytes between two inaccessible pages
  unsigned char* runtime;  // one read-only page standing for the runtime's code
};

Pages& TestPages() {
  static Pages pages = [] {
    Pages p;
    auto* all = static_cast<unsigned char*>(
        mmap(nullptr, kCodeCapacity + 3 * kPage, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    if (all == MAP_FAILED) std::abort();
    p.code = all + kPage;
    p.runtime = all + kPage + kCodeCapacity + kPage;
    mprotect(p.runtime, kPage, PROT_READ);
    return p;
  }();
  return pages;
}

struct References {
  RuntimeObject* exception;
  RuntimeString* string;
};

References& Refs() {
  static References refs = [] {
    vx::RegisterBuiltInClasses();
    References r;
    r.exception = vx::CreateInstance(vx::BuiltInExceptionClass(vx::BuiltInException::NilObject));
    r.string = vx::str::makeC("local");
    return r;
  }();
  return refs;
}

[[noreturn]] void Fail() { __builtin_trap(); }

uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// The stack area must lie in this thread's real stack (the walk checks frames
// against it), so it is a local here; the address checker's substitute stack
// for locals would put it elsewhere.
__attribute__((noinline, no_sanitize_address)) void WalkOnce(const uint8_t* in, uint32_t frames,
                                                              const unsigned char* code, uint32_t codeSize,
                                                              const Pages& pages, References& refs) {
  uint32_t w[kStackWords];
  uint8_t refMask = in[1];
  for (uint32_t i = 0; i < kStackWords; ++i) {
    uint32_t ref = i % 2 ? static_cast<uint32_t>(reinterpret_cast<uintptr_t>(refs.string))
                         : static_cast<uint32_t>(reinterpret_cast<uintptr_t>(refs.exception));
    w[i] = i < 64 * 8 && (refMask >> (i % 8)) & 1 ? ref : 0;
  }
  const uintptr_t base = reinterpret_cast<uintptr_t>(w);
  uintptr_t frame = base;
  const uint8_t* rec = in + 3;
  for (uint32_t k = 0; k < frames; ++k, rec += 4) {
    int16_t step = static_cast<int16_t>(Le16(rec));
    uint16_t ret = Le16(rec + 2);
    uintptr_t caller = frame + static_cast<uintptr_t>(static_cast<intptr_t>(step));
    uintptr_t retAddr = ret < 0x8000 ? reinterpret_cast<uintptr_t>(code) + ret
                                     : reinterpret_cast<uintptr_t>(pages.runtime) + (ret & (kPage - 1));
    uintptr_t at = frame - base;
    if (at + 8 > kFrameAreaBytes) break;
    std::memcpy(reinterpret_cast<void*>(frame), &caller, 4);
    std::memcpy(reinterpret_cast<void*>(frame + 4), &retAddr, 4);
    if (step <= 0 || caller - base + 8 > kFrameAreaBytes) break;
    frame = caller;
  }
  vx::HandlerEntry entry{};
  if (vx::WalkFrames(base, refs.exception, &entry)) {
    // A handler is only ever entered inside the code section, in a frame of the
    // stack area, with the exception in its slot.
    if (entry.target < reinterpret_cast<uintptr_t>(code) || entry.target >= reinterpret_cast<uintptr_t>(code) + codeSize)
      Fail();
    if (entry.frame < base + 4 || entry.frame > base + sizeof w) Fail();
    uint32_t slot;
    std::memcpy(&slot, reinterpret_cast<const void*>(entry.frame - 4), 4);
    if (slot != static_cast<uint32_t>(reinterpret_cast<uintptr_t>(refs.exception))) Fail();
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size) {
  if (size < 3) return 0;
  uint32_t frames = input[2] % (kMaxFrames + 1);
  if (size < 3 + 4 * frames) return 0;
  uint32_t codeSize = static_cast<uint32_t>(size - 3 - 4 * frames);
  if (codeSize > kCodeCapacity) return 0;
  vx::SetMessageBoxHook(Quietly);
  Pages& pages = TestPages();
  References& refs = Refs();
  refs.exception->refCount = kUnexhaustible;
  refs.string->refCount = kUnexhaustible;
  vx::ResetApplicationClassTable(4);
  vx::SetApplicationClass(0, vx::BuiltInExceptionClass(vx::BuiltInException::Runtime));
  vx::SetApplicationClass(1, vx::BuiltInExceptionClass(vx::BuiltInException::NilObject));
  vx::SetApplicationClass(2, vx::BuiltInExceptionClass(vx::BuiltInException::IllegalCast));

  mprotect(pages.code, kCodeCapacity, PROT_READ | PROT_WRITE);
  std::memset(pages.code, 0, kCodeCapacity);
  unsigned char* code = input[0] & 1 ? pages.code : pages.code + kCodeCapacity - codeSize;
  std::memcpy(code, input + 3 + 4 * frames, codeSize);
  mprotect(pages.code, kCodeCapacity, PROT_READ);
  vx::SetImageSections(code, codeSize, nullptr, 0);

  WalkOnce(input, frames, code, codeSize, pages, refs);

  vx::SetImageSections(nullptr, 0, nullptr, 0);
  vx::ResetApplicationClassTable(0);
  vx::SetMessageBoxHook(nullptr);
  return 0;
}
