// Running a program in a folder with its standard output and error captured,
// as the packed-application tests watch what an application prints.
#pragma once
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <string>

namespace loadertest {

struct CapturedRun {
  DWORD exitCode = 0xFFFFFFFF;
  std::string out, err;
};

inline std::string ReadWhole(const std::string& path) {
  std::string text;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
    std::fclose(f);
  }
  return text;
}

// Runs exe (with the arguments, if any) in dir; a run past the time allowed is
// ended with exit code 99.
inline CapturedRun RunCaptured(const std::string& exe, const std::string& arguments, const std::string& dir,
                               DWORD allowedMs) {
  CapturedRun r;
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  static int runs = 0;
  std::string stem = dir + "\\run" + std::to_string(GetCurrentProcessId()) + "_" + std::to_string(++runs);
  std::string outPath = stem + ".out", errPath = stem + ".err";
  HANDLE out = CreateFileA(outPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS, 0, nullptr);
  HANDLE err = CreateFileA(errPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS, 0, nullptr);
  STARTUPINFOA si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  si.hStdOutput = out;
  si.hStdError = err;
  PROCESS_INFORMATION pi{};
  std::string command = "\"" + exe + "\"" + (arguments.empty() ? "" : " " + arguments);
  if (CreateProcessA(exe.c_str(), &command[0], nullptr, nullptr, TRUE, 0, nullptr, dir.c_str(), &si, &pi)) {
    if (WaitForSingleObject(pi.hProcess, allowedMs) == WAIT_TIMEOUT) TerminateProcess(pi.hProcess, 99);
    GetExitCodeProcess(pi.hProcess, &r.exitCode);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
  } else {
    ADD_FAILURE() << "could not start " << exe;
  }
  CloseHandle(out);
  CloseHandle(err);
  r.out = ReadWhole(outPath);
  r.err = ReadWhole(errPath);
  DeleteFileA(outPath.c_str());
  DeleteFileA(errPath.c_str());
  return r;
}

}  // namespace loadertest
