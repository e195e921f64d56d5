# The classes of the window image: a Window subclass whose handlers trace
# their events, and a RectControl subclass that traces Open and Close.
.include "vxapp.inc"
.include "vx_classes.inc"

VX_STRING window_name, "Window"
VX_STRING rect_control_name, "RectControl"
VX_STRING probe_window_name, "ProbeWindow"
VX_STRING ev_open, "Open"
VX_STRING ev_close, "Close"
VX_STRING ev_cancel_close, "CancelClose"
VX_STRING ev_mouse_down, "MouseDown"
VX_STRING ev_mouse_drag, "MouseDrag"
VX_STRING ev_mouse_up, "MouseUp"
VX_STRING ev_key_down, "KeyDown"
VX_STRING ev_resized, "Resized"

VX_NAMED_CLASS window_entry, window_name
VX_NAMED_CLASS rect_control_entry, rect_control_name
VX_CLASS_BEGIN probe_window_entry, 120, probe_window_name, 0
  VX_CLASS_INTERFACES
  VX_METHODS_BEGIN
  VX_METHODS_END
  VX_HOOKS_BEGIN
  VX_HOOK ev_open, _probe_window_open
  VX_HOOK ev_close, _probe_window_close
  VX_HOOK ev_cancel_close, _probe_window_cancel_close
  VX_HOOK ev_mouse_down, _probe_window_mouse_down
  VX_HOOK ev_mouse_drag, _probe_window_mouse_drag
  VX_HOOK ev_mouse_up, _probe_window_mouse_up
  VX_HOOK ev_key_down, _probe_window_key_down
  VX_HOOK ev_resized, _probe_window_resized
  VX_HOOKS_END
  VX_MENU_HANDLERS_BEGIN
  VX_MENU_HANDLERS_END
  VX_VTABLE
VX_CLASS_END
VX_CLASS_BEGIN probe_control_entry, 88, 0, 1
  VX_CLASS_INTERFACES
  VX_METHODS_BEGIN
  VX_METHODS_END
  VX_HOOKS_BEGIN
  VX_HOOK ev_open, _probe_control_open
  VX_HOOK ev_close, _probe_control_close
  VX_HOOKS_END
  VX_MENU_HANDLERS_BEGIN
  VX_MENU_HANDLERS_END
  VX_VTABLE
VX_CLASS_END

VX_APPLICATION_BEGIN
  VX_CLASS_REF window_entry          # class index 0
  VX_CLASS_REF rect_control_entry    # class index 1
  VX_CLASS_REF probe_window_entry    # class index 2
  VX_CLASS_REF probe_control_entry   # class index 3
VX_APPLICATION_ITEMS
VX_APPLICATION_END
