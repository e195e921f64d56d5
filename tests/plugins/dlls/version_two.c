/* A version-2 plug-in: the method it registers is ignored. */
#include "plugin_calls.h"

static int Nope(void) { return 1; }
static VxMethodDefinition nope = {(void*)Nope, 0, "Nope() As Integer"};

__declspec(dllexport) void VOXAPluginMain(VxResolver r) {
  vxt_version(r, 2);
  vxt_call(r, "PluginRegisterMethod", &nope);
}
