// Applications carrying plug-in DLLs, run under Wine: the plug-ins register
// methods and classes that the application reaches through its deferred
// imports; the DLLs are written only into the application's own folder and
// loaded from there; hostile records are refused with a clean message.
#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/files/temp_folder.h"
#include "tests/loader/captured_run.h"

namespace {

std::string WindowsPath(std::string p) {
  for (char& c : p) c = c == '/' ? '\\' : c;
  return p[0] == '\\' ? "Z:" + p : p;
}

std::string Exe(const char* name) { return WindowsPath(VX_TEST_DIR) + "\\" + name; }

struct Outcome {
  std::string out;  // standard output and standard error, in that order
  DWORD exitCode = 0xFFFFFFFF;
};

// Runs exe with the arguments in dir (copied there first, so that dir is the
// first folder of the DLL search path).
Outcome RunIn(const std::string& exe, const std::string& arguments, const std::string& dir) {
  std::string leaf = exe.substr(exe.find_last_of('\\') + 1);
  std::string copy = dir + "\\" + leaf;
  CopyFileA(exe.c_str(), copy.c_str(), FALSE);
  loadertest::CapturedRun run = loadertest::RunCaptured(copy, arguments, dir, 60000);
  DeleteFileA(copy.c_str());
  Outcome r;
  r.out = run.out + run.err;
  r.exitCode = run.exitCode;
  return r;
}

// Every file of a folder (and its sub-folders when deep), with its size and
// write time.
void Snapshot(const std::string& folder, std::map<std::string, std::string>* files, bool deep = true) {
  WIN32_FIND_DATAA f;
  HANDLE h = FindFirstFileA((folder + "\\*").c_str(), &f);
  if (h == INVALID_HANDLE_VALUE) return;
  do {
    std::string name = f.cFileName;
    if (name == "." || name == "..") continue;
    std::string path = folder + "\\" + name;
    if (f.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      if (deep) Snapshot(path, files);
    } else {
      (*files)[path] = std::to_string(f.nFileSizeLow) + ":" + std::to_string(f.ftLastWriteTime.dwLowDateTime) + ":" +
                       std::to_string(f.ftLastWriteTime.dwHighDateTime);
    }
  } while (FindNextFileA(h, &f));
  FindClose(h);
}

// The files of the Windows folder itself and the whole system folder.
std::map<std::string, std::string> SystemFolders() {
  char windows[MAX_PATH], system[MAX_PATH];
  GetWindowsDirectoryA(windows, sizeof windows);
  GetSystemDirectoryA(system, sizeof system);
  std::map<std::string, std::string> files;
  Snapshot(windows, &files, false);
  Snapshot(system, &files);
  return files;
}

std::string PluginsRoot() {
  char local[MAX_PATH];
  SHGetFolderPathA(nullptr, CSIDL_LOCAL_APPDATA, nullptr, 0, local);
  return std::string(local) + "\\vxrt\\plugins";
}

// The application's plug-in folders: <root>\<stem>-<tag>.
std::vector<std::string> FoldersOf(const std::string& stem) {
  std::vector<std::string> found;
  WIN32_FIND_DATAA f;
  HANDLE h = FindFirstFileA((PluginsRoot() + "\\" + stem + "-*").c_str(), &f);
  if (h == INVALID_HANDLE_VALUE) return found;
  do found.push_back(PluginsRoot() + "\\" + f.cFileName);
  while (FindNextFileA(h, &f));
  FindClose(h);
  return found;
}

const char kExpected[] =
    "in runtime: 1\r\n"
    "Twice(21): 42\r\n"
    "ignored class made: 0\r\n"
    "Describe(3) * 2: 7\r\n"
    "widget value: 42\r\n"
    "widget value after set: 7\r\n"
    "label is hello: 1\r\n"
    "gadget data offset: 32\r\n"
    "gadget value: 42\r\n";

TEST(PluginImage, PluginsRegisterWhatTheApplicationCalls) {
  filestest::TempFolder dir;
  Outcome r = RunIn(Exe("plugins_app.exe"), "", dir.path());
  // The version-2 plug-in's method was never registered: its import reports
  // the missing member and ends the application.
  EXPECT_EQ(r.out.substr(0, sizeof kExpected - 1), kExpected);
  EXPECT_NE(r.out.find("vx-messagebox:"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Nope", sizeof kExpected - 1), std::string::npos) << r.out;
  EXPECT_EQ(r.exitCode, 0u);
}

TEST(PluginImage, DllsGoOnlyIntoTheApplicationsOwnFolderAndComeFromThere) {
  filestest::TempFolder dir;
  // A DLL of a plug-in's name planted where the search path looks first.
  ASSERT_TRUE(CopyFileA(Exe("vxt_planted.dll").c_str(), (dir / "vxt_widget.dll").c_str(), FALSE));
  std::map<std::string, std::string> before = SystemFolders();
  Outcome first = RunIn(Exe("plugins_app.exe"), "", dir.path());
  EXPECT_EQ(first.out.substr(0, sizeof kExpected - 1), kExpected);
  EXPECT_EQ(SystemFolders(), before) << "a system folder changed";
  EXPECT_EQ(GetFileAttributesA((dir / "planted-dll-was-loaded").c_str()), INVALID_FILE_ATTRIBUTES);

  // The application's folder for these plug-ins holds the DLL's very bytes
  // (folders of earlier builds of the plug-ins may lie beside it).
  std::string original = filestest::ReadFile(Exe("vxt_widget.dll"));
  ASSERT_GT(original.size(), 0u);
  std::vector<std::string> holding;
  for (const std::string& f : FoldersOf("plugins_app")) {
    if (filestest::ReadFile(f + "\\vxt_widget.dll") == original) holding.push_back(f);
  }
  ASSERT_EQ(holding.size(), 1u);
  std::string widget = holding[0] + "\\vxt_widget.dll";
  // A file in the folder whose bytes are not the record's is replaced, never
  // loaded: here it is the planted DLL.
  ASSERT_TRUE(CopyFileA(Exe("vxt_planted.dll").c_str(), widget.c_str(), FALSE));
  Outcome second = RunIn(Exe("plugins_app.exe"), "", dir.path());
  EXPECT_EQ(second.out.substr(0, sizeof kExpected - 1), kExpected);
  EXPECT_EQ(GetFileAttributesA((dir / "planted-dll-was-loaded").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(filestest::ReadFile(widget), original);
  EXPECT_EQ(SystemFolders(), before) << "a system folder changed";
}

TEST(PluginImage, AnImageWithoutPluginsTouchesNoPluginFile) {
  filestest::TempFolder dir;
  std::vector<std::string> folders = FoldersOf("plain_app");
  Outcome r = RunIn(Exe("plain_app.exe"), "", dir.path());
  EXPECT_EQ(r.out.substr(0, 15), "in runtime: 1\r\n");
  EXPECT_NE(r.out.find("Twice"), std::string::npos) << r.out;  // no plug-in: the member is missing
  EXPECT_EQ(FoldersOf("plain_app"), folders);
}

TEST(PluginImage, DamagedRecordsEndWithAMessage) {
  static const struct {
    const char* mode;
    const char* words;
  } kCases[] = {
      {"length", "length reaches past the data section"},
      {"loop", "link back on themselves"},
  };
  for (const auto& c : kCases) {
    filestest::TempFolder dir;
    std::vector<std::string> folders = FoldersOf("hostile_app");
    Outcome r = RunIn(Exe("hostile_app.exe"), c.mode, dir.path());
    EXPECT_NE(r.out.find("vx-messagebox:"), std::string::npos) << c.mode << ": " << r.out;
    EXPECT_NE(r.out.find(c.words), std::string::npos) << c.mode << ": " << r.out;
    EXPECT_EQ(r.out.find("started\r\n"), std::string::npos) << c.mode;
    EXPECT_EQ(r.exitCode, 0u) << c.mode;
    EXPECT_EQ(FoldersOf("hostile_app"), folders) << c.mode;
  }
}

TEST(PluginImage, NamesWithFoldersDrivesOrDevicesAreNeverWritten) {
  filestest::TempFolder dir;
  CreateDirectoryA((dir / "sub").c_str(), nullptr);
  std::map<std::string, std::string> before = SystemFolders();
  std::vector<std::string> folders = FoldersOf("hostile_app");
  Outcome r = RunIn(Exe("hostile_app.exe"), "names", dir.path());
  EXPECT_NE(r.out.find("started\r\n"), std::string::npos) << r.out;
  EXPECT_EQ(SystemFolders(), before);
  EXPECT_EQ(FoldersOf("hostile_app"), folders);  // no record had a name that may be written
  for (const std::string& folder : FoldersOf("hostile_app")) {
    std::map<std::string, std::string> written;
    Snapshot(folder, &written);
    EXPECT_TRUE(written.empty());
    std::map<std::string, std::string> above;
    Snapshot(PluginsRoot(), &above);
    for (const auto& f : above) EXPECT_EQ(f.first.find("evil"), std::string::npos) << f.first;
  }
  EXPECT_EQ(GetFileAttributesA((dir / "sub\\evil2.dll").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetFileAttributesA((dir / "evil3.dll").c_str()), INVALID_FILE_ATTRIBUTES);
}

}  // namespace
