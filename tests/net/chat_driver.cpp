// The chat example seen as a user sees it: started beside a second copy that
// already holds its port, it finds a free one; its client connects and says
// its first line; each click of the button says the next, and the status
// line and the window's title count the server's answers. Prints "ok" lines,
// "WRONG" on a failure.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {
const char kTitlePrefix[] = "vxrt chat";
const char kAnswers[] = "vxrt chat, answers heard: ";

HWND gButton = nullptr;

BOOL CALLBACK LookForButton(HWND child, LPARAM) {
  char text[256] = "";
  GetWindowTextA(child, text, sizeof text);
  if (std::string(text) == "Say the next line") gButton = child;
  return TRUE;
}

struct Search {
  DWORD process;
  HWND found;
};

BOOL CALLBACK LookForWindow(HWND w, LPARAM p) {
  Search* s = reinterpret_cast<Search*>(p);
  DWORD pid = 0;
  GetWindowThreadProcessId(w, &pid);
  char title[128] = "";
  GetWindowTextA(w, title, sizeof title);
  if (pid == s->process && std::string(title).rfind(kTitlePrefix, 0) == 0) {
    s->found = w;
    return FALSE;
  }
  return TRUE;
}

// The window of the given process, or nil.
HWND WindowOf(DWORD process) {
  Search s = {process, nullptr};
  EnumWindows(LookForWindow, reinterpret_cast<LPARAM>(&s));
  return s.found;
}

std::string Title(HWND window) {
  char title[256] = "";
  GetWindowTextA(window, title, sizeof title);
  return title;
}

bool WaitForAnswers(HWND window, int n) {
  std::string wanted = kAnswers + std::to_string(n);
  for (int i = 0; i < 200; ++i) {
    if (Title(window) == wanted) return true;
    Sleep(50);
  }
  return false;
}

bool Start(const char* exe, PROCESS_INFORMATION* pi) {
  STARTUPINFOA si = {};
  si.cb = sizeof si;
  std::string command = std::string("\"") + exe + "\"";
  return CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, pi) != 0;
}

void End(PROCESS_INFORMATION* pi) {
  TerminateProcess(pi->hProcess, 0);
  WaitForSingleObject(pi->hProcess, 5000);
  CloseHandle(pi->hProcess);
  CloseHandle(pi->hThread);
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  PROCESS_INFORMATION first = {}, second = {};
  if (!Start(argv[1], &first) || !Start(argv[1], &second)) {
    std::printf("WRONG: the example did not start\n");
    return 1;
  }
  bool ok = true;
  for (PROCESS_INFORMATION* pi : {&first, &second}) {
    HWND window = nullptr;
    for (int i = 0; i < 200 && !window; ++i) {
      window = WindowOf(pi->dwProcessId);
      if (!window) Sleep(50);
    }
    if (!window || !WaitForAnswers(window, 1)) {
      std::printf("WRONG: the first answer did not come (title \"%s\")\n", window ? Title(window).c_str() : "");
      ok = false;
      break;
    }
    std::printf("first answer ok\n");
    gButton = nullptr;
    EnumChildWindows(window, LookForButton, 0);
    for (int n = 2; n <= 4 && ok; ++n) {
      PostMessageA(gButton, BM_CLICK, 0, 0);
      if (!WaitForAnswers(window, n)) {
        std::printf("WRONG: answer %d did not come (title \"%s\")\n", n, Title(window).c_str());
        ok = false;
      }
    }
    if (ok) std::printf("four answers ok\n");
  }
  End(&second);
  End(&first);
  std::printf("chat example ended\n");
  return ok ? 0 : 1;
}
