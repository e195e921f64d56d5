/* The example plug-in: a class Tally that counts, and a control Swatch that
   fills itself with its FillColor, turns to the next colour of its palette
   on each click and then raises its Clicked event with the number of clicks.
   Everything it calls in the runtime it finds through the resolver. */
#include "vx_plugin.h"

typedef void (*ColorSetter)(RuntimeObject* g, int parameter, unsigned color);
typedef int (*IntGetter)(RuntimeObject* g, int parameter);
typedef void (*Rectangle)(RuntimeObject* g, int x, int y, int width, int height);
typedef void (*ControlCall)(RuntimeObject* control);
typedef void* (*EventLookup)(RuntimeObject* control, void* event);
typedef void (*ClickedHandler)(RuntimeObject* control, int times);

static ColorSetter foreColor;
static IntGetter width, height;
static Rectangle fillRect, drawRect;
static ControlCall invalidate;
static EventLookup eventInstance;

/* Tally: Count (Integer) and Add(n As Integer) As Integer. */
static VxClassDefinition tally;
static int* Count(RuntimeObject* self) { return (int*)((char*)self + tally.dataOffset); }
static int TallyAdd(RuntimeObject* self, int n) { return *Count(self) += n; }
static const VxPropertyDefinition tallyProperties[] = {
    {"", "Count", "Integer", 0, VX_STANDARD_ACCESSOR, VX_STANDARD_ACCESSOR, 0}};
static const VxMethodDefinition tallyMethods[] = {{(void*)TallyAdd, 0, "Add(n As Integer) As Integer"}};
static VxClassDefinition tally = {0, "Tally", "", sizeof(int), 0, 0, 0, tallyProperties, 1, tallyMethods, 1};

/* Swatch: its data after the runtime's 92 bytes of control. */
struct SwatchData {
  unsigned fillColor;
  int clicks;
};
static struct SwatchData* Data(RuntimeObject* self) { return (struct SwatchData*)((char*)self + 92); }
static const unsigned palette[] = {0x2E86C1, 0xE67E22, 0x27AE60, 0x8E44AD};

static void SwatchConstruct(RuntimeObject* self) { Data(self)->fillColor = palette[0]; }
static void SwatchRedraw(RuntimeObject* self, RuntimeObject* g) {
  int w = width(g, 0), h = height(g, 0);
  foreColor(g, 0, Data(self)->fillColor);
  fillRect(g, 0, 0, w, h);
  foreColor(g, 0, 0x202020);
  drawRect(g, 0, 0, w, h);
}
static VxEventDeclarationSlot clickedEvent[] = {{"Clicked(times As Integer)", 0}};
static unsigned SwatchMouseDown(RuntimeObject* self, int x, int y, int modifiers) {
  (void)x, (void)y, (void)modifiers;
  struct SwatchData* d = Data(self);
  d->clicks++;
  d->fillColor = palette[d->clicks % 4];
  invalidate(self);
  ClickedHandler handler = (ClickedHandler)eventInstance(self, clickedEvent[0].registered);
  if (handler) handler(self, d->clicks);
  return 0;
}
static const VxBehaviour swatchBehaviour = {SwatchConstruct, 0, SwatchRedraw, SwatchMouseDown};
static const VxPropertyDefinition swatchProperties[] = {
    {"", "FillColor", "Color", VX_INVALIDATES, VX_STANDARD_ACCESSOR, VX_STANDARD_ACCESSOR, 0}};
static VxControlDefinition swatch = {4, "Swatch", sizeof(struct SwatchData), 0, {0, 0}, 120, 80,
                                     swatchProperties, 1, 0, 0, clickedEvent, 1, &swatchBehaviour};

__declspec(dllexport) void VOXAPluginMain(VxResolver r) {
  foreColor = (ColorSetter)r("graphicsForeColorSetter");
  width = (IntGetter)r("graphicsWidthGetter");
  height = (IntGetter)r("graphicsHeightGetter");
  fillRect = (Rectangle)r("RuntimeGraphicsFillRect");
  drawRect = (Rectangle)r("RuntimeGraphicsDrawRect");
  invalidate = (ControlCall)r("VOXAInvalidateControl");
  eventInstance = (EventLookup)r("GetEventInstance");
  ((void (*)(unsigned long))r("RegisterPluginVersion"))(3);
  ((void (*)(const void*))r("PluginRegisterClass"))(&tally);
  ((void (*)(const void*))r("PluginRegisterControl"))(&swatch);
}
