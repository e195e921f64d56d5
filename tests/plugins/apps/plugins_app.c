/* An application with four embedded plug-ins (a version-1 one, a version-2
   one, Gadget before its superclass Widget), using their members through
   deferred imports. One line per result on standard output; it ends by
   calling a method the version-2 plug-in registered, which must not exist. */
#include "vx_runtime.h"

extern void* __stdcall vx$Xkernel32$GetStdHandle(unsigned long which);
extern int __stdcall vx$Xkernel32$WriteFile(void* file, const void* bytes, unsigned long count,
                                            unsigned long* written, void* overlapped);

/* Plug-in members: "!MTwice", "!GWidget!Value" and so on. */
extern int vx$MTwice(int x);
extern double vx$MDescribe(int x, RuntimeString** s);
extern int vx$GWidget$Value(RuntimeObject* self, int parameter);
extern void vx$SWidget$Value(RuntimeObject* self, int parameter, int value);
extern RuntimeString* vx$GWidget$Label(RuntimeObject* self, int parameter);
extern void vx$SWidget$Label(RuntimeObject* self, int parameter, RuntimeString* value);
extern int vx$MGadget$Offset(RuntimeObject* self);
extern int vx$MNope(void);

VX_PLUGIN_LIST(plugins);
VX_STRING(hello, "hello");

static void say(const char* text, unsigned length) {
  unsigned long written = 0;
  vx$Xkernel32$WriteFile(vx$Xkernel32$GetStdHandle((unsigned long)-11), text, length, &written, 0);
}
static void sayLine(const char* label, int n) {
  char buffer[64];
  unsigned i = 0, digits = 0;
  char reversed[12];
  while (label[i]) buffer[i] = label[i], ++i;
  buffer[i++] = ' ';
  if (n < 0) buffer[i++] = '-', n = -n;
  do reversed[digits++] = (char)('0' + n % 10), n /= 10; while (n);
  while (digits) buffer[i++] = reversed[--digits];
  buffer[i++] = '\r';
  buffer[i++] = '\n';
  say(buffer, i);
}

void vx_main(void) {
  if (vx_plugin_records(&plugins)) Win32InstallPlugins(vx_plugin_records(&plugins));
  RuntimeInit(vx_application);
  sayLine("in runtime:", (int)VOXAinRuntime());
  sayLine("Twice(21):", vx$MTwice(21));
  sayLine("ignored class made:", PluginNewInstance("IgnoredAtVersionOne") != 0);
  RuntimeString* s = 0;
  sayLine("Describe(3) * 2:", (int)(vx$MDescribe(3, &s) * 2));
  RuntimeObject* w = PluginNewInstance("Widget");
  sayLine("widget value:", vx$GWidget$Value(w, 0));
  vx$SWidget$Value(w, 0, 7);
  sayLine("widget value after set:", vx$GWidget$Value(w, 0));
  vx$SWidget$Label(w, 28, &hello);
  RuntimeString* label = vx$GWidget$Label(w, 28);
  sayLine("label is hello:", label == &hello);
  RuntimeUnlockString(label);
  RuntimeObject* g = PluginNewInstance("Gadget");
  sayLine("gadget data offset:", vx$MGadget$Offset(g));
  sayLine("gadget value:", vx$GWidget$Value(g, 0));
  RuntimeUnlockObject(g);
  RuntimeUnlockObject(w);
  sayLine("Nope:", vx$MNope());
}
