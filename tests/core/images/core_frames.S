# The runtime core's end-to-end image: classes, settings and the functions
# that raise and catch, laid out as the build tool lays out compiled code.
.include "vxapp.inc"
.include "vx_classes.inc"

VX_STRING s_application, "Application"
VX_STRING s_runtime_exception, "RuntimeException"
VX_STRING s_nil_object_exception, "NilObjectException"
VX_STRING s_stack_overflow, "stackOverflowException"
VX_STRING s_failure, "Failure"
VX_STRING s_my_error, "MyError"
VX_STRING s_core_app, "CoreApp"
VX_STRING s_open, "Open"
VX_STRING s_new_document, "NewDocument"
VX_STRING s_close, "Close"
VX_STRING s_describe, "Describe"
VX_STRING s_left, "left "
VX_STRING s_right, "right"

VX_NAMED_CLASS e_application, s_application
VX_NAMED_CLASS e_runtime_exception, s_runtime_exception
VX_NAMED_CLASS e_nil_object_exception, s_nil_object_exception
VX_NAMED_CLASS e_stack_overflow, s_stack_overflow

VX_INTERFACE_BEGIN e_failure, s_failure
  VX_CLASS_INTERFACES
  VX_INTERFACE_METHODS_BEGIN
  VX_INTERFACE_METHOD s_describe
  VX_INTERFACE_METHODS_END
  VX_HOOKS_BEGIN
  VX_HOOKS_END
  VX_MENU_HANDLERS_BEGIN
  VX_MENU_HANDLERS_END
  VX_VTABLE
VX_CLASS_END

VX_CLASS_BEGIN e_my_error, 24, s_my_error, 1
  VX_CLASS_INTERFACES 4
  VX_METHODS_BEGIN
  VX_METHOD s_describe, my_error_describe
  VX_METHODS_END
  VX_HOOKS_BEGIN
  VX_HOOKS_END
  VX_MENU_HANDLERS_BEGIN
  VX_MENU_HANDLERS_END
  VX_VTABLE
VX_CLASS_END

VX_CLASS_BEGIN e_core_app, 32, s_core_app, 0, _core_app_constructor, 0
  VX_CLASS_INTERFACES
  VX_METHODS_BEGIN
  VX_METHODS_END
  VX_HOOKS_BEGIN
  VX_HOOK s_open, _core_app_open, 1
  VX_HOOK s_new_document, _core_app_new_document, 2
  VX_HOOK s_close, _core_app_close, 3
  VX_HOOKS_END
  VX_MENU_HANDLERS_BEGIN
  VX_MENU_HANDLERS_END
  VX_VTABLE
VX_CLASS_END

# An exception class without a name, as the build tool makes for anonymous
# subclasses.
VX_CLASS_BEGIN e_anonymous, 24, 0, 1
  VX_CLASS_INTERFACES
  VX_METHODS_BEGIN
  VX_METHODS_END
  VX_HOOKS_BEGIN
  VX_HOOKS_END
  VX_MENU_HANDLERS_BEGIN
  VX_MENU_HANDLERS_END
  VX_VTABLE
VX_CLASS_END

VX_SETTINGS_BEGIN i_settings
  VX_STRING_TABLE 5
  VX_COUNTED ""
  VX_COUNTED ""
  VX_COUNTED ""
  VX_COUNTED ""
  VX_COUNTED "An exception of class %1 was not handled.\rThe application must shut down."
VX_SETTINGS_END 0, "Core image"

VX_APPLICATION_BEGIN
  VX_CLASS_REF e_application            # 0
  VX_CLASS_REF e_runtime_exception      # 1
  VX_CLASS_REF e_nil_object_exception   # 2
  VX_CLASS_REF e_stack_overflow         # 3
  VX_CLASS_REF e_failure                # 4
  VX_CLASS_REF e_my_error               # 5
  VX_CLASS_REF e_core_app               # 6
  VX_CLASS_REF e_anonymous              # 7
VX_APPLICATION_ITEMS
  VX_ITEM_REF i_settings
  VX_ITEM_EMPTY
VX_APPLICATION_END

  .text
# Frames: F-4 the exception slot, F-8 a local; functions called from C save
# ebx, esi and edi below and restore them from the frame.
.macro ENTER
  push %ebp
  mov %esp, %ebp
  sub $8, %esp
  movl $0, -4(%ebp)
  movl $0, -8(%ebp)
.endm
.macro ENTER_SAVING
  ENTER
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
# The shared handler body: the exception goes back to C in eax.
.macro HAND_BACK
  mov -4(%ebp), %eax
  movl $0, -4(%ebp)
  RESTORE
  VX_FUNCTION_END
.endm

my_error_describe:
  ENTER
  xor %eax, %eax
  VX_FUNCTION_END

# RuntimeObject* core_three_down(void): a NilObjectException from three frames
# down; the two frames between hold strings of their own.
  .globl _core_three_down
_core_three_down:
  ENTER_SAVING
  call level1
  VX_CALLSITE
  xor %eax, %eax
  RESTORE
  VX_FUNCTION_EPILOGUE
  VX_END_HANDLER 1, 1f
  VX_END_LIST
1:
  HAND_BACK

level1:
  ENTER
  pushl $s_right
  pushl $s_left
  call _RuntimeAddString
  VX_CALLSITE
  add $8, %esp
  mov %eax, -8(%ebp)
  call level2
  VX_CALLSITE
  VX_FUNCTION_EPILOGUE
  VX_END_STRING -8
  VX_END_LIST

level2:
  ENTER
  pushl $s_left
  pushl $s_right
  call _RuntimeAddString
  VX_CALLSITE
  add $8, %esp
  mov %eax, -8(%ebp)
  call level3
  VX_CALLSITE
  VX_FUNCTION_EPILOGUE
  VX_END_STRING -8
  VX_END_LIST

level3:
  ENTER
  call _RuntimeNilObject
  VX_CALLSITE
  VX_FUNCTION_END

# RuntimeObject* core_by_interface(void): raises a new MyError, which
# implements Failure; the handler for NilObjectException does not match, the
# one for Failure does.
  .globl _core_by_interface
_core_by_interface:
  ENTER_SAVING
  pushl $5
  call _RuntimeNewObject
  VX_CALLSITE
  add $4, %esp
  mov %eax, -8(%ebp)
  pushl %eax
  call _RuntimeRaiseException
  VX_CALLSITE
  add $4, %esp
  xor %eax, %eax
  RESTORE
  VX_FUNCTION_EPILOGUE
  VX_END_HANDLER 2, 1f
  VX_END_HANDLER 4, 1f
  VX_END_LIST
1:
  pushl -8(%ebp)
  call _RuntimeUnlockObject
  VX_CALLSITE 7
  add $4, %esp
  movl $0, -8(%ebp)
  HAND_BACK

# RuntimeObject* core_past_operation7(void): the inner call is marked as not
# covered by the inner function's handler, so the outer one catches.
  .globl _core_past_operation7
_core_past_operation7:
  ENTER_SAVING
  call op7_inner
  VX_CALLSITE
  RESTORE
  VX_FUNCTION_EPILOGUE
  VX_END_HANDLER 1, 1f
  VX_END_LIST
1:
  HAND_BACK

op7_inner:
  ENTER
  call _RuntimeNilObject
  VX_CALLSITE 7
  xor %eax, %eax
  VX_FUNCTION_EPILOGUE
  VX_END_HANDLER 1, 1f
  VX_END_LIST
1:
  lea -8(%ebp), %esp
  mov $0x1234, %eax
  VX_FUNCTION_END

# RuntimeObject* core_stack_overflow(void): recurses, checking the stack on
# entry to each call, until the check raises.
  .globl _core_stack_overflow
_core_stack_overflow:
  ENTER_SAVING
  call recurse
  VX_CALLSITE
  xor %eax, %eax
  RESTORE
  VX_FUNCTION_EPILOGUE
  VX_END_HANDLER 3, 1f
  VX_END_LIST
1:
  HAND_BACK

recurse:
  ENTER
  call _RuntimeStackCheck
  VX_CALLSITE
  call recurse
  VX_CALLSITE
  VX_FUNCTION_END

# void core_raise_unhandled(int classIndex): nothing catches.
  .globl _core_raise_unhandled
_core_raise_unhandled:
  ENTER_SAVING
  pushl 8(%ebp)
  call _RuntimeNewObject
  VX_CALLSITE
  add $4, %esp
  mov %eax, -8(%ebp)
  pushl %eax
  call _RuntimeRaiseException
  VX_CALLSITE
  add $4, %esp
  RESTORE
  VX_FUNCTION_EPILOGUE
  VX_END_OBJECT -8
  VX_END_LIST
