// Starting a packed application for a driver that plays a user against it.
#pragma once
#include <windows.h>

#include <cstdio>
#include <string>

namespace drivertest {

// Starts the application named by argv[1]; false (with the driver's message
// printed) when there is none or it does not start.
inline bool StartApplication(int argc, char** argv, const char* driver, PROCESS_INFORMATION* pi) {
  if (argc < 2) {
    std::printf("driver: usage: %s APP.exe\n", driver);
    return false;
  }
  std::string command = std::string("\"") + argv[1] + "\"";
  STARTUPINFOA si = {};
  si.cb = sizeof si;
  if (!CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, pi)) {
    std::printf("driver: the application did not start\n");
    return false;
  }
  return true;
}

}  // namespace drivertest
