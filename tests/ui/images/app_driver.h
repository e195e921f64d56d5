// What the drivers of packed images share: starting the application in a
// fresh folder of its own, and printing the trace.log its handlers wrote
// there as "trace: <line>" lines once it has ended.
#pragma once
#include <windows.h>

#include <cstdio>
#include <string>

namespace driver {

struct RunningApp {
  PROCESS_INFORMATION process = {};
  std::string folder;
};

inline int Fail(const char* what) {
  std::printf("driver: %s\n", what);
  return 1;
}

// False when the application could not be started.
inline bool StartInFreshFolder(const char* exe, const char* prefix, RunningApp* app) {
  char folder[MAX_PATH], temp[MAX_PATH];
  GetTempPathA(sizeof temp, temp);
  std::snprintf(folder, sizeof folder, "%s%s%lu", temp, prefix, GetCurrentProcessId());
  CreateDirectoryA(folder, nullptr);
  app->folder = folder;
  std::string command = std::string("\"") + exe + "\"";
  STARTUPINFOA si = {};
  si.cb = sizeof si;
  return CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, folder, &si, &app->process) != 0;
}

// Waits for the application to end, then prints its trace and removes the
// folder; returns Fail's result when either goes wrong, else 0.
inline int EndAndPrintTrace(RunningApp* app, const char* ending) {
  if (WaitForSingleObject(app->process.hProcess, 20000) != WAIT_OBJECT_0) {
    TerminateProcess(app->process.hProcess, 1);
    return Fail(ending);
  }
  std::string log = app->folder + "\\trace.log";
  FILE* f = std::fopen(log.c_str(), "rb");
  if (!f) return Fail("no trace.log");
  std::string line;
  for (int c; (c = std::fgetc(f)) != EOF;) {
    if (c == '\r') {
      std::printf("trace: %s\n", line.c_str());
      line.clear();
    } else {
      line.push_back(static_cast<char>(c));
    }
  }
  std::fclose(f);
  DeleteFileA(log.c_str());
  RemoveDirectoryA(app->folder.c_str());
  return 0;
}

}  // namespace driver
