/* The C side of the values image: makes an array and a MemoryBlock, reads
   past their ends through the catching functions and says what was caught. */
#include "vx_runtime.h"

extern void* __stdcall vx$Xkernel32$GetStdHandle(unsigned long which);
extern int __stdcall vx$Xkernel32$WriteFile(void* file, const void* bytes, unsigned long count,
                                            unsigned long* written, void* overlapped);

/* Each gives the exception it caught, or null, and say_caught takes over that reference. */
RuntimeObject* values_read_array(void* array, int i);
RuntimeObject* values_read_long(RuntimeObject* block, int offset);

static unsigned length_of(const char* s) {
  unsigned n = 0;
  while (s[n]) ++n;
  return n;
}

/* Handle number -11 is standard output. WriteFile needs the address of a count here because no
   overlapped structure is passed. */
static void say(const char* text) {
  unsigned long written = 0;
  void* out = vx$Xkernel32$GetStdHandle((unsigned long)-11);
  vx$Xkernel32$WriteFile(out, text, length_of(text), &written, 0);
  vx$Xkernel32$WriteFile(out, "\n", 1, &written, 0);
}

/* Prints one line and consumes the reference to e, which is why the unlock comes last, after the
   name has been read. A null e, or a class with no name, prints "nothing". */
static void say_caught(const char* what, RuntimeObject* e) {
  unsigned long written = 0;
  void* out = vx$Xkernel32$GetStdHandle((unsigned long)-11);
  vx$Xkernel32$WriteFile(out, what, length_of(what), &written, 0);
  vx$Xkernel32$WriteFile(out, " caught ", 8, &written, 0);
  if (e && e->cls->name) {
    vx$Xkernel32$WriteFile(out, StringGetCString(e->cls->name), e->cls->name->length, &written, 0);
  } else {
    vx$Xkernel32$WriteFile(out, "nothing", 7, &written, 0);
  }
  vx$Xkernel32$WriteFile(out, "\n", 1, &written, 0);
  if (e) RuntimeUnlockObject(e);
}

void vx_main(void) {
  RuntimeInit(vx_application);
  void* array = RuntimeCreateArray();
  /* The bound 10 is itself an index in use: element 10 is written next, so 11 and -1 lie just
     outside either end. */
  RuntimeArrayCreateAddIndex(array, 0, 10);
  RuntimeDirectWriteIntArray(array, 10, 42);
  say_caught("a(10)", values_read_array(array, 10));
  say_caught("a(11)", values_read_array(array, 11));
  say_caught("a(-1)", values_read_array(array, -1));
  say(RuntimeDirectReadIntArray(array, 10) == 42 ? "a(10) is 42" : "a(10) is wrong");
  RuntimeDisposeIntArray(array);

  /* Four bytes hold one 32-bit value at offset 0. At offset 1 the read would need bytes 1 to 4,
     one past the end. */
  RuntimeObject* block = newMemoryBlock(4);
  memorySetLong(block, 0, 5);
  say_caught("Long(0)", values_read_long(block, 0));
  say_caught("Long(1)", values_read_long(block, 1));
  /* Adding the four bytes of a Long to this offset overflows a signed 32-bit integer, so a bounds
     check written as offset + 4 <= size could be fooled. */
  say_caught("Long(&h7FFFFFFF)", values_read_long(block, 0x7FFFFFFF));
  say(memoryGetLong(block, 0) == 5 ? "Long(0) is 5" : "Long(0) is wrong");
  RuntimeUnlockObject(block);
  /* Printed last, so it shows that no read above ended the program. */
  say("done");
}
