// Exceptions: the built-in exception classes, raising (a walk of the frame
// chain driven by the records the build tool puts after calls and at function
// ends), handler entry, the unhandled-exception path and the stack check.
#pragma once
#include <cstdint>

#include "runtime/objects/object_layout.h"

namespace vx {

enum class BuiltInException {
  Runtime,
  NilObject,
  IllegalCast,
  StackOverflow,
  TypeMismatch,
  OutOfBounds,
  End,
};

// The class record of a built-in exception class; the classes are created and
// registered on first use (start-up registers them in its order).
ClassRecord* BuiltInExceptionClass(BuiltInException which);
void RegisterExceptionClasses();

// Creates an instance of the class and raises it from runtime code.
[[noreturn]] void RaiseBuiltInException(BuiltInException which);
[[noreturn]] void RaiseNewException(ClassRecord* cls);

// The stack limit of the calling thread: its stack pointer now minus 917,504
// bytes. Each thread that runs application code fixes its own; a thread that
// never fixed one is not checked.
void FixStackLimit();
void SetStackLimit(uintptr_t limit);
uintptr_t StackLimit();
// The stack-check rule: below the limit raises, at the limit does not.
inline bool StackPointerBelowLimit(uintptr_t sp, uintptr_t limit) { return limit != 0 && sp < limit; }

// What the walk found: the frame pointer and address to resume at.
struct HandlerEntry {
  uintptr_t frame;
  uintptr_t target;
};
// Walks from `frame` (a runtime frame whose return address leads towards the
// raise site). Applies call-site and function-end operations on the way; true
// when a handler catches, with the exception stored in its slot.
bool WalkFrames(uintptr_t frame, RuntimeObject* exception, HandlerEntry* entry);

// The readable extent of the current thread's stack (the seam to the OS).
void CurrentStackBounds(uintptr_t* low, uintptr_t* high);

// Shows the unhandled-exception message (nothing for an EndException), runs
// the exit cleanups and ends the process with exit code 0.
[[noreturn]] void ExceptionUnhandled(RuntimeObject* exception);
// The message text for an unhandled exception: the template with every "%1"
// replaced by the class name. A new reference (nil for an empty text).
RuntimeString* UnhandledExceptionText(RuntimeObject* exception);

}  // namespace vx

extern "C" {
[[noreturn]] void RuntimeRaiseException(RuntimeObject* exception);
[[noreturn]] void RuntimeReraiseException(RuntimeObject* exception);
void RuntimeStackCheck();
}
