# The classes of the controls example: the runtime's window and simple
# control classes, and the example's subclasses with their handlers.
.include "vxapp.inc"
.include "vx_classes.inc"

VX_STRING window_name, "Window"
VX_STRING push_button_name, "PushButton"
VX_STRING check_box_name, "CheckBox"
VX_STRING radio_button_name, "RadioButton"
VX_STRING group_box_name, "GroupBox"
VX_STRING static_text_name, "StaticText"
VX_STRING canvas_name, "Canvas"
VX_STRING popup_menu_name, "PopupMenu"
VX_STRING progress_bar_name, "ProgressBar"
VX_STRING slider_name, "Slider"
VX_STRING scroll_bar_name, "ScrollBar"
VX_STRING tab_panel_name, "TabPanel"
VX_STRING rectangle_name, "Rectangle"
VX_STRING oval_name, "Oval"
VX_STRING round_rectangle_name, "RoundRectangle"
VX_STRING line_name, "Line"
VX_STRING timer_name, "Timer"
VX_STRING edit_field_name, "EditField"
VX_STRING listbox_name, "Listbox"
VX_STRING fruit_list_name, "FruitList"
VX_STRING ev_expand_row, "ExpandRow"
VX_STRING enabling_binder_name, "enablingBinder"
VX_STRING controls_window_name, "ControlsWindow"
VX_STRING ev_action, "Action"
VX_STRING ev_paint, "Paint"
VX_STRING ev_value_changed, "ValueChanged"
VX_STRING ev_enable_menu_items, "EnableMenuItems"
VX_STRING menu_item_name, "MenuItem"
VX_STRING quit_menu_item_name, "QuitMenuItem"
VX_STRING item_file_count, "FileCount"
VX_STRING item_ball_pause, "BallPause"
VX_STRING item_ball_faster, "BallFaster"
VX_STRING item_ball_slower, "BallSlower"

VX_NAMED_CLASS window_entry, window_name
VX_NAMED_CLASS push_button_entry, push_button_name
VX_NAMED_CLASS check_box_entry, check_box_name
VX_NAMED_CLASS radio_button_entry, radio_button_name
VX_NAMED_CLASS group_box_entry, group_box_name
VX_NAMED_CLASS static_text_entry, static_text_name
VX_NAMED_CLASS canvas_entry, canvas_name
VX_NAMED_CLASS popup_menu_entry, popup_menu_name
VX_NAMED_CLASS progress_bar_entry, progress_bar_name
VX_NAMED_CLASS slider_entry, slider_name
VX_NAMED_CLASS scroll_bar_entry, scroll_bar_name
VX_NAMED_CLASS tab_panel_entry, tab_panel_name
VX_NAMED_CLASS rectangle_entry, rectangle_name
VX_NAMED_CLASS oval_entry, oval_name
VX_NAMED_CLASS round_rectangle_entry, round_rectangle_name
VX_NAMED_CLASS line_entry, line_name
VX_NAMED_CLASS timer_entry, timer_name
VX_NAMED_CLASS edit_field_entry, edit_field_name
VX_NAMED_CLASS listbox_entry, listbox_name
VX_NAMED_CLASS menu_item_entry, menu_item_name
VX_NAMED_CLASS quit_menu_item_entry, quit_menu_item_name
VX_NAMED_CLASS enabling_binder_entry, enabling_binder_name

VX_CLASS_BEGIN controls_window_entry, 120, controls_window_name, 0
  VX_CLASS_INTERFACES
  VX_METHODS_BEGIN
  VX_METHODS_END
  VX_HOOKS_BEGIN
  VX_HOOK ev_enable_menu_items, _window_enable_menu_items
  VX_HOOKS_END
  VX_MENU_HANDLERS_BEGIN
  VX_MENU_HANDLER item_file_count, _file_count
  VX_MENU_HANDLER item_ball_pause, _ball_pause
  VX_MENU_HANDLER item_ball_faster, _ball_faster
  VX_MENU_HANDLER item_ball_slower, _ball_slower
  VX_MENU_HANDLERS_END
  VX_VTABLE
VX_CLASS_END
VX_CLASS_BEGIN go_button_entry, 116, 0, 1
  VX_CLASS_INTERFACES
  VX_METHODS_BEGIN
  VX_METHODS_END
  VX_HOOKS_BEGIN
  VX_HOOK ev_action, _go_action
  VX_HOOKS_END
  VX_MENU_HANDLERS_BEGIN
  VX_MENU_HANDLERS_END
  VX_VTABLE
VX_CLASS_END
VX_CLASS_BEGIN sketch_canvas_entry, 100, 0, 6
  VX_CLASS_INTERFACES
  VX_METHODS_BEGIN
  VX_METHODS_END
  VX_HOOKS_BEGIN
  VX_HOOK ev_paint, _sketch_paint
  VX_HOOKS_END
  VX_MENU_HANDLERS_BEGIN
  VX_MENU_HANDLERS_END
  VX_VTABLE
VX_CLASS_END
VX_CLASS_BEGIN level_slider_entry, 120, 0, 9
  VX_CLASS_INTERFACES
  VX_METHODS_BEGIN
  VX_METHODS_END
  VX_HOOKS_BEGIN
  VX_HOOK ev_value_changed, _level_changed
  VX_HOOKS_END
  VX_MENU_HANDLERS_BEGIN
  VX_MENU_HANDLERS_END
  VX_VTABLE
VX_CLASS_END
VX_CLASS_BEGIN clock_timer_entry, 104, 0, 21
  VX_CLASS_INTERFACES
  VX_METHODS_BEGIN
  VX_METHODS_END
  VX_HOOKS_BEGIN
  VX_HOOK ev_action, _clock_action
  VX_HOOKS_END
  VX_MENU_HANDLERS_BEGIN
  VX_MENU_HANDLERS_END
  VX_VTABLE
VX_CLASS_END
VX_CLASS_BEGIN fruit_list_entry, 532, fruit_list_name, 26
  VX_CLASS_INTERFACES
  VX_METHODS_BEGIN
  VX_METHODS_END
  VX_HOOKS_BEGIN
  VX_HOOK ev_expand_row, _fruit_expand_row
  VX_HOOKS_END
  VX_MENU_HANDLERS_BEGIN
  VX_MENU_HANDLERS_END
  VX_VTABLE
VX_CLASS_END

VX_APPLICATION_BEGIN
  VX_CLASS_REF window_entry           # class index 0
  VX_CLASS_REF push_button_entry      # 1
  VX_CLASS_REF check_box_entry        # 2
  VX_CLASS_REF radio_button_entry     # 3
  VX_CLASS_REF group_box_entry        # 4
  VX_CLASS_REF static_text_entry      # 5
  VX_CLASS_REF canvas_entry           # 6
  VX_CLASS_REF popup_menu_entry       # 7
  VX_CLASS_REF progress_bar_entry     # 8
  VX_CLASS_REF slider_entry           # 9
  VX_CLASS_REF scroll_bar_entry       # 10
  VX_CLASS_REF tab_panel_entry        # 11
  VX_CLASS_REF rectangle_entry        # 12
  VX_CLASS_REF oval_entry             # 13
  VX_CLASS_REF round_rectangle_entry  # 14
  VX_CLASS_REF line_entry             # 15
  VX_CLASS_REF controls_window_entry  # 16
  VX_CLASS_REF go_button_entry        # 17
  VX_CLASS_REF sketch_canvas_entry    # 18
  VX_CLASS_REF level_slider_entry     # 19
  VX_CLASS_REF clock_timer_entry      # 20
  VX_CLASS_REF timer_entry            # 21
  VX_CLASS_REF edit_field_entry       # 22
  VX_CLASS_REF menu_item_entry        # 23
  VX_CLASS_REF quit_menu_item_entry   # 24
  VX_CLASS_REF enabling_binder_entry  # 25
  VX_CLASS_REF listbox_entry          # 26
  VX_CLASS_REF fruit_list_entry       # 27
VX_APPLICATION_ITEMS
  VX_ITEM_REF _controls_menu_bar
VX_APPLICATION_END
