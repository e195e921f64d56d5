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

}  // namespace vx
