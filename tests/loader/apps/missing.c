/* Calls a routine of the table that is not built yet (the test skips this
   case once it is). */
extern void vx$Xvxprobe$ProbeNote(const char* text);
extern void clipboardMacData(void);

void vx_main(void) {
  vx$Xvxprobe$ProbeNote("before");
  clipboardMacData();
  vx$Xvxprobe$ProbeNote("after");
}
