# The classes of the plug-in example: the runtime's Window, the plug-in's
# control Swatch and class Tally (found by name once the plug-in registered
# them), and the example's Swatch whose Clicked handler updates the title.
.include "vxapp.inc"
.include "vx_classes.inc"

VX_STRING window_name, "Window"
VX_STRING swatch_name, "Swatch"
VX_STRING my_swatch_name, "ExampleSwatch"
VX_STRING tally_name, "Tally"
VX_STRING ev_clicked, "Clicked"

VX_NAMED_CLASS window_entry, window_name
VX_NAMED_CLASS swatch_entry, swatch_name
VX_CLASS_BEGIN my_swatch_entry, 100, my_swatch_name, 1
  VX_CLASS_INTERFACES
  VX_METHODS_BEGIN
  VX_METHODS_END
  VX_HOOKS_BEGIN
  VX_HOOK ev_clicked, _swatch_clicked
  VX_HOOKS_END
  VX_MENU_HANDLERS_BEGIN
  VX_MENU_HANDLERS_END
  VX_VTABLE
VX_CLASS_END
VX_NAMED_CLASS tally_entry, tally_name

VX_APPLICATION_BEGIN
  VX_CLASS_REF window_entry     # class index 0
  VX_CLASS_REF swatch_entry     # class index 1
  VX_CLASS_REF my_swatch_entry  # class index 2
  VX_CLASS_REF tally_entry      # class index 3
VX_APPLICATION_ITEMS
VX_APPLICATION_END
