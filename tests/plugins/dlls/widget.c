/* Class Widget: Value (Integer) through the plug-in's own getter and setter,
   Label (String) through the runtime's field accessors, a constant, and a
   constructor that starts Value at 42. */
#include "plugin_calls.h"

struct WidgetData {
  int value;
  RuntimeString* label;
};
static VxClassDefinition widget;

static struct WidgetData* Data(RuntimeObject* self) { return (struct WidgetData*)((char*)self + widget.dataOffset); }
static void Construct(RuntimeObject* self) { Data(self)->value = 42; }
static int GetValue(RuntimeObject* self, int parameter) {
  (void)parameter;
  return Data(self)->value;
}
static void SetValue(RuntimeObject* self, int parameter, int value) {
  (void)parameter;
  Data(self)->value = value;
}

static const VxPropertyDefinition properties[] = {
    {"", "Value", "Integer", 0, (void*)GetValue, (void*)SetValue, 0},
    {"", "Label", "String", 0, VX_STANDARD_ACCESSOR, VX_STANDARD_ACCESSOR, 4},
};
static VxConstantDefinition constants[] = {{"Largest As Integer = 99", 0}};
static VxClassDefinition widget = {0, "Widget", "", sizeof(struct WidgetData), 0, Construct, 0,
                                   properties, 2, 0, 0, constants, 1};

__declspec(dllexport) void VOXAPluginMain(VxResolver r) {
  vxt_version(r, 3);
  vxt_call(r, "PluginRegisterClass", &widget);
}
