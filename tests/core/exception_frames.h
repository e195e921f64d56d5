// Application functions for the exception tests, written in machine code the
// way the build tool lays it out: frame pointers, a record after every call
// that may raise, and the function-end records after leave/ret. They live
// between core_app_begin and core_app_end, which the tests register as the
// image's code section.
#pragma once
#include <cstdint>

#include "runtime/objects/object_layout.h"

extern "C" {
extern const unsigned char core_app_begin[];
extern const unsigned char core_app_end[];

// Catch (class index 0) whatever comes up from three frames down; level 1 and
// 2 each hold `s` in a string local; level 3 calls RuntimeNilObject. Returns
// the caught exception (one reference) or nil.
RuntimeObject* app_catch_three_down(RuntimeString* s);
// Raises e; handlers for class index 3, then class index 2 (tried in order).
RuntimeObject* app_catch_by_interface(RuntimeObject* e);
// The inner function's handler does not cover its call (operation 7); the outer
// one catches. Returns what was caught (or 0x1234 if the inner one did).
RuntimeObject* app_catch_past_operation7();
// Passes s to a raiser with "release the string argument at 0" on the call.
RuntimeObject* app_release_argument(RuntimeString* s);
// Sets the stack limit to the stack pointer of its calls plus core_limit_delta
// and calls RuntimeStackCheck; returns the exception or nil.
RuntimeObject* app_stack_check();
// A call-site record with an invalid operation byte (3) before the raise.
RuntimeObject* app_invalid_callsite_op();
// Raises e with no handler anywhere in its frames.
void app_raise_uncaught(RuntimeObject* e);
// Raises with a frame chain whose saved frame pointer is garbage.
void app_raise_corrupt_chain();
// Its handler's target lies outside the code section.
void app_raise_bad_target();

// Each catches (class index 0) a NilObjectException raised by a call made
// with that many bytes of locals in its frame; returns it or nil.
RuntimeObject* app_catch_with_1000_bytes_of_locals();
RuntimeObject* app_catch_with_5000_bytes_of_locals();
// An inner function catches e and raises it again with RuntimeReraiseException
// from its handler; the outer one catches and returns it.
RuntimeObject* app_reraise_from_handler(RuntimeObject* e);

extern int32_t core_limit_delta;
void core_set_limit_here();
}
