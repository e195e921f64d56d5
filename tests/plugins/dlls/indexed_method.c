/* A version-1 plug-in: its method is registered by exports-table index, and
   the class it also registers is ignored at that version. */
#include "plugin_calls.h"

static int Twice(int x) { return 2 * x; }
static VxExport exports[] = {{0, 0, 0}, {0, (void*)Twice, 0}};
static VxIndexedMethodDefinition twice = {1, "Twice(x As Integer) As Integer"};
static VxClassDefinition ignored = {0, "IgnoredAtVersionOne", 0, 4};

__declspec(dllexport) void VOXAPluginMain(VxResolver r) {
  vxt_version(r, 1);
  vxt_call(r, "RegisterPluginExports", exports);
  vxt_call(r, "PluginRegisterMethod", &twice);
  vxt_call(r, "PluginRegisterClass", &ignored);
}
