/* The few registration calls the test plug-ins make, looked up by name
   through the resolver as every plug-in does. */
#include "vx_plugin.h"

typedef void (*VxTakesWord)(unsigned long);
typedef void (*VxTakesRecord)(const void*);

static void vxt_version(VxResolver r, unsigned long v) { ((VxTakesWord)r("RegisterPluginVersion"))(v); }
static void vxt_call(VxResolver r, const char* entry, const void* record) { ((VxTakesRecord)r(entry))(record); }
