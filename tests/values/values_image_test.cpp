// An application image made by the toolchain calls the string functions, the
// number routines, Date and the text encodings; its output is checked line by
// line.
#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {
// Turns slashes into backslashes and puts a rooted path on drive Z:, which Wine maps to the Unix
// root: "/tmp/x" becomes "Z:\tmp\x". A path with a drive letter only has its slashes changed.
std::string WindowsPath(std::string p) {
  for (char& c : p) c = c == '/' ? '\\' : c;
  return p[0] == '\\' ? "Z:" + p : p;
}

// Runs the application with its standard output in a file; returns that output.
std::string RunApplication(const std::string& exe, const std::string& dir, DWORD* exitCode) {
  // The child can write to this file only because the handle is inheritable and CreateProcessA is
  // told to inherit handles; both are needed.
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  std::string outPath = dir + "\\values_app_" + std::to_string(GetCurrentProcessId()) + ".out";
  HANDLE out = CreateFileA(outPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS, 0, nullptr);
  STARTUPINFOA si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  si.hStdOutput = out;
  si.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION pi{};
  // CreateProcessA needs a writable command line, hence a string of our own. The quotes keep a
  // path with spaces together as one argument.
  std::string command = "\"" + exe + "\"";
  *exitCode = 0xFFFFFFFF;
  if (CreateProcessA(exe.c_str(), &command[0], nullptr, nullptr, TRUE, 0, nullptr, dir.c_str(), &si, &pi)) {
    if (WaitForSingleObject(pi.hProcess, 30000) == WAIT_TIMEOUT) TerminateProcess(pi.hProcess, 99);
    GetExitCodeProcess(pi.hProcess, exitCode);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
  } else {
    ADD_FAILURE() << "could not start " << exe;
  }
  // The handle does not share delete access, so DeleteFileA below would fail while it is open.
  CloseHandle(out);
  // Binary mode keeps the "\r\n" pairs that the expected text spells out.
  std::ifstream in(outPath, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  DeleteFileA(outPath.c_str());
  return text;
}
}  // namespace

TEST(ValuesImage, EachFamilyAnswersCompiledCode) {
  const std::string dir = WindowsPath(VX_TEST_DIR);
  DWORD exitCode;
  std::string out = RunApplication(dir + "\\values_app.exe", dir, &exitCode);
  EXPECT_EQ(exitCode, 0u);
  // One comparison covers the whole output, so a missing, extra or reordered line fails too. The
  // date lines fit together: 34300800 seconds are 397 days, and 397 days after 1 January 1904, a
  // leap year, is 1 February 1905.
  EXPECT_EQ(out,
            "mid: bcd\r\n"
            "instr: 7\r\n"
            "replaceall: aaaaaa\r\n"
            "nthfield: c\r\n"
            "countfields: 4\r\n"
            "trim: MIXED CASE\r\n"
            "format: 1,234,567.89\r\n"
            "scientific: 1.234500E+03\r\n"
            "val hex: 255\r\n"
            "val: 12.5\r\n"
            "str: 1.0000000e-06\r\n"
            "hex: FFFFFFFF\r\n"
            "oct: 10\r\n"
            "round: -2\r\n"
            "max: 2.5\r\n"
            "sqrt: 1.4142136\r\n"
            "acos: 3.1415927\r\n"
            "fptoint: -2\r\n"
            "rnd: 1\r\n"
            "year: 1904\r\n"
            "month: 2\r\n"
            "totalseconds: 3.4300800e+07\r\n"
            "shortdate: 2/1/1905\r\n"
            "iso: \x1B$B$\"\x1B(J\r\n"
            "utf8: \xE3\x81\x82\r\n"
            "guess: A01\r\n");
}
