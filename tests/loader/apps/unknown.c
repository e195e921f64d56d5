/* Calls a name the runtime has no routine for; the linker warns about it. */
extern void vx$Xvxprobe$ProbeNote(const char* text);
extern void NoSuchRoutine(void);

void vx_main(void) {
  vx$Xvxprobe$ProbeNote("before");
  NoSuchRoutine();
}
