# The values image's classes and the functions that catch what array and
# MemoryBlock routines raise, laid out as the build tool lays out compiled code.
.include "vxapp.inc"
.include "vx_classes.inc"

VX_STRING s_application, "Application"
VX_STRING s_runtime_exception, "RuntimeException"

VX_NAMED_CLASS e_application, s_application
VX_NAMED_CLASS e_runtime_exception, s_runtime_exception

VX_SETTINGS_BEGIN i_settings
  VX_STRING_TABLE 5
  VX_COUNTED ""
  VX_COUNTED ""
  VX_COUNTED ""
  VX_COUNTED ""
  VX_COUNTED "An exception of class %1 was not handled."
VX_SETTINGS_END 0, "Values image"

VX_APPLICATION_BEGIN
  VX_CLASS_REF e_application            # 0
  VX_CLASS_REF e_runtime_exception      # 1
VX_APPLICATION_ITEMS
  VX_ITEM_REF i_settings
VX_APPLICATION_END

  .text
.macro ENTER_SAVING
  push %ebp
  mov %esp, %ebp
  sub $8, %esp
  movl $0, -4(%ebp)
  movl $0, -8(%ebp)
  push %ebx
  push %esi
  push %edi
.endm
.macro RESTORE
  lea -20(%ebp), %esp
  pop %edi
  pop %esi
  pop %ebx
.endm
.macro HAND_BACK
  mov -4(%ebp), %eax
  movl $0, -4(%ebp)
  RESTORE
  VX_FUNCTION_END
.endm

# RuntimeObject* values_read_array(ArrayDescriptor* a, int i): reads a(i) of
# an Integer array; the exception caught (one reference), or nil.
  .globl _values_read_array
_values_read_array:
  ENTER_SAVING
  pushl 12(%ebp)
  pushl 8(%ebp)
  call _RuntimeDirectReadIntArray
  VX_CALLSITE
  add $8, %esp
  xor %eax, %eax
  RESTORE
  VX_FUNCTION_EPILOGUE
  VX_END_HANDLER 1, 1f
  VX_END_LIST
1:
  HAND_BACK

# RuntimeObject* values_read_long(RuntimeObject* block, int offset): reads
# block.Long(offset); the exception caught, or nil.
  .globl _values_read_long
_values_read_long:
  ENTER_SAVING
  pushl 12(%ebp)
  pushl 8(%ebp)
  call _memoryGetLong
  VX_CALLSITE
  add $8, %esp
  xor %eax, %eax
  RESTORE
  VX_FUNCTION_EPILOGUE
  VX_END_HANDLER 1, 1f
  VX_END_LIST
1:
  HAND_BACK
