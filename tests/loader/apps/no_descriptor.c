/* An application that declares no descriptor: the linker adds an empty one
   under the name vx_application, which the entry passes to RuntimeInit. */
#include "vx_runtime.h"

extern void vx$Xvxprobe$ProbeNote(const char* text);

void vx_main(void) {
  RuntimeInit(vx_application);
  vx$Xvxprobe$ProbeNote("started without a descriptor");
  RuntimeRun();
}
