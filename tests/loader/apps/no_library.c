/* Imports from a library that does not exist: nothing of it may run. */
extern void vx$Xnosuchlib$Foo(void);
extern void vx$Xvxprobe$ProbeNote(const char* text);

void vx_main(void) {
  vx$Xnosuchlib$Foo();
  vx$Xvxprobe$ProbeNote("never");
}
