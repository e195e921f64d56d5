// The other program of the clipboard and drop tests (clipboard_peer.exe),
// run with arguments: what it prints, or the peer kept holding the clipboard.
#pragma once
#include <windows.h>

#include <string>

namespace peertest {

// Starts the peer with its standard output (and error) on *out and, when in
// is given, its standard input on *in.
inline bool StartPeer(const std::string& arguments, HANDLE* out, HANDLE* in, PROCESS_INFORMATION* pi) {
  SECURITY_ATTRIBUTES sa = {sizeof sa, nullptr, TRUE};
  HANDLE outWrite = nullptr, inRead = nullptr;
  if (!CreatePipe(out, &outWrite, &sa, 0)) return false;
  SetHandleInformation(*out, HANDLE_FLAG_INHERIT, 0);
  if (in) {
    CreatePipe(&inRead, in, &sa, 0);
    SetHandleInformation(*in, HANDLE_FLAG_INHERIT, 0);
  }
  STARTUPINFOA si = {};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdOutput = outWrite;
  si.hStdError = outWrite;
  si.hStdInput = in ? inRead : GetStdHandle(STD_INPUT_HANDLE);
  std::string command = std::string("\"") + VX_CLIPBOARD_PEER + "\" " + arguments;
  BOOL started = CreateProcessA(nullptr, &command[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, pi);
  CloseHandle(outWrite);
  if (inRead) CloseHandle(inRead);
  return started != 0;
}

inline std::string Trimmed(std::string s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
  return s;
}

// Runs the peer to its end and answers what it printed. `pump` takes this
// thread's messages meanwhile (the peer's drag calls into its drop targets).
template <typename Pump>
std::string Peer(const std::string& arguments, Pump pump) {
  HANDLE out = nullptr;
  PROCESS_INFORMATION pi = {};
  if (!StartPeer(arguments, &out, nullptr, &pi)) return "did not start";
  std::string text;
  char buffer[4096];
  DWORD n = 0;
  // What it prints is taken as it comes, so a long answer never fills the pipe.
  auto drain = [&] {
    DWORD available = 0;
    while (PeekNamedPipe(out, nullptr, 0, nullptr, &available, nullptr) && available &&
           ReadFile(out, buffer, sizeof buffer, &n, nullptr) && n) {
      text.append(buffer, n);
    }
  };
  for (DWORD waited = 0; waited < 20000; waited += 10) {
    drain();
    if (MsgWaitForMultipleObjects(1, &pi.hProcess, FALSE, 10, QS_ALLINPUT) == WAIT_OBJECT_0) break;
    pump();
  }
  while (ReadFile(out, buffer, sizeof buffer, &n, nullptr) && n) text.append(buffer, n);
  CloseHandle(out);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return Trimmed(text);
}
inline std::string Peer(const std::string& arguments) {
  return Peer(arguments, [] {});
}

// The peer holding the clipboard open until stopped.
class Holder {
 public:
  std::string Start() {
    if (!StartPeer("hold", &out_, &in_, &pi_)) return "did not start";
    std::string line;
    char c;
    DWORD n;
    while (ReadFile(out_, &c, 1, &n, nullptr) && n && c != '\n') line += c;
    return Trimmed(line);
  }
  void Stop() {
    DWORD n;
    WriteFile(in_, "\n", 1, &n, nullptr);
    WaitForSingleObject(pi_.hProcess, 20000);
  }
  ~Holder() {
    if (in_) CloseHandle(in_);
    if (out_) CloseHandle(out_);
    if (pi_.hThread) CloseHandle(pi_.hThread);
    if (pi_.hProcess) CloseHandle(pi_.hProcess);
  }

 private:
  HANDLE in_ = nullptr, out_ = nullptr;
  PROCESS_INFORMATION pi_ = {};
};

}  // namespace peertest
