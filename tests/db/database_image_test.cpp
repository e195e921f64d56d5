// An application image made by the toolchain keeps a database as users' code
// does; afterwards vxdb reads the same rows from its file, and the
// application's temporary files are gone.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/files/temp_folder.h"
#include "tests/loader/captured_run.h"

namespace {

std::string WindowsPath(std::string p) {
  for (char& c : p) c = c == '/' ? '\\' : c;
  return p[0] == '\\' ? "Z:" + p : p;
}

// Runs command line in dir with TMP and TEMP there too; its standard output
// (its standard error goes on to the test's).
std::string RunProgram(const std::string& exe, const std::string& arguments, const std::string& dir, DWORD* exitCode) {
  std::string tmp = dir + "\\tmp";
  CreateDirectoryA(tmp.c_str(), nullptr);
  SetEnvironmentVariableA("TMP", tmp.c_str());
  SetEnvironmentVariableA("TEMP", tmp.c_str());
  loadertest::CapturedRun run = loadertest::RunCaptured(exe, arguments, dir, 60000);
  std::fputs(run.err.c_str(), stderr);
  *exitCode = run.exitCode;
  return run.out;
}

int FilesIn(const std::string& folder) {
  WIN32_FIND_DATAA found;
  HANDLE h = FindFirstFileA((folder + "\\*").c_str(), &found);
  int n = 0;
  if (h == INVALID_HANDLE_VALUE) return 0;
  do {
    std::string name = found.cFileName;
    if (name != "." && name != "..") ++n;
  } while (FindNextFileA(h, &found));
  FindClose(h);
  return n;
}

TEST(DatabaseImage, AnApplicationsRowsAreTheFilesRows) {
  filestest::TempFolder folder;
  DWORD exitCode;
  std::string out = RunProgram(WindowsPath(VX_TEST_DIR) + "\\database_app.exe", "", folder.path(), &exitCode);
  EXPECT_EQ(exitCode, 0u);
  EXPECT_EQ(out,
            "error after inserts: 0\r\n"
            "columns: city id name score\r\n"
            "first score: 1.5\r\n"
            "row: Oslo|1|Ann|1.5\r\n"
            "row: Z\xFCrich|2|O'Hara|2.25\r\n"
            "row: Rome|3|Bob|0\r\n"
            "sorted update: 2010 The rows of a sorted result cannot be updated: the change was not written\r\n"
            "scrollable rows: 2\r\n"
            "scrollable row 2: 3|Bobby\r\n"
            "scrollable row 1: 2|O'Hara\r\n"
            "bad statement: 201 Invalid column/table identifier\r\n"
            "done\r\n");
  // The ScrollableCursor's two files went with it.
  EXPECT_EQ(FilesIn(folder / "tmp"), 0);
  // The row added without Commit is kept: ending the application closed
  // the database.
  out = RunProgram(WindowsPath(VXDB_TOOL), "book.vxdb --csv -c \"select id, name, city, score from people\"", folder.path(), &exitCode);
  EXPECT_EQ(exitCode, 0u);
  EXPECT_EQ(out,
            "id,name,city,score\r\n"
            "2,O'Hara,Z\xFCrich,2.25\r\n"
            "3,Bobby,Rome,0\r\n"
            "4,Late,Lima,9\r\n");
  out = RunProgram(WindowsPath(VXDB_TOOL), "check book.vxdb", folder.path(), &exitCode);
  EXPECT_EQ(exitCode, 0u) << out;
}

}  // namespace
