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

# A function whose end record has operations; never called, only read back by
# the round-trip test, which finds it through asm_records.
.globl _asm_records
_asm_records:
  pushl %ebp
  movl %esp, %ebp
  VX_FUNCTION_EPILOGUE
  VX_END_HANDLER 3, records_handler
  VX_END_STRING -8
  VX_END_OBJECT -12
  VX_END_LIST
records_handler:
  ret
