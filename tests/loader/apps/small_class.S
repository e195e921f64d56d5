# An Application subclass that declares fewer bytes than Application's 28, and
# a PushButton subclass that declares the 88 bytes of a Control, less than a
# button's 116: vxlink warns of each, naming both sizes.
.include "vxapp.inc"
.include "vx_classes.inc"

VX_STRING application, "Application"
VX_STRING small_name, "SmallApp"
VX_STRING push_button, "PushButton"
VX_STRING go_name, "GoButton"

VX_NAMED_CLASS application_entry, application
VX_CLASS_BEGIN small_entry, 24, small_name, 0
  VX_CLASS_INTERFACES
  VX_METHODS_BEGIN
  VX_METHODS_END
  VX_HOOKS_BEGIN
  VX_HOOKS_END
  VX_MENU_HANDLERS_BEGIN
  VX_MENU_HANDLERS_END
  VX_VTABLE
VX_CLASS_END

VX_NAMED_CLASS push_button_entry, push_button
VX_CLASS_BEGIN go_entry, 88, go_name, 2
  VX_CLASS_INTERFACES
  VX_METHODS_BEGIN
  VX_METHODS_END
  VX_HOOKS_BEGIN
  VX_HOOKS_END
  VX_MENU_HANDLERS_BEGIN
  VX_MENU_HANDLERS_END
  VX_VTABLE
VX_CLASS_END

VX_APPLICATION_BEGIN
  VX_CLASS_REF application_entry
  VX_CLASS_REF small_entry
  VX_CLASS_REF push_button_entry
  VX_CLASS_REF go_entry
VX_APPLICATION_ITEMS
VX_APPLICATION_END

  .text
  .globl _vx_main
_vx_main:
  ret
