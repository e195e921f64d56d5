// The plug-in folder of the application and the writing and loading of its
// DLLs on Windows: only below the user's local application data, and each
// DLL loaded by its full path.
#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>

#include <cstdio>
#include <cstring>

#include "plugins/install/plugin_install.h"

namespace vx {
namespace plugins {

namespace {

bool MakeFolder(const char* path) {
  if (CreateDirectoryA(path, nullptr)) return true;
  DWORD a = GetFileAttributesA(path);
  // An existing folder is used only if it is a plain folder, not a link
  // pointing elsewhere.
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) && !(a & FILE_ATTRIBUTE_REPARSE_POINT);
}

// The executable's name without folder or extension, made a safe folder name.
void ApplicationStem(char* out, size_t size) {
  char exe[MAX_PATH];
  DWORD n = GetModuleFileNameA(nullptr, exe, sizeof exe);
  if (n == 0 || n >= sizeof exe) std::strcpy(exe, "application");
  const char* base = exe;
  for (const char* p = exe; *p; ++p) {
    if (*p == '\\' || *p == '/' || *p == ':') base = p + 1;
  }
  size_t i = 0;
  for (; base[i] && base[i] != '.' && i + 1 < size; ++i) {
    char c = base[i];
    out[i] = (c < 32 || std::strchr("<>\"|?*", c)) ? '_' : c;
  }
  out[i] = 0;
  if (i == 0) std::snprintf(out, size, "application");
}

bool Folder(uint32_t tag, char* path, uint32_t size) {
  char local[MAX_PATH];
  if (FAILED(SHGetFolderPathA(nullptr, CSIDL_LOCAL_APPDATA | CSIDL_FLAG_CREATE, nullptr, 0, local))) return false;
  char stem[128];
  ApplicationStem(stem, sizeof stem);
  char top[MAX_PATH + 16];
  std::snprintf(top, sizeof top, "%s\\vxrt", local);
  char plugins[MAX_PATH + 32];
  std::snprintf(plugins, sizeof plugins, "%s\\plugins", top);
  int n = std::snprintf(path, size, "%s\\%s-%08x", plugins, stem, unsigned(tag));
  if (n <= 0 || uint32_t(n) >= size) return false;
  return MakeFolder(top) && MakeFolder(plugins) && MakeFolder(path);
}

bool HoldsBytes(const char* path, const unsigned char* bytes, uint32_t count) {
  HANDLE f = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f == INVALID_HANDLE_VALUE) return false;
  bool same = GetFileSize(f, nullptr) == count;
  unsigned char buffer[16384];
  for (uint32_t at = 0; same && at < count;) {
    DWORD want = count - at < sizeof buffer ? count - at : sizeof buffer, got = 0;
    same = ReadFile(f, buffer, want, &got, nullptr) && got == want && std::memcmp(buffer, bytes + at, want) == 0;
    at += want;
  }
  CloseHandle(f);
  return same;
}

bool Place(const char* path, const unsigned char* bytes, uint32_t count) {
  if (HoldsBytes(path, bytes, count)) return true;
  HANDLE f = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  bool ok = count == 0 || (WriteFile(f, bytes, count, &written, nullptr) && written == count);
  ok = CloseHandle(f) && ok;
  return ok;
}

void* Load(const char* path) {
  // A plug-in may make common-control windows without loading the library
  // itself: the engine has it loaded before the first plug-in runs.
  InitCommonControls();
  // The altered search path makes the DLL's own folder the first place its
  // dependencies are looked for; the DLL itself is named by its full path.
  HMODULE m = LoadLibraryExA(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (!m) return nullptr;
  char loaded[MAX_PATH];
  DWORD n = GetModuleFileNameA(m, loaded, sizeof loaded);
  // The system may hand back a module of the same name loaded from elsewhere.
  if (n == 0 || n >= sizeof loaded || lstrcmpiA(loaded, path) != 0) {
    FreeLibrary(m);
    return nullptr;
  }
  return m;
}

void* Find(void* module, const char* routine) {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(module), routine));
}

}  // namespace

const InstallSeam& WindowsInstallSeam() {
  static const InstallSeam seam = {Folder, Place, Load, Find};
  return seam;
}

}  // namespace plugins
}  // namespace vx
