#include "exception_frames.h"

#include "runtime/exceptions/exceptions.h"
#include "runtime/objects/objects.h"

#if defined(_WIN32)
#define SYM(name) "_" #name
#else
#define SYM(name) #name
#endif

extern "C" {
int32_t core_limit_delta = 0;

// The stack pointer its caller has at the call (no arguments), plus the delta.
__attribute__((noinline)) void core_set_limit_here() {
  vx::SetStackLimit(reinterpret_cast<uintptr_t>(__builtin_frame_address(0)) + 8 + core_limit_delta);
}
}

// Frame of a catching function: F-4 exception slot, F-8 a local, then the
// saved ebx/esi/edi its C++ caller needs back (restored from the frame).
// Every call is made with the stack 16-byte aligned, as the host build's
// compiler assumes.
#define ENTER_SAVING \
  "push %ebp\n mov %esp, %ebp\n sub $8, %esp\n movl $0, -4(%ebp)\n push %ebx\n push %esi\n push %edi\n" \
  "and $-16, %esp\n"
#define LEAVE_SAVING "lea -20(%ebp), %esp\n pop %edi\n pop %esi\n pop %ebx\n"
#define ENTER "push %ebp\n mov %esp, %ebp\n sub $8, %esp\n movl $0, -4(%ebp)\n and $-16, %esp\n"
#define CALLSITE ".byte 0xEB, 2, 0x2F, 0\n"
// The handler code every catching function here shares: hand the exception
// back in eax and clear the slot.
#define HANDLER_BODY "mov -4(%ebp), %eax\n movl $0, -4(%ebp)\n" LEAVE_SAVING "leave\n ret\n .byte 0x2F, 0\n"

asm(".text\n"
    ".globl " SYM(core_app_begin) "\n" SYM(core_app_begin) ":\n"

    // ---- three frames down ----
    ".globl " SYM(app_catch_three_down) "\n" SYM(app_catch_three_down) ":\n" ENTER_SAVING
    "sub $12, %esp\n pushl 8(%ebp)\n call core_level1\n" CALLSITE
    "add $16, %esp\n xor %eax, %eax\n" LEAVE_SAVING "leave\n ret\n"
    ".byte 0x2F, 4, 0, 0, 0, 0, 0, 5, 0\n" HANDLER_BODY

    "core_level1:\n" ENTER "mov 8(%ebp), %eax\n mov %eax, -8(%ebp)\n"
    "sub $12, %esp\n pushl 8(%ebp)\n call core_level2\n" CALLSITE
    "add $16, %esp\n leave\n ret\n .byte 0x2F, 5, 0xFF, 0xF8, 0\n"

    "core_level2:\n" ENTER "mov 8(%ebp), %eax\n mov %eax, -8(%ebp)\n"
    "call core_level3\n" CALLSITE "leave\n ret\n .byte 0x2F, 5, 0xFF, 0xF8, 0\n"

    "core_level3:\n" ENTER "call " SYM(RuntimeNilObject) "\n" CALLSITE "leave\n ret\n .byte 0x2F, 0\n"

    // ---- interface handler: index 3 does not match, index 2 does ----
    ".globl " SYM(app_catch_by_interface) "\n" SYM(app_catch_by_interface) ":\n" ENTER_SAVING
    "sub $12, %esp\n pushl 8(%ebp)\n call " SYM(RuntimeRaiseException) "\n" CALLSITE
    "add $16, %esp\n xor %eax, %eax\n" LEAVE_SAVING "leave\n ret\n"
    ".byte 0x2F, 4, 0, 3, 0, 0, 0, 12, 4, 0, 2, 0, 0, 0, 5, 0\n" HANDLER_BODY

    // ---- operation 7 ----
    ".globl " SYM(app_catch_past_operation7) "\n" SYM(app_catch_past_operation7) ":\n" ENTER_SAVING
    "call core_op7_inner\n" CALLSITE LEAVE_SAVING "leave\n ret\n"
    ".byte 0x2F, 4, 0, 0, 0, 0, 0, 5, 0\n" HANDLER_BODY

    "core_op7_inner:\n" ENTER "call " SYM(RuntimeNilObject) "\n .byte 0xEB, 3, 0x2F, 7, 0\n"
    "xor %eax, %eax\n leave\n ret\n"
    ".byte 0x2F, 4, 0, 0, 0, 0, 0, 5, 0\n"
    "mov $0x1234, %eax\n leave\n ret\n .byte 0x2F, 0\n"

    // ---- releasing a string argument of the call ----
    ".globl " SYM(app_release_argument) "\n" SYM(app_release_argument) ":\n" ENTER_SAVING
    "sub $12, %esp\n pushl 8(%ebp)\n call core_raise_with_argument\n .byte 0xEB, 4, 0x2F, 1, 0, 0\n"
    "add $16, %esp\n xor %eax, %eax\n" LEAVE_SAVING "leave\n ret\n"
    ".byte 0x2F, 4, 0, 0, 0, 0, 0, 5, 0\n" HANDLER_BODY

    "core_raise_with_argument:\n" ENTER "call " SYM(RuntimeNilObject) "\n" CALLSITE
    "leave\n ret\n .byte 0x2F, 0\n"

    // ---- the stack check ----
    ".globl " SYM(app_stack_check) "\n" SYM(app_stack_check) ":\n" ENTER_SAVING
    "call " SYM(core_set_limit_here) "\n call " SYM(RuntimeStackCheck) "\n" CALLSITE
    "xor %eax, %eax\n" LEAVE_SAVING "leave\n ret\n"
    ".byte 0x2F, 4, 0, 0, 0, 0, 0, 5, 0\n" HANDLER_BODY

    // ---- an invalid call-site operation ----
    ".globl " SYM(app_invalid_callsite_op) "\n" SYM(app_invalid_callsite_op) ":\n" ENTER_SAVING
    "call " SYM(RuntimeNilObject) "\n .byte 0xEB, 3, 0x2F, 3, 0\n"
    "xor %eax, %eax\n" LEAVE_SAVING "leave\n ret\n"
    ".byte 0x2F, 4, 0, 0, 0, 0, 0, 5, 0\n" HANDLER_BODY

    // ---- nothing catches ----
    ".globl " SYM(app_raise_uncaught) "\n" SYM(app_raise_uncaught) ":\n" ENTER
    "sub $12, %esp\n pushl 8(%ebp)\n call " SYM(RuntimeRaiseException) "\n" CALLSITE
    "add $16, %esp\n leave\n ret\n .byte 0x2F, 6, 0xFF, 0xF8, 0\n"

    // ---- a garbage saved frame pointer ----
    ".globl " SYM(app_raise_corrupt_chain) "\n" SYM(app_raise_corrupt_chain) ":\n" ENTER
    "sub $12, %esp\n push %ebp\n mov $16, %ebp\n call " SYM(RuntimeNilObject) "\n" CALLSITE
    "pop %ebp\n leave\n ret\n .byte 0x2F, 0\n"

    // ---- a handler offset that leaves the code section ----
    ".globl " SYM(app_raise_bad_target) "\n" SYM(app_raise_bad_target) ":\n" ENTER
    "call " SYM(RuntimeNilObject) "\n" CALLSITE "leave\n ret\n"
    ".byte 0x2F, 4, 0, 0, 0x40, 0, 0, 0, 0\n"

    // ---- functions with 1,000 and 5,000 bytes of locals that catch ----
    ".globl " SYM(app_catch_with_1000_bytes_of_locals) "\n" SYM(app_catch_with_1000_bytes_of_locals) ":\n"
    ENTER_SAVING "sub $1000, %esp\n and $-16, %esp\n call " SYM(RuntimeNilObject) "\n" CALLSITE
    "xor %eax, %eax\n" LEAVE_SAVING "leave\n ret\n"
    ".byte 0x2F, 4, 0, 0, 0, 0, 0, 5, 0\n" HANDLER_BODY

    ".globl " SYM(app_catch_with_5000_bytes_of_locals) "\n" SYM(app_catch_with_5000_bytes_of_locals) ":\n"
    ENTER_SAVING "sub $5000, %esp\n and $-16, %esp\n call " SYM(RuntimeNilObject) "\n" CALLSITE
    "xor %eax, %eax\n" LEAVE_SAVING "leave\n ret\n"
    ".byte 0x2F, 4, 0, 0, 0, 0, 0, 5, 0\n" HANDLER_BODY

    // ---- raising again from inside a handler ----
    // The inner function catches, then raises the same exception again from
    // its handler (operation 7: not covered by its own handler); its
    // function-end list releases its exception slot on the way out, and the
    // outer function catches. The handler code lies before the function's
    // end, as the build tool places it, so the walk from the raise inside it
    // finds the same records.
    ".globl " SYM(app_reraise_from_handler) "\n" SYM(app_reraise_from_handler) ":\n" ENTER_SAVING
    "sub $12, %esp\n pushl 8(%ebp)\n call core_reraise_inner\n" CALLSITE
    "add $16, %esp\n xor %eax, %eax\n" LEAVE_SAVING "leave\n ret\n"
    ".byte 0x2F, 4, 0, 0, 0, 0, 0, 5, 0\n" HANDLER_BODY

    "core_reraise_inner:\n" ENTER
    "sub $12, %esp\n pushl 8(%ebp)\n call " SYM(RuntimeRaiseException) "\n" CALLSITE
    "1: mov %ebp, %esp\n sub $8, %esp\n and $-16, %esp\n"
    "sub $12, %esp\n pushl -4(%ebp)\n call " SYM(RuntimeReraiseException) "\n .byte 0xEB, 3, 0x2F, 7, 0\n"
    "leave\n ret\n .byte 0x2F, 4, 0, 0\n"
    "2: .byte ((1b - 2b) >> 24) & 0xFF, ((1b - 2b) >> 16) & 0xFF, ((1b - 2b) >> 8) & 0xFF, (1b - 2b) & 0xFF\n"
    ".byte 6, 0xFF, 0xFC, 0\n"

    ".globl " SYM(core_app_end) "\n" SYM(core_app_end) ":\n");
