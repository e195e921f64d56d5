// The built-in exception classes and raising: the walk of the frames to a handler.
#include "runtime/exceptions/exceptions.h"

#include <cstring>

#include "base/memory/assertion.h"
#include "base/platform/platform.h"
#include "base/strings/string.h"
#include "runtime/loop/event_loop.h"
#include "runtime/objects/class_records.h"
#include "runtime/objects/objects.h"
#include "runtime/startup/startup_settings.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace vx {

namespace {
struct ExceptionClassInfo {
  const char* name;
  const char* alternateName;
};
// BuiltInException values index this table, so its order must match that enum. The first entry is
// also the superclass of all the others.
constexpr ExceptionClassInfo kExceptionClasses[] = {
    {"RuntimeException", "java/lang/RuntimeException"},
    {"NilObjectException", "java/lang/NullPointerException"},
    {"IllegalCastException", nullptr},
    {"stackOverflowException", nullptr},
    {"typeMismatchException", nullptr},
    {"OutOfBoundsException", "java/lang/IndexOutOfBoundsException"},
    {"EndException", nullptr},
};
constexpr int kExceptionClassCount = sizeof kExceptionClasses / sizeof kExceptionClasses[0];
ClassRecord* gExceptionClasses[kExceptionClassCount] = {};

thread_local uintptr_t tStackLimit = 0;

constexpr uintptr_t kStackReserve = 0xE0000;

// Takes over one reference to the exception: it becomes the handler's.
[[noreturn]] __attribute__((noinline)) void RaiseOwned(RuntimeObject* exception) {
  // The jump below runs no destructors in the frames it abandons, so callers must release what
  // they hold before raising.
  HandlerEntry entry;
  // The walk starts at this function's own frame, which noinline guarantees it has.
  uintptr_t frame = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
  if (!WalkFrames(frame, exception, &entry)) ExceptionUnhandled(exception);
#if defined(__SANITIZE_ADDRESS__)
  // The frames between here and the handler are abandoned.
  __asan_handle_no_return();
#endif
  // The handler sets its stack pointer from its frame pointer and expects no
  // other register to be preserved.
  asm volatile(
      "movl %0, %%ebp\n\t"
      "jmp *%1"
      :
      : "r"(entry.frame), "r"(entry.target)
      : "memory");
  __builtin_unreachable();
}
}  // namespace

void RegisterExceptionClasses() {
  // The first slot is filled as soon as registration starts, so it serves as the done mark.
  if (gExceptionClasses[0]) return;
  for (int i = 0; i < kExceptionClassCount; ++i) {
    ClassRecord* cls = NewClassRecord(kExceptionClasses[i].name);
    if (kExceptionClasses[i].alternateName) cls->alternateName = str::makeC(kExceptionClasses[i].alternateName);
    cls->builtIn = 1;
    cls->secondFlag = 1;
    cls->superclass = i == 0 ? nullptr : gExceptionClasses[0];
    gExceptionClasses[i] = cls;
    RegisterClass(cls);
  }
}

ClassRecord* BuiltInExceptionClass(BuiltInException which) {
  RegisterExceptionClasses();
  return gExceptionClasses[static_cast<int>(which)];
}

void RaiseBuiltInException(BuiltInException which) { RaiseNewException(BuiltInExceptionClass(which)); }

// The new instance's reference passes directly to the handler, hence no retain here.
void RaiseNewException(ClassRecord* cls) { RaiseOwned(CreateInstance(cls)); }

void FixStackLimit() {
  uintptr_t sp = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
  // With the frame at 0x200000 the limit becomes 0x120000. A frame address too low for the
  // subtraction gives 1 instead of wrapping to a huge limit.
  tStackLimit = sp > kStackReserve ? sp - kStackReserve : 1;
}

void SetStackLimit(uintptr_t limit) { tStackLimit = limit; }
uintptr_t StackLimit() { return tStackLimit; }

// Replaces each "%1" in the template with the class name. For "Got %1!" the match at 4 makes out
// "Got " plus the name, start becomes 6, and the tail "!" is added at the end. The caller releases
// the result.
RuntimeString* UnhandledExceptionText(RuntimeObject* exception) {
  RuntimeString* tmpl = ApplicationString(4);
  RuntimeString* name = exception ? exception->cls->name : nullptr;
  const char* t = str::text(tmpl);
  int32_t n = str::length(tmpl);
  RuntimeString* out = nullptr;
  int32_t start = 0;
  // Stopping one short keeps t[i + 1] in range; a lone "%" at the end is copied as text.
  for (int32_t i = 0; i + 1 < n; ++i) {
    if (t[i] != '%' || t[i + 1] != '1') continue;
    RuntimeString* piece = str::mid(tmpl, start, i - start);
    RuntimeString* joined = str::concatenate(out, piece);
    str::release(piece);
    str::release(out);
    out = str::concatenate(joined, name);
    str::release(joined);
    start = i + 2;
    ++i;
  }
  RuntimeString* rest = str::tail(tmpl, start);
  RuntimeString* text = str::concatenate(out, rest);
  str::release(rest);
  str::release(out);
  str::release(tmpl);
  return text;
}

void ExceptionUnhandled(RuntimeObject* exception) {
  // An End exception is a plain request to quit: no message, but the cleanups still run. A nil
  // exception does show the message.
  if (!exception || exception->cls != BuiltInExceptionClass(BuiltInException::End)) {
    RuntimeString* text = UnhandledExceptionText(exception);
    ShowMessage(str::text(text));
    str::release(text);
  }
  RunExitCleanups();
  PlatformExitProcess(0);
}

}  // namespace vx

using namespace vx;

extern "C" {

void RuntimeRaiseException(RuntimeObject* exception) {
  // Raising nil would leave the handler with nothing; it is a nil object use.
  if (!exception) exception = CreateInstance(BuiltInExceptionClass(BuiltInException::NilObject));
  else RetainObject(exception);
  // The retain above leaves the caller's reference alone; the handler receives the added one.
  RaiseOwned(exception);
}

void RuntimeReraiseException(RuntimeObject* exception) {
  if (!exception) exception = CreateInstance(BuiltInExceptionClass(BuiltInException::NilObject));
  else RetainObject(exception);
  RaiseOwned(exception);
}

void RuntimeStackCheck() {
  // The caller's stack pointer as it was at the call.
  uintptr_t sp = reinterpret_cast<uintptr_t>(__builtin_frame_address(0)) + 8;
  // Creating the exception and walking the frames use stack too, so the limit must lie well above
  // the real end of the stack.
  if (StackPointerBelowLimit(sp, tStackLimit)) RaiseBuiltInException(BuiltInException::StackOverflow);
}

}  // extern "C"
