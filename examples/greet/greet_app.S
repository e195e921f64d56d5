# The part of the greet example that C cannot write: a function that catches.
# The records after its call and at its end tell the runtime where the handler
# is and which class it takes (class index 1, RuntimeException).
.include "vxapp.inc"

  .text
# RuntimeObject* greet_catch_nil(void): the caught exception, one reference
# for the caller. F-4 is the exception slot; ebx, esi and edi are saved below
# it, because a C caller needs them back and the handler is entered with
# whatever the raise left in them.
  .globl _greet_catch_nil
_greet_catch_nil:
  push %ebp
  mov %esp, %ebp
  sub $8, %esp
  movl $0, -4(%ebp)
  push %ebx
  push %esi
  push %edi
  call use_nil_object
  VX_CALLSITE
  xor %eax, %eax
  lea -20(%ebp), %esp
  pop %edi
  pop %esi
  pop %ebx
  VX_FUNCTION_EPILOGUE
  VX_END_HANDLER 1, greet_caught
  VX_END_LIST
greet_caught:
  lea -20(%ebp), %esp
  pop %edi
  pop %esi
  pop %ebx
  mov -4(%ebp), %eax
  movl $0, -4(%ebp)
  VX_FUNCTION_END

# Uses a nil object: the runtime raises a NilObjectException from here.
use_nil_object:
  push %ebp
  mov %esp, %ebp
  call _RuntimeNilObject
  VX_CALLSITE
  VX_FUNCTION_END
