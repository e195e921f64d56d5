# The classes of the address book example: the runtime's Window and
# DatabaseRecord, and the example's window whose Paint lists the book and
# whose MouseDown adds an entry.
.include "vxapp.inc"
.include "vx_classes.inc"

VX_STRING window_name, "Window"
VX_STRING record_name, "DatabaseRecord"
VX_STRING book_window_name, "AddressBookWindow"
VX_STRING ev_mouse_down, "MouseDown"
VX_STRING ev_paint, "Paint"

VX_NAMED_CLASS window_entry, window_name
VX_NAMED_CLASS record_entry, record_name
VX_CLASS_BEGIN book_window_entry, 120, book_window_name, 0
  VX_CLASS_INTERFACES
  VX_METHODS_BEGIN
  VX_METHODS_END
  VX_HOOKS_BEGIN
  VX_HOOK ev_mouse_down, _book_mouse_down
  VX_HOOK ev_paint, _book_paint
  VX_HOOKS_END
  VX_MENU_HANDLERS_BEGIN
  VX_MENU_HANDLERS_END
  VX_VTABLE
VX_CLASS_END

VX_APPLICATION_BEGIN
  VX_CLASS_REF window_entry        # class index 0
  VX_CLASS_REF book_window_entry   # class index 1: the window of the description
  VX_CLASS_REF record_entry        # class index 2
VX_APPLICATION_ITEMS
VX_APPLICATION_END
