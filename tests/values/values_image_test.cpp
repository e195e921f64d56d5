// An application image made by the toolchain calls the string functions, the
// number routines, Date and the text encodings; its output is checked line by
// line.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/loader/captured_run.h"

namespace {
// Turns slashes into backslashes and puts a rooted path on drive Z:, which Wine maps to the Unix
// root: "/tmp/x" becomes "Z:\tmp\x". A path with a drive letter only has its slashes changed.
std::string WindowsPath(std::string p) {
  for (char& c : p) c = c == '/' ? '\\' : c;
  return p[0] == '\\' ? "Z:" + p : p;
}

// Runs the application with its standard output in a file; returns that output
// (its standard error goes on to the test's).
std::string RunApplication(const std::string& exe, const std::string& dir, DWORD* exitCode) {
  loadertest::CapturedRun run = loadertest::RunCaptured(exe, "", dir, 30000);
  std::fputs(run.err.c_str(), stderr);
  *exitCode = run.exitCode;
  return run.out;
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
