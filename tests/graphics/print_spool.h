// The private print queue that ./vx test starts, seen by the tests: its
// spool (VX_PRINT_SPOOL) and the PostScript of the jobs that reach it. Tests
// that need it skip with the reason when there is none.
#pragma once
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>

namespace vxtest {

inline std::string Env(const char* name) {
  char buffer[1024];
  DWORD n = GetEnvironmentVariableA(name, buffer, sizeof buffer);
  return n > 0 && n < sizeof buffer ? std::string(buffer, n) : std::string();
}

// The spool of the private queue, as a Windows path; "" when there is none.
inline std::string Spool() {
  std::string unix = Env("VX_PRINT_SPOOL");
  return unix.empty() ? unix : "Z:" + unix;
}

#define NEED_QUEUE()                                                                                   \
  if (vxtest::Spool().empty()) GTEST_SKIP() << "no print queue: " << (vxtest::Env("VX_PRINT_SKIP").empty() \
                                                                          ? "run through ./vx test"        \
                                                                          : vxtest::Env("VX_PRINT_SKIP"))

inline std::set<std::string> SpooledJobs() {
  std::set<std::string> names;
  WIN32_FIND_DATAA found;
  HANDLE h = FindFirstFileA((Spool() + "\\d*").c_str(), &found);
  if (h == INVALID_HANDLE_VALUE) return names;
  do names.insert(found.cFileName);
  while (FindNextFileA(h, &found));
  FindClose(h);
  return names;
}

// The PostScript of the first job spooled after `before`, waiting a bounded
// time for the print server to take it.
inline std::string NextJob(const std::set<std::string>& before) {
  for (int i = 0; i < 150; ++i) {
    for (const std::string& name : SpooledJobs()) {
      if (before.count(name)) continue;
      std::ifstream in(Spool() + "\\" + name, std::ios::binary);
      std::stringstream text;
      text << in.rdbuf();
      if (text.str().find("%%EOF") != std::string::npos) return text.str();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return std::string();
}

}  // namespace vxtest
