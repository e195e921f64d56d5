// The operating-system side of FolderItem that portable code needs: the
// application folder and the folder lister of the listing cache. The rest of
// the FolderItem routines talk to Win32 directly (folder_item_files_win32.cpp).
#pragma once
#include <string>
#include <vector>

namespace vx {
std::string ApplicationFolderPath();
bool ListFolder(const std::string& folder, std::vector<std::string>* names);
}  // namespace vx
