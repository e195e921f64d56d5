# The class table of the database application: the runtime's database classes
# that it makes itself.
.include "vxapp.inc"
.include "vx_classes.inc"

VX_STRING record_name, "DatabaseRecord"
VX_NAMED_CLASS record_entry, record_name
VX_STRING scrollable_name, "ScrollableCursor"
VX_NAMED_CLASS scrollable_entry, scrollable_name

VX_APPLICATION_BEGIN
  VX_CLASS_REF record_entry               # class index 0
  VX_CLASS_REF scrollable_entry           # class index 1
VX_APPLICATION_ITEMS
VX_APPLICATION_END
