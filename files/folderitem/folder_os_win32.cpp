// The product's side of the FolderItem seam: the executable's folder and the
// folder search behind the listing cache.
#include <windows.h>

#include "files/folderitem/folder_os.h"
#include "files/folderitem/listing_cache.h"
#include "files/paths/path_triple.h"

namespace vx {

std::string ApplicationFolderPath() {
  char path[1025];
  DWORD n = GetModuleFileNameA(nullptr, path, 1024);
  if (n == 0 || n >= 1024) return std::string();
  return paths::ParentPath(std::string(path, n));
}

bool ListFolder(const std::string& folder, std::vector<std::string>* names) {
  WIN32_FIND_DATAA found;
  HANDLE h = FindFirstFileA((folder + "\\*.*").c_str(), &found);
  if (h == INVALID_HANDLE_VALUE) return false;
  do {
    const char* n = found.cFileName;
    if ((n[0] == '.' && n[1] == 0) || (n[0] == '.' && n[1] == '.' && n[2] == 0)) continue;
    names->push_back(n);
  } while (FindNextFileA(h, &found));
  FindClose(h);
  return true;
}

FolderLister FileSystemLister() { return ListFolder; }

namespace {
// The folder's last write time, which every entry added, removed or renamed
// moves on. A change less than two seconds old may share its time with one
// still to come (the clock the file system stamps with is coarse): no stamp.
uint64_t FolderStamp(const std::string& folder) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExA(folder.c_str(), GetFileExInfoStandard, &data)) return 0;
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  auto value = [](const FILETIME& t) { return (uint64_t(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
  uint64_t changed = value(data.ftLastWriteTime);
  constexpr uint64_t kSettled = 2ull * 10000000ull;  // 100-nanosecond units
  return value(now) >= changed + kSettled ? changed : 0;
}
}  // namespace

FolderStamper FileSystemStamper() { return FolderStamp; }

}  // namespace vx
