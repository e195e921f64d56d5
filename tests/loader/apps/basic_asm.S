# Assembler half of the basic image: imports spelled as they stand, a string
# literal record, and the records after calls and at the function's end (the
# short jump skips each call-site record at run time).
.include "vxapp.inc"

.text
.globl _asm_part
_asm_part:
  pushl %ebp
  movl %esp, %ebp
  pushl $greeting
  call _StringGetCString
  VX_CALLSITE
  addl $4, %esp
  pushl %eax
  call "!Xvxprobe!ProbeNote"
  VX_CALLSITE 7
  addl $4, %esp
  VX_FUNCTION_END

VX_STRING greeting, "from assembler"
