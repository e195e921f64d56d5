/* Exercises what an image can hold: runtime string routines, a library
   imported under two spellings, string literals, pointers in data to data and
   to code, uninitialised data, and assembler code with call-site and
   function-end records. */
#include "vx_runtime.h"

extern void vx$Xvxprobe$ProbeNote(const char* text);
extern int vx$XVXPROBE$ProbeSum(int a, int b);
extern void asm_part(void);

VX_STRING(hello, "hello");
VX_STRING(world, ", world");

const char* notes[] = {"first", "second", "third"};

int calls;  /* uninitialised data: must start at 0 */

static void helper(void) {
  ++calls;
  vx$Xvxprobe$ProbeNote("helper");
}
void (*hook)(void) = helper;

void vx_main(void) {
  RuntimeString* s = RuntimeAddString(&hello, &world);
  vx$Xvxprobe$ProbeNote(StringGetCString(s));
  RuntimeUnlockString(s);
  for (int i = 0; i < 3; ++i) vx$Xvxprobe$ProbeNote(notes[i]);
  hook();
  if (vx$XVXPROBE$ProbeSum(calls + 1, 40) == 42) vx$Xvxprobe$ProbeNote("sum ok");
  asm_part();
}
