// The frame-chain walk of a raise. Everything it reads comes from the stack and
// the application's code, so every read is bounded: frames must lie in the
// current thread's stack, a return address counts as application code only
// inside the code section, the scan for a function's end stops at the end of
// that section, handler targets must lie in it, and a release must name a word
// of the frame's locals or arguments.
#include <cstdint>
#include <cstring>

#include "base/memory/assertion.h"
#include "base/strings/string.h"
#include "runtime/exceptions/exceptions.h"
#include "runtime/loader/image_bounds.h"
#include "runtime/objects/class_table.h"
#include "runtime/objects/objects.h"

// The walk reads and writes words of frames it does not own (saved frame
// pointers, arguments and locals of application code), so the address checker
// stays out of it; its own bounds checks are what keeps it in the stack.
#if defined(__SANITIZE_ADDRESS__)
#define VX_RAW_STACK __attribute__((no_sanitize_address))
#else
#define VX_RAW_STACK
#endif

namespace vx {

namespace {
constexpr uint8_t kShortJump = 0xEB;
constexpr uint8_t kRecordMarker = 0x2F;
constexpr uint8_t kLeave = 0xC9;
constexpr uint8_t kRet = 0xC3;
constexpr uintptr_t kMaxFrameStep = 4096;

enum CallSiteOp : uint8_t { kCallEnd = 0, kCallReleaseString = 1, kCallReleaseObject = 2, kCallNotCovered = 7 };
enum FunctionEndOp : uint8_t { kEndEnd = 0, kEndHandler = 4, kEndReleaseString = 5, kEndReleaseObject = 6 };

struct Stack {
  uintptr_t low, high;
  bool Holds(uintptr_t p, uint32_t n) const { return p >= low && p <= high && high - p >= n; }
};

VX_RAW_STACK uint32_t LoadWord(uintptr_t p) {
  uint32_t v;
  std::memcpy(&v, reinterpret_cast<const void*>(p), sizeof v);
  return v;
}
VX_RAW_STACK void StoreWord(uintptr_t p, uint32_t v) { std::memcpy(reinterpret_cast<void*>(p), &v, sizeof v); }
VX_RAW_STACK uint8_t LoadByte(uintptr_t p) { return *reinterpret_cast<const uint8_t*>(p); }
VX_RAW_STACK uint32_t LoadBigEndian(uintptr_t p, int bytes) {
  uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v = (v << 8) | LoadByte(p + static_cast<uintptr_t>(i));
  return v;
}

// Releases the string or object in a stack word and clears the word. Locals
// and arguments are whole words at word boundaries of an aligned frame; a slot
// across two words holds no reference, so the record naming it is damaged
// (false).
VX_RAW_STACK bool ReleaseSlot(const Stack& stack, uintptr_t slot, bool isString) {
  if (slot % 4) return false;
  if (!stack.Holds(slot, 4)) return true;
  uint32_t v = LoadWord(slot);
  StoreWord(slot, 0);
  if (isString) str::release(reinterpret_cast<RuntimeString*>(static_cast<uintptr_t>(v)));
  else ReleaseObject(reinterpret_cast<RuntimeObject*>(static_cast<uintptr_t>(v)));
  return true;
}

// Where the words a record may release lie. The caller's locals and the
// arguments of its call lie between the callee's link words (frame, frame + 4)
// and the caller's frame pointer F; the caller's own arguments lie above its
// link words, below its caller's frame pointer. Any other word is a frame link
// or another frame's, and releasing it would take a return address or a frame
// pointer for a reference.
struct SlotRange {
  uintptr_t begin, end;
  bool Holds(uintptr_t slot) const { return slot >= begin && end >= 4 && slot <= end - 4; }
};

// The call-site operations from p; returns the position after the end byte, or
// 0 when the list runs out of the code section or names a slot no reference
// can be in.
VX_RAW_STACK uintptr_t ApplyCallSite(const SectionBounds& code, const Stack& stack, uintptr_t p, uintptr_t args,
                        uintptr_t f, bool* covered) {
  while (code.Contains(p, 1)) {
    uint8_t op = LoadByte(p++);
    switch (op) {
      case kCallEnd:
        return p;
      case kCallReleaseString:
      case kCallReleaseObject: {
        if (!code.Contains(p, 1)) return 0;
        uintptr_t slot = args + LoadByte(p++);
        if (!SlotRange{args, f}.Holds(slot) || !ReleaseSlot(stack, slot, op == kCallReleaseString)) return 0;
        break;
      }
      case kCallNotCovered:
        *covered = false;
        break;
      default:
        ReportAssertion(4, "win32exception", 105);
        break;
    }
  }
  return 0;
}

// The position just after the 0xC9 0xC3 0x2F that ends the function, or 0.
VX_RAW_STACK uintptr_t FindFunctionEnd(const SectionBounds& code, uintptr_t p) {
  for (uintptr_t end = code.End(); p + 3 <= end; ++p) {
    if (LoadByte(p) == kLeave && LoadByte(p + 1) == kRet && LoadByte(p + 2) == kRecordMarker) return p + 3;
  }
  return 0;
}

enum class FrameOutcome { Continue, Caught, Corrupt };

VX_RAW_STACK FrameOutcome ApplyFunctionEnd(const SectionBounds& code, const Stack& stack, uintptr_t p,
                                           uintptr_t frame, uintptr_t f, bool covered, RuntimeObject* exception,
                                           HandlerEntry* entry) {
  const SlotRange locals = {frame + 8, f};
  // A caller frame pointer that is not above F ends the walk at the next step;
  // until then it bounds nothing.
  uintptr_t up = stack.Holds(f, 4) ? LoadWord(f) : 0;
  const SlotRange arguments = {f + 8, up > f ? up : UINTPTR_MAX};
  while (code.Contains(p, 1)) {
    uint8_t op = LoadByte(p++);
    switch (op) {
      case kEndEnd:
        if (stack.Holds(f - 4, 4)) StoreWord(f - 4, 0);
        return FrameOutcome::Continue;
      case kEndHandler: {
        if (!code.Contains(p, 6)) return FrameOutcome::Corrupt;
        int16_t index = static_cast<int16_t>(LoadBigEndian(p, 2));
        uintptr_t offsetField = p + 2;
        uintptr_t target = offsetField + LoadBigEndian(offsetField, 4);
        p += 6;
        if (!covered || !ObjectIsa(exception, ApplicationClass(index))) break;
        if (!code.Contains(target, 1) || !stack.Holds(f - 4, 4)) return FrameOutcome::Corrupt;
        StoreWord(f - 4, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(exception)));
        entry->frame = f;
        entry->target = target;
        return FrameOutcome::Caught;
      }
      case kEndReleaseString:
      case kEndReleaseObject: {
        if (!code.Contains(p, 2)) return FrameOutcome::Corrupt;
        int16_t offset = static_cast<int16_t>(LoadBigEndian(p, 2));
        p += 2;
        uintptr_t slot = f + static_cast<uintptr_t>(static_cast<intptr_t>(offset));
        if (!(locals.Holds(slot) || arguments.Holds(slot)) || !ReleaseSlot(stack, slot, op == kEndReleaseString))
          return FrameOutcome::Corrupt;
        break;
      }
      default:
        break;
    }
  }
  return FrameOutcome::Corrupt;
}
}  // namespace

VX_RAW_STACK bool WalkFrames(uintptr_t frame, RuntimeObject* exception, HandlerEntry* entry) {
  Stack stack;
  CurrentStackBounds(&stack.low, &stack.high);
  if (frame > stack.low) stack.low = frame;  // nothing below the walk's start is a live frame
  const SectionBounds& code = CodeSection();
  while (frame != 0) {
    if (!stack.Holds(frame, 12)) return false;
    uintptr_t f = LoadWord(frame);
    uintptr_t r = LoadWord(frame + 4);
    // A frame that does not lie above its callee ends the walk; an equal one
    // would loop for ever. Frame pointers are word aligned, so an unaligned
    // one is corrupt.
    if (f <= frame || f % 4) return false;
    if (code.Contains(r, 3) && LoadByte(r) == kShortJump && LoadByte(r + 2) == kRecordMarker) {
      bool covered = true;
      uintptr_t ops = ApplyCallSite(code, stack, r + 3, frame + 8, f, &covered);
      if (!ops) return false;
      uintptr_t end = FindFunctionEnd(code, ops);
      if (!end) return false;
      switch (ApplyFunctionEnd(code, stack, end, frame, f, covered, exception, entry)) {
        case FrameOutcome::Caught:
          return true;
        case FrameOutcome::Corrupt:
          return false;
        case FrameOutcome::Continue:
          break;
      }
    }
    // A function with more than 4 KB of locals may still catch (its records
    // came first), but an exception does not pass it: so large a step is more
    // likely a foreign or damaged chain than a frame.
    if (f - frame > kMaxFrameStep) return false;
    frame = f;
  }
  return false;
}

}  // namespace vx
