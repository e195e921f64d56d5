// The system libraries an application may never use are not loaded when the
// engine starts: none of them is in the engine's import table, and each of
// their routines is bound (from the system folder's copy) on its first call.
#include <windows.h>
#include <mmsystem.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/late_imports.h"

// The import slot compiled code calls waveOutGetNumDevs through: a routine
// nothing else in this test process calls.
extern "C" void* gWaveOutSlot asm("__imp__waveOutGetNumDevs@0");
extern "C" void* gFolderSlot asm("__imp__SHGetFolderPathA@20");

namespace {

std::string WindowsPath(std::string p) {
  for (char& c : p) c = c == '/' ? '\\' : c;
  return p[0] == '\\' ? "Z:" + p : p;
}

std::string Lower(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The libraries app/late_imports.def lists ("shell32.dll"...).
std::set<std::string> LateLibraries() {
  std::ifstream in(WindowsPath(VX_LATE_IMPORTS_DEF));
  std::set<std::string> names;
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("VX_LATE_IMPORT(", 0) != 0) continue;
    size_t open = line.find('('), comma = line.find(',');
    names.insert(Lower(line.substr(open + 1, comma - open - 1)) + ".dll");
  }
  return names;
}

uint32_t U32(const std::vector<unsigned char>& b, size_t at) {
  return at + 4 <= b.size() ? uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
                                  uint32_t(b[at + 3]) << 24
                            : 0;
}

// The import table of a PE file, read from its bytes: library (lower case) to
// the names of the routines imported from it.
std::map<std::string, std::vector<std::string>> ImportTable(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::map<std::string, std::vector<std::string>> table;
  uint32_t pe = U32(b, 0x3C);
  if (b.size() < 0x40 || U32(b, pe) != 0x4550) return table;
  uint32_t sections = uint32_t(b[pe + 6]) | uint32_t(b[pe + 7]) << 8;
  uint32_t optionalSize = uint32_t(b[pe + 20]) | uint32_t(b[pe + 21]) << 8;
  uint32_t optional = pe + 24, sectionTable = optional + optionalSize;
  auto offset = [&](uint32_t rva) -> size_t {
    for (uint32_t i = 0; i < sections; ++i) {
      size_t s = sectionTable + 40 * i;
      uint32_t va = U32(b, s + 12), size = U32(b, s + 16), raw = U32(b, s + 20);
      if (rva >= va && rva < va + size) return raw + (rva - va);
    }
    return b.size();
  };
  auto text = [&](uint32_t rva) {
    size_t at = offset(rva);
    std::string s;
    while (at < b.size() && b[at]) s += char(b[at++]);
    return s;
  };
  uint32_t imports = U32(b, optional + 96 + 8);  // data directory 1
  for (size_t d = offset(imports); d + 20 <= b.size() && U32(b, d + 12) != 0; d += 20) {
    std::vector<std::string>& routines = table[Lower(text(U32(b, d + 12)))];
    uint32_t thunks = U32(b, d) ? U32(b, d) : U32(b, d + 16);
    for (size_t t = offset(thunks); t + 4 <= b.size() && U32(b, t) != 0; t += 4) {
      uint32_t v = U32(b, t);
      routines.push_back(v & 0x80000000u ? "#" + std::to_string(v & 0xFFFF) : text(v + 2));
    }
  }
  return table;
}

TEST(LateImports, TheEngineImportsNoneOfTheLateLibraries) {
  std::set<std::string> late = LateLibraries();
  ASSERT_FALSE(late.empty());
  auto table = ImportTable(WindowsPath(VX_ENGINE_EXE));
  ASSERT_TRUE(table.count("kernel32.dll")) << "the engine's import table could not be read";
  for (const auto& library : table) {
    if (!late.count(library.first)) continue;
    std::string routines;
    for (const std::string& r : library.second) routines += " " + r;
    ADD_FAILURE() << "the engine loads " << library.first << " at start-up for" << routines
                  << ": list the routine in app/late_imports.def";
  }
}

TEST(LateImports, ARoutineIsBoundFromTheSystemFolderOnItsFirstCall) {
  // Not loaded by starting this process, which links the runtime too.
  EXPECT_EQ(GetModuleHandleA("winmm.dll"), nullptr);
  void* stub = gWaveOutSlot;
  UINT devices = waveOutGetNumDevs();
  HMODULE winmm = GetModuleHandleA("winmm.dll");
  ASSERT_NE(winmm, nullptr);
  void* routine = reinterpret_cast<void*>(GetProcAddress(winmm, "waveOutGetNumDevs"));
  EXPECT_NE(stub, routine);
  EXPECT_EQ(gWaveOutSlot, routine) << "the slot goes straight to the routine from now on";
  EXPECT_EQ(devices, reinterpret_cast<UINT(WINAPI*)()>(routine)());

  char loaded[MAX_PATH], system[MAX_PATH];
  GetModuleFileNameA(winmm, loaded, sizeof loaded);
  UINT n = GetSystemDirectoryA(system, sizeof system);
  EXPECT_EQ(Lower(std::string(loaded, n)), Lower(system));
}

TEST(LateImports, ArgumentsPassThroughTheFirstCall) {
  char through[MAX_PATH] = "", direct[MAX_PATH] = "";
  void* stub = gFolderSlot;
  // Five arguments the routine pops itself: a stub that moved the stack would
  // leave this frame broken.
  volatile int kept = 12345;
  HRESULT a = SHGetFolderPathA(nullptr, 0x1C /* CSIDL_LOCAL_APPDATA */, nullptr, 0, through);
  EXPECT_EQ(kept, 12345);
  ASSERT_NE(gFolderSlot, stub);
  auto routine = reinterpret_cast<HRESULT(WINAPI*)(HWND, int, HANDLE, DWORD, char*)>(gFolderSlot);
  HRESULT b = routine(nullptr, 0x1C, nullptr, 0, direct);
  EXPECT_EQ(a, b);
  EXPECT_STREQ(through, direct);
  EXPECT_NE(through[0], 0);
}

TEST(LateImports, ALibraryThatCannotBeLoadedIsReportedAndEndsTheProcess) {
  void* slot = nullptr;
  VxLateImport missing = {"vx_no_such_library.dll", "Nothing", &slot};
  EXPECT_EXIT(VxBindLateImport(&missing), testing::ExitedWithCode(0),
              "vx-messagebox: style=64 caption=Message text=The application cannot go on: the routine Nothing of "
              "the system library vx_no_such_library.dll could not be loaded.");
  VxLateImport absent = {"winmm.dll", "vxNoSuchRoutine", &slot};
  EXPECT_EXIT(VxBindLateImport(&absent), testing::ExitedWithCode(0),
              "the routine vxNoSuchRoutine of the system library winmm.dll could not be loaded");
}

}  // namespace
