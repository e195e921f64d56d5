// The chat example seen as a user sees it: started beside a second copy that
// already holds its port, it finds a free one; its client connects and says
// its first line; each click of "Say the next line" says the next, a line
// typed into the field goes with "Send", and the status line and the
// window's title count the server's answers. Prints "ok" lines,
// "WRONG" on a failure.
#include <windows.h>

#include <cctype>
#include <cstdio>
#include <string>

namespace {
const char kTitlePrefix[] = "vxrt chat";
const char kAnswers[] = "vxrt chat, answers heard: ";

HWND gSay = nullptr, gSend = nullptr, gField = nullptr;

BOOL CALLBACK LookForControls(HWND child, LPARAM) {
  char text[256] = "", cls[64] = "";
  GetWindowTextA(child, text, sizeof text);
  GetClassNameA(child, cls, sizeof cls);
  if (std::string(text) == "Say the next line") gSay = child;
  if (std::string(text) == "Send") gSend = child;
  std::string c(cls);
  for (char& ch : c) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  if (c.find("edit") != std::string::npos) gField = child;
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
    gSay = gSend = gField = nullptr;
    EnumChildWindows(window, LookForControls, 0);
    if (!gSay || !gSend || !gField) {
      std::printf("WRONG: the buttons or the field are missing\n");
      ok = false;
      break;
    }
    for (int n = 2; n <= 5 && ok; ++n) {
      if (n < 5) {
        PostMessageA(gSay, BM_CLICK, 0, 0);
      } else {
        SendMessageA(gField, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("typed by the driver"));
        PostMessageA(gSend, BM_CLICK, 0, 0);
      }
      if (!WaitForAnswers(window, n)) {
        std::printf("WRONG: answer %d did not come (title \"%s\")\n", n, Title(window).c_str());
        ok = false;
      }
    }
    if (ok) std::printf("five answers ok\n");
  }
  End(&second);
  End(&first);
  std::printf("chat example ended\n");
  return ok ? 0 : 1;
}
