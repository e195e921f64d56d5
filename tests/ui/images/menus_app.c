/* The menus image: opens the window of menus_probe.vxw with the menu bar of
   menus_probe.vxm and runs the loop. The window's menu handlers and its
   EnableMenuItems write what they see to trace.log with lineTrace; Never is
   never enabled, so nothing of it must reach the trace. */
#include "vx_runtime.h"
#include "trace_line.h"

extern const unsigned char menus_probe_description[];
extern const unsigned menus_probe_menu_bar[];

static RuntimeObject* the_window;

VX_STRING(count_name, "FileCount");
VX_STRING(never_name, "FileNever");
VX_STRING(window_name, "Window");
VX_STRING(menu_item_name, "MenuItem");
VX_STRING(quit_menu_item_name, "QuitMenuItem");
VX_STRING(probe_window_name, "MenusProbeWindow");
VX_STRING(enable_event, "EnableMenuItems");

void probe_enable_menu_items(RuntimeObject* window) {
  RuntimeObject* count = RuntimeMenuReference(&count_name);
  RuntimeEnableMenu(count);
  RuntimeUnlockObject(count);
  trace("EnableMenuItems");
}
int probe_count(RuntimeObject* window) {
  trace("FileCount");
  return 1;
}
int probe_never(RuntimeObject* window) {
  trace("FileNever");
  return 1;
}

VX_NAMED_CLASS(window_entry, &window_name);                  /* 0 */
VX_NAMED_CLASS(menu_item_entry, &menu_item_name);            /* 1 */
VX_NAMED_CLASS(quit_menu_item_entry, &quit_menu_item_name);  /* 2 */
VX_CLASS(probe_window_entry, VX_SIZE_Window, &probe_window_name, 0, 0, 0, (), (),  /* 3 */
         (VX_HOOK(&enable_event, probe_enable_menu_items, 1)),
         (VX_MENU_HANDLER(&count_name, probe_count), VX_MENU_HANDLER(&never_name, probe_never)), ());
VX_SETTINGS(settings, 0, "Menus Probe", "An exception of class %1 was not handled.");
VX_APPLICATION((&window_entry, &menu_item_entry, &quit_menu_item_entry, &probe_window_entry),
               (&settings, menus_probe_menu_bar));

void vx_main(void) {
  RuntimeInit(vx_application);
  RuntimeUnlockObject(RuntimeCreateWindow(menus_probe_description, &the_window));
  RuntimeRun();
  trace("run returned");
}
