/* Hand-made plug-in records of the kind a damaged or hostile image carries,
   chosen by the last word of the command line: "length" (a length past the
   data section), "loop" (a record linked to itself) or "names" (file names
   with a folder, a drive, ".." or a device, each with DLL bytes). After
   start-up it says "started". */
#include "vx_runtime.h"

extern void* __stdcall vx$Xkernel32$GetStdHandle(unsigned long which);
extern int __stdcall vx$Xkernel32$WriteFile(void* file, const void* bytes, unsigned long count,
                                            unsigned long* written, void* overlapped);
extern const char* __stdcall vx$Xkernel32$GetCommandLineA(void);

#define RECORD(tag, n)                 \
  struct __attribute__((packed)) tag { \
    const void* next;                  \
    unsigned long length;              \
    unsigned long reserved;            \
    unsigned char nameLength;          \
    char name[n];                      \
    char bytes[4];                     \
  }

RECORD(Long, 5) tooLong = {0, 0x7FFFFFF0u, 0, 5, "a.dll", "MZ"};
RECORD(Loop, 5) loop = {&loop, 5 + 5 + 4, 0, 5, "b.dll", "MZ"};
RECORD(Device, 7) device = {0, 5 + 7 + 4, 0, 7, "CON.dll", "MZ"};
RECORD(Drive, 11) drive = {&device, 5 + 11 + 4, 0, 11, "C:evil3.dll", "MZ"};
RECORD(Slash, 13) slash = {&drive, 5 + 13 + 4, 0, 13, "sub/evil2.dll", "MZ"};
RECORD(Dots, 11) dots = {&slash, 5 + 11 + 4, 0, 11, "..\\evil.dll", "MZ"};

static int EndsWith(const char* s, const char* tail) {
  unsigned n = 0, m = 0;
  while (s[n]) ++n;
  while (tail[m]) ++m;
  if (m > n) return 0;
  for (unsigned i = 0; i < m; ++i)
    if (s[n - m + i] != tail[i]) return 0;
  return 1;
}

void vx_main(void) {
  const char* line = vx$Xkernel32$GetCommandLineA();
  if (EndsWith(line, "length")) Win32InstallPlugins(&tooLong);
  else if (EndsWith(line, "loop")) Win32InstallPlugins(&loop);
  else Win32InstallPlugins(&dots);
  RuntimeInit(vx_application);
  unsigned long written = 0;
  vx$Xkernel32$WriteFile(vx$Xkernel32$GetStdHandle((unsigned long)-11), "started\r\n", 9, &written, 0);
}
