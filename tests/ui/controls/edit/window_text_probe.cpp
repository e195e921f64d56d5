// Another program's view of a control: prints "class=<c> text=<t>" for the
// window whose handle (hexadecimal) is the argument, its text asked with
// WM_GETTEXT as programs that read other programs' controls do.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  HWND h = reinterpret_cast<HWND>(std::strtoul(argv[1], nullptr, 16));
  char cls[64] = {}, text[256] = {};
  GetClassNameA(h, cls, sizeof cls);
  DWORD_PTR got = 0;
  SendMessageTimeoutA(h, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 5000, &got);
  CharLowerA(cls);
  std::printf("class=%s text=%s\n", cls, text);
  return 0;
}
