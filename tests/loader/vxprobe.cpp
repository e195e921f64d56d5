// A shared library that images under test import: it writes each call to
// standard output, so the test sees what the image did and in which order.
#include <windows.h>

#include <cstdio>
#include <cstring>

namespace {
void Say(const char* text) {
  HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD written;
  WriteFile(out, "probe: ", 7, &written, nullptr);
  WriteFile(out, text, DWORD(std::strlen(text)), &written, nullptr);
  WriteFile(out, "\n", 1, &written, nullptr);
}
}  // namespace

extern "C" __declspec(dllexport) void ProbeNote(const char* text) {
  char line[300];
  std::snprintf(line, sizeof line, "note %s", text ? text : "(nil)");
  Say(line);
}

extern "C" __declspec(dllexport) int ProbeSum(int a, int b) {
  char line[64];
  std::snprintf(line, sizeof line, "sum %d %d", a, b);
  Say(line);
  return a + b;
}

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) Say("attach");
  return TRUE;
}
