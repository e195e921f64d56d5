/* One of the twenty plug-ins of the plug-in benchmarks (VXB_INDEX 1 to 20):
   a global method PlugAdd<i>(x As Integer) As Integer, also exported. */
#include "vx_plugin.h"

#define NAME2(a, b) a##b
#define NAME(a, b) NAME2(a, b)
#define TEXT2(x) #x
#define TEXT(x) TEXT2(x)

__declspec(dllexport) int NAME(PlugAdd, VXB_INDEX)(int x) { return x + 1; }
static const VxMethodDefinition add = {(void*)NAME(PlugAdd, VXB_INDEX), 0,
                                       "PlugAdd" TEXT(VXB_INDEX) "(x As Integer) As Integer"};

__declspec(dllexport) void VOXAPluginMain(VxResolver r) {
  ((void (*)(unsigned long))r("RegisterPluginVersion"))(3);
  ((void (*)(const void*))r("PluginRegisterMethod"))(&add);
}
