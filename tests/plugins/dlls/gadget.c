/* Loaded before the plug-in of its superclass: class Gadget extends Widget.
   Also the global methods of the declaration grammar: one with a ByRef
   parameter, one whose parameter lacks its "As" (never registered). */
#include "plugin_calls.h"

static VxClassDefinition gadget;

static int GadgetOffset(RuntimeObject* self) {
  (void)self;
  return (int)gadget.dataOffset;
}
/* Describe(x As Integer, ByRef s As String) As Double: x and half of it. */
static double Describe(int x, RuntimeString** s) {
  (void)s;
  return x + 0.5;
}
static int Broken(int x) { return x; }

static const VxMethodDefinition gadgetMethods[] = {{(void*)GadgetOffset, 0, "Offset() As Integer"}};
static const VxMethodDefinition describe = {(void*)Describe, 0,
                                            "Describe(x As Integer, ByRef s As String) As Double"};
static const VxMethodDefinition broken = {(void*)Broken, 0, "Broken(x Integer) As Integer"};
static VxClassDefinition gadget = {0, "Gadget", "Widget", 8, 0, 0, 0, 0, 0, gadgetMethods, 1};

__declspec(dllexport) void VOXAPluginMain(VxResolver r) {
  vxt_version(r, 3);
  vxt_call(r, "PluginRegisterClass", &gadget);
  vxt_call(r, "PluginRegisterMethod", &describe);
  vxt_call(r, "PluginRegisterMethod", &broken);
}
