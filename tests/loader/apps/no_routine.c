/* Imports a routine that its library does not have. */
extern void __stdcall vx$Xkernel32$NoSuchRoutine(void);
extern void vx$Xvxprobe$ProbeNote(const char* text);

void vx_main(void) {
  vx$Xvxprobe$ProbeNote("never");
  vx$Xkernel32$NoSuchRoutine();
}
