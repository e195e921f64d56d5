/* The MDI image: its settings ask for MDI mode, so start-up opens the frame
   titled "Mdi Probe"; it opens a document window and a movable modal dialog.
   The document's CancelClose refuses the first quit and allows the second;
   its handlers write to trace.log with lineTrace. */
#include "vx_runtime.h"
#include "trace_line.h"

extern const unsigned char mdi_probe_description[];
extern const unsigned char mdi_dialog_description[];
extern const unsigned mdi_probe_menu_bar[];

static RuntimeObject* the_document;
static RuntimeObject* the_dialog;
static int quits_asked;

VX_STRING(window_name, "Window");
VX_STRING(document_name, "MdiDocument");
VX_STRING(dialog_name, "MdiDialog");
VX_STRING(menu_item_name, "MenuItem");
VX_STRING(cancel_close_event, "CancelClose");
VX_STRING(close_event, "Close");

int document_cancel_close(RuntimeObject* window) {
  trace("Document CancelClose");
  return ++quits_asked == 1;
}
void document_close(RuntimeObject* window) { trace("Document Close"); }
void dialog_close(RuntimeObject* window) { trace("Dialog Close"); }

VX_NAMED_CLASS(window_entry, &window_name); /* 0 */
VX_CLASS(document_entry, VX_SIZE_Window, &document_name, 0, 0, 0, (), (), /* 1 */
         (VX_HOOK(&cancel_close_event, document_cancel_close, 1), VX_HOOK(&close_event, document_close, 2)), (), ());
VX_CLASS(dialog_entry, VX_SIZE_Window, &dialog_name, 0, 0, 0, (), (), /* 2 */
         (VX_HOOK(&close_event, dialog_close, 2)), (), ());
VX_NAMED_CLASS(menu_item_entry, &menu_item_name); /* 3 */
VX_SETTINGS(settings, 1, "Mdi Probe", "An exception of class %1 was not handled.");
VX_APPLICATION((&window_entry, &document_entry, &dialog_entry, &menu_item_entry), (&settings, mdi_probe_menu_bar));

void vx_main(void) {
  RuntimeInit(vx_application);
  RuntimeUnlockObject(RuntimeCreateWindow(mdi_probe_description, &the_document));
  RuntimeUnlockObject(RuntimeCreateWindow(mdi_dialog_description, &the_dialog));
  RuntimeRun();
  trace("run returned");
}
