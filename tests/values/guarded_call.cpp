// The catching frame of guarded_call.h, in machine code laid out as the build
// tool lays out compiled code, and the test-side helpers around it.
#include "guarded_call.h"

#include <cstdio>
#include <cstring>

#include "base/strings/string.h"
#include "runtime/exceptions/exceptions.h"
#include "runtime/loader/image_bounds.h"
#include "runtime/objects/class_table.h"
#include "runtime/objects/objects.h"
#include "runtime/startup/startup.h"

#if defined(_WIN32)
// 32-bit Windows puts an underscore before a cdecl name, so the labels need it to match the
// header's extern "C" declarations.
#define SYM(name) "_" #name
#else
#define SYM(name) #name
#endif

// The frame: F-4 the exception slot, then the saved ebx/esi/edi. Four
// argument words are pushed with the stack 16-byte aligned.
#define ENTER_SAVING \
  "push %ebp\n mov %esp, %ebp\n sub $8, %esp\n movl $0, -4(%ebp)\n push %ebx\n push %esi\n push %edi\n" \
  "and $-16, %esp\n"
// ebx, esi and edi were pushed at F-12, F-16 and F-20. Going back to F-20 from ebp drops the
// alignment gap and whatever is left of the arguments, so the callee may pop its own arguments or
// leave them.
#define LEAVE_SAVING "lea -20(%ebp), %esp\n pop %edi\n pop %esi\n pop %ebx\n"
// Pushes from args[3] down, which leaves args[0] on top as the first argument. All four words are
// read, so args must point to four even for a routine that takes fewer.
#define PUSH_ARGS "mov 12(%ebp), %eax\n pushl 12(%eax)\n pushl 8(%eax)\n pushl 4(%eax)\n pushl (%eax)\n"
// Takes the exception out of F-4, clears the slot and returns the pointer in eax. The normal path
// has already returned above this code.
#define HANDLER \
  ".byte 0x2F, 4, 0, 0, 0, 0, 0, 5, 0\n" \
  "mov -4(%ebp), %eax\n movl $0, -4(%ebp)\n" LEAVE_SAVING "leave\n ret\n .byte 0x2F, 0\n"

// A normal return stores the result and gives nil; the handler path leaves *result untouched. The
// second routine pops its result off the x87 stack, where 32-bit code returns a double.
asm(".text\n"
    ".globl " SYM(vals_app_begin) "\n" SYM(vals_app_begin) ":\n"

    ".globl " SYM(vals_guarded_call) "\n" SYM(vals_guarded_call) ":\n" ENTER_SAVING PUSH_ARGS
    "call *8(%ebp)\n .byte 0xEB, 2, 0x2F, 0\n"
    "mov 16(%ebp), %ecx\n mov %eax, (%ecx)\n mov %edx, 4(%ecx)\n xor %eax, %eax\n"
    LEAVE_SAVING "leave\n ret\n" HANDLER

    ".globl " SYM(vals_guarded_call_fp) "\n" SYM(vals_guarded_call_fp) ":\n" ENTER_SAVING PUSH_ARGS
    "call *8(%ebp)\n .byte 0xEB, 2, 0x2F, 0\n"
    "mov 16(%ebp), %ecx\n fstpl (%ecx)\n xor %eax, %eax\n"
    LEAVE_SAVING "leave\n ret\n" HANDLER

    ".globl " SYM(vals_app_end) "\n" SYM(vals_app_end) ":\n");

namespace valstest {

GuardedCalls::GuardedCalls() {
  vx::RegisterBuiltInClasses();
  vx::ResetApplicationClassTable(1);
  vx::SetApplicationClass(0, vx::BuiltInExceptionClass(vx::BuiltInException::Runtime));
  vx::SetImageSections(vals_app_begin, static_cast<uint32_t>(vals_app_end - vals_app_begin), nullptr, 0);
}

// Sets both registrations to empty, not to what they were before, so the lives of two such objects
// must not overlap.
GuardedCalls::~GuardedCalls() {
  vx::SetImageSections(nullptr, 0, nullptr, 0);
  vx::ResetApplicationClassTable(0);
}

// Compares the text, so Raised("") is true when nothing was raised.
bool Outcome::Raised(const char* cls) const { return std::strcmp(raised, cls) == 0; }

// The name is copied into a static buffer, so an Outcome's raised text holds only until the next
// call that raises.
Outcome CallWords(const void* fn, const uint32_t* args, bool floating) {
  static char name[64];
  Outcome o{"", 0, 0.0};
  RuntimeObject* e = floating ? vals_guarded_call_fp(fn, args, &o.real) : vals_guarded_call(fn, args, &o.value);
  if (e) {
    std::snprintf(name, sizeof name, "%s", vx::str::text(e->cls->name));
    o.raised = name;
    // Gives up the one reference the call returned, after the class name has been copied.
    vx::ReleaseObject(e);
  }
  return o;
}

}  // namespace valstest
