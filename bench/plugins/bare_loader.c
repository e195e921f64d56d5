/* The peer of the plug-in start-up benchmark: a bare Windows program that
   loads the same twenty DLLs by their full paths (from the folder given) and
   calls each one's VOXAPluginMain with a resolver whose routines do nothing. */
#include <stdio.h>
#include <windows.h>

static void Nothing(void) {}
static void* Resolve(const char* name) {
  (void)name;
  return (void*)Nothing;
}

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  for (int i = 1; i <= 20; ++i) {
    char path[MAX_PATH];
    snprintf(path, sizeof path, "%s\\bench_plugin_%d.dll", argv[1], i);
    HMODULE m = LoadLibraryA(path);
    void (*entry)(void* (*)(const char*)) = m ? (void (*)(void* (*)(const char*)))GetProcAddress(m, "VOXAPluginMain") : 0;
    if (!entry) return 1;
    entry(Resolve);
  }
  return 0;
}
