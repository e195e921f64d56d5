/* The default example application: joins its greeting with a runtime string
   routine and writes it to standard output through kernel32. */
#include "vxapp.h"

extern void* __stdcall vx$Xkernel32$GetStdHandle(unsigned long which);
extern int __stdcall vx$Xkernel32$WriteFile(void* file, const void* bytes, unsigned long count,
                                            unsigned long* written, void* overlapped);

VX_STRING(greeting, "Hello from the application image, ");
VX_STRING(engine, "running on vxrt.\r\n");

void vx_main(void) {
  RuntimeString* text = RuntimeAddString(&greeting, &engine);
  unsigned long written = 0;
  vx$Xkernel32$WriteFile(vx$Xkernel32$GetStdHandle((unsigned long)-11), StringGetCString(text), text->length,
                         &written, 0);
  RuntimeUnlockString(text);
}
