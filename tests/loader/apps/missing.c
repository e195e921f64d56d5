/* Calls a routine of the table that is not built yet. */
extern void vx$Xvxprobe$ProbeNote(const char* text);
extern void RuntimeInit(void* descriptor);

void vx_main(void) {
  vx$Xvxprobe$ProbeNote("before");
  RuntimeInit(0);
  vx$Xvxprobe$ProbeNote("after");
}
