# The example's application class: its Open handler raises a NilObjectException
# one call down, catches it, says so, and quits the application.
.include "vxapp.inc"
.include "vx_classes.inc"

VX_STRING app_name, "HelloApp"
VX_STRING application, "Application"
VX_STRING open_event, "Open"
VX_STRING runtime_exception, "RuntimeException"

VX_NAMED_CLASS application_entry, application
VX_NAMED_CLASS runtime_exception_entry, runtime_exception
VX_CLASS_BEGIN hello_app_entry, 28, app_name, 0     # Application instances are 28 bytes
  VX_CLASS_INTERFACES
  VX_METHODS_BEGIN
  VX_METHODS_END
  VX_HOOKS_BEGIN
  VX_HOOK open_event, hello_open, 1
  VX_HOOKS_END
  VX_MENU_HANDLERS_BEGIN
  VX_MENU_HANDLERS_END
  VX_VTABLE
VX_CLASS_END

VX_APPLICATION_BEGIN
  VX_CLASS_REF application_entry          # class index 0
  VX_CLASS_REF hello_app_entry            # class index 1
  VX_CLASS_REF runtime_exception_entry    # class index 2
VX_APPLICATION_ITEMS
VX_APPLICATION_END

  .text
# Open(app): F-4 is the exception slot.
hello_open:
  push %ebp
  mov %esp, %ebp
  sub $8, %esp
  movl $0, -4(%ebp)
  call use_nil_object
  VX_CALLSITE
  VX_FUNCTION_EPILOGUE
  VX_END_HANDLER 2, hello_caught              # RuntimeException and its subclasses
  VX_END_LIST
hello_caught:
  lea -8(%ebp), %esp
  pushl -4(%ebp)
  call _hello_say_caught                  # releases the exception
  VX_CALLSITE 7
  add $4, %esp
  movl $0, -4(%ebp)
  call _ApplicationQuit
  VX_CALLSITE 7
  VX_FUNCTION_END

# Uses a nil object: the runtime raises a NilObjectException from here.
use_nil_object:
  push %ebp
  mov %esp, %ebp
  sub $4, %esp
  movl $0, -4(%ebp)
  call _RuntimeNilObject
  VX_CALLSITE
  VX_FUNCTION_END
