// The engine's start-up to its first window, under Wine:
//   startup_first_window: the window example, from process start until its
//     window is shown and painted and its event loop waits for input (the
//     system's input-idle signal), against a bare Win32 program that shows the
//     same window and paints the same shapes. Each process is ended after the
//     signal, untimed.
#include <windows.h>

#include <string>

#include "bench/bench.h"

namespace {

std::string WindowsPath(std::string p) {
  for (char& c : p) c = c == '/' ? '\\' : c;
  return p[0] == '\\' ? "Z:" + p : p;
}

std::string Here() {
  char path[MAX_PATH];
  GetModuleFileNameA(nullptr, path, sizeof path);
  std::string p = path;
  return p.substr(0, p.find_last_of('\\'));
}

// Starts the program and waits until it idles for input; the process is
// handed back for ending. False when it did not start or never idled.
bool StartToIdle(const std::string& exe, PROCESS_INFORMATION* pi) {
  STARTUPINFOA si{};
  si.cb = sizeof si;
  std::string line = "\"" + exe + "\"";
  if (!CreateProcessA(exe.c_str(), &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, pi)) return false;
  return WaitForInputIdle(pi->hProcess, 10000) == 0;
}

void End(PROCESS_INFORMATION& pi) {
  TerminateProcess(pi.hProcess, 0);
  WaitForSingleObject(pi.hProcess, INFINITE);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
}

// Seconds to idle, the best of five runs; each process is ended untimed.
double TimeToIdle(const std::string& exe, bool* ok) {
  double best = 1e30;
  for (int i = 0; i < 5; ++i) {
    PROCESS_INFORMATION pi{};
    LARGE_INTEGER f, a, b;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&a);
    bool idled = StartToIdle(exe, &pi);
    QueryPerformanceCounter(&b);
    if (pi.hProcess) End(pi);
    if (!idled) *ok = false;
    double s = double(b.QuadPart - a.QuadPart) / double(f.QuadPart);
    if (s < best) best = s;
  }
  return best;
}

}  // namespace

int main() {
  std::string ours = WindowsPath(VX_HELLO_WINDOW), peer = Here() + "\\peer_window.exe";
  bool ok = true;
  // The first run of each warms the prefix's caches (fonts, the display).
  for (const std::string* exe : {&ours, &peer}) {
    PROCESS_INFORMATION settle{};
    if (StartToIdle(*exe, &settle)) End(settle);
  }
  double a = TimeToIdle(ours, &ok);
  double b = TimeToIdle(peer, &ok);
  if (!ok) {
    std::printf("bench: a program did not reach its idle message loop\n");
    return 1;
  }
  bench::Report("startup_first_window", a, "bare Win32 window", b);
  return 0;
}
