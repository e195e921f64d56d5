# The class table of the values application: the runtime's Date class.
.include "vxapp.inc"
.include "vx_classes.inc"

VX_STRING date_name, "Date"
VX_NAMED_CLASS date_entry, date_name

VX_APPLICATION_BEGIN
  VX_CLASS_REF date_entry                 # class index 0
VX_APPLICATION_ITEMS
VX_APPLICATION_END
