/* The application of the plug-in benchmarks, carrying twenty plug-ins. With
   "start" it ends right after start-up (the plug-ins written, loaded and
   registered). With "calls" it times 1,000,000 calls of PlugAdd1 through
   its bound import, then as many of the same DLL function through a pointer
   from GetProcAddress, and prints "calls <import ticks> <direct ticks> <sum>". */
#include "vx_runtime.h"

extern void* __stdcall vx$Xkernel32$GetStdHandle(unsigned long which);
extern int __stdcall vx$Xkernel32$WriteFile(void* file, const void* bytes, unsigned long count,
                                            unsigned long* written, void* overlapped);
extern const char* __stdcall vx$Xkernel32$GetCommandLineA(void);
extern int __stdcall vx$Xkernel32$QueryPerformanceCounter(long long* count);
extern void* __stdcall vx$Xkernel32$GetModuleHandleA(const char* name);
extern void* __stdcall vx$Xkernel32$GetProcAddress(void* module, const char* name);
extern int vx$MPlugAdd1(int x);

VX_PLUGIN_LIST(plugins);

static unsigned Digits(char* out, unsigned long long n) {
  char r[24];
  unsigned k = 0, i = 0;
  do r[k++] = (char)('0' + n % 10), n /= 10; while (n);
  while (k) out[i++] = r[--k];
  return i;
}

void vx_main(void) {
  if (vx_plugin_records(&plugins)) Win32InstallPlugins(vx_plugin_records(&plugins));
  RuntimeInit(vx_application);
  const char* line = vx$Xkernel32$GetCommandLineA();
  unsigned n = 0;
  while (line[n]) ++n;
  if (n < 5 || line[n - 1] != 's' || line[n - 2] != 'l') return;  /* "calls" */
  int (*direct)(int) = (int (*)(int))vx$Xkernel32$GetProcAddress(vx$Xkernel32$GetModuleHandleA("bench_plugin_1.dll"),
                                                                 "PlugAdd1");
  long long t0, t1, t2;
  int sum = 0;
  vx$Xkernel32$QueryPerformanceCounter(&t0);
  for (int i = 0; i < 1000000; ++i) sum = vx$MPlugAdd1(sum);
  vx$Xkernel32$QueryPerformanceCounter(&t1);
  for (int i = 0; i < 1000000; ++i) sum = direct(sum);
  vx$Xkernel32$QueryPerformanceCounter(&t2);
  char text[96] = "calls ";
  unsigned i = 6;
  i += Digits(text + i, (unsigned long long)(t1 - t0));
  text[i++] = ' ';
  i += Digits(text + i, (unsigned long long)(t2 - t1));
  text[i++] = ' ';
  i += Digits(text + i, (unsigned long long)sum);
  text[i++] = '\n';
  unsigned long written = 0;
  vx$Xkernel32$WriteFile(vx$Xkernel32$GetStdHandle((unsigned long)-11), text, i, &written, 0);
}
