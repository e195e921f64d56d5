/* The default example application: joins its greeting with a runtime string
   routine and writes it to standard output through kernel32, then starts the
   runtime, whose Open event runs hello_app.S. */
#include "vx_runtime.h"

extern void* __stdcall vx$Xkernel32$GetStdHandle(unsigned long which);
extern int __stdcall vx$Xkernel32$WriteFile(void* file, const void* bytes, unsigned long count,
                                            unsigned long* written, void* overlapped);

VX_STRING(greeting, "Hello from the application image, ");
VX_STRING(engine, "running on vxrt.\r\n");

static void say(const char* text, unsigned length);

void vx_main(void) {
  RuntimeString* text = RuntimeAddString(&greeting, &engine);
  say(StringGetCString(text), text->length);
  RuntimeUnlockString(text);
  RuntimeInit(vx_application);
  RuntimeRun();
}

static void say(const char* text, unsigned length) {
  unsigned long written = 0;
  vx$Xkernel32$WriteFile(vx$Xkernel32$GetStdHandle((unsigned long)-11), text, length, &written, 0);
}

/* Called by the Open handler with the exception it caught. */
void hello_say_caught(RuntimeObject* exception) {
  RuntimeString* name = exception->cls->name;
  say("Open caught a ", 14);
  say(StringGetCString(name), name->length);
  say(" and quits.\r\n", 13);
  RuntimeUnlockObject(exception);
}
