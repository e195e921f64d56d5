/* The plug-in example: carries swatch_plugin.dll, opens a window with the
   plug-in's Swatch control and counts the clicks it reports (its Clicked
   event) in a Tally, the plug-in's class, reached through deferred imports. */
#include "vx_runtime.h"

extern const unsigned char swatch_description[];
extern int vx$MTally$Add(RuntimeObject* self, int n);  /* "!MTally!Add" */
extern int vx$GTally$Count(RuntimeObject* self, int parameter);

VX_PLUGIN_LIST(plugins);
VX_STRING(clicked, "Swatch clicks: ");

static RuntimeObject* the_window;
static RuntimeObject* tally;

void swatch_clicked(RuntimeObject* swatch, int times) {
  (void)swatch;
  (void)times;
  vx$MTally$Add(tally, 1);
  RuntimeString* count = StringStr(IntToFP(vx$GTally$Count(tally, 24)));
  RuntimeString* title = RuntimeAddString(&clicked, count);
  windowTitleSetter(the_window, 0, title);
  RuntimeUnlockString(title);
  RuntimeUnlockString(count);
}

void vx_main(void) {
  if (vx_plugin_records(&plugins)) Win32InstallPlugins(vx_plugin_records(&plugins));
  RuntimeInit(vx_application);
  tally = RuntimeNewObject(3);
  RuntimeUnlockObject(RuntimeCreateWindow(swatch_description, &the_window));
  RuntimeRun();
  RuntimeUnlockObject(tally);
}
