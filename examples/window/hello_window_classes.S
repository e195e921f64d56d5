# The classes of the window example: the runtime's Window and the example's
# subclass whose MouseDown handler changes the title and whose Paint draws.
.include "vxapp.inc"
.include "vx_classes.inc"

VX_STRING window_name, "Window"
VX_STRING hello_window_name, "HelloWindow"
VX_STRING ev_mouse_down, "MouseDown"
VX_STRING ev_paint, "Paint"

VX_NAMED_CLASS window_entry, window_name
VX_CLASS_BEGIN hello_window_entry, 120, hello_window_name, 0
  VX_CLASS_INTERFACES
  VX_METHODS_BEGIN
  VX_METHODS_END
  VX_HOOKS_BEGIN
  VX_HOOK ev_mouse_down, _hello_window_mouse_down
  VX_HOOK ev_paint, _hello_window_paint
  VX_HOOKS_END
  VX_MENU_HANDLERS_BEGIN
  VX_MENU_HANDLERS_END
  VX_VTABLE
VX_CLASS_END

VX_APPLICATION_BEGIN
  VX_CLASS_REF window_entry        # class index 0
  VX_CLASS_REF hello_window_entry  # class index 1
VX_APPLICATION_ITEMS
VX_APPLICATION_END
