// The global routines that name the system's own folders, the volumes and a
// new temporary file, each as a FolderItem.
#include <windows.h>

#include <shlobj.h>

#include "files/folderitem/folder_item.h"
#include "files/folderitem/folder_item_routines.h"
#include "files/folderitem/volume_order.h"
#include "files/paths/path_triple.h"

namespace {
// Shell folder numbers.
constexpr int kStartMenuPrograms = 2, kControlPanel = 3, kStartup = 7, kRecycleBin = 10, kDesktopDirectory = 16,
              kFonts = 20;

// Asks the shell for the folder's item list, then converts that list to a path; a failure at
// either step gives nil.
RuntimeObject* ShellFolder(int number) {
  LPITEMIDLIST list = nullptr;
  if (FAILED(SHGetSpecialFolderLocation(nullptr, number, &list)) || !list) return nullptr;
  char path[MAX_PATH + 1] = {};
  BOOL ok = SHGetPathFromIDListA(list, path);
  // The list belongs to the caller, so it is freed before the result is tested; returning first
  // would leak it for virtual folders.
  CoTaskMemFree(list);
  // Virtual folders (Control Panel, the recycle bin) have no file-system path.
  if (!ok || !path[0]) return nullptr;
  return vx::NewFolderItem(path);
}

// On success ask returns the length without the NUL, but for a short buffer it returns the size
// needed. A value of 1024 or more therefore means path holds no usable text.
RuntimeObject* FromBuffer(UINT (WINAPI *ask)(LPSTR, UINT)) {
  char path[1024];
  UINT n = ask(path, sizeof path);
  if (n == 0 || n >= sizeof path) return nullptr;
  return vx::NewFolderItem(std::string(path, n));
}

// GetTempPathA takes the size first; swapping the arguments gives it the shape FromBuffer expects.
UINT WINAPI TempPath(LPSTR buffer, UINT size) { return GetTempPathA(size, buffer); }
}  // namespace

extern "C" {

RuntimeObject* getAppleMenuFolder() { return ShellFolder(kStartMenuPrograms); }
RuntimeObject* getControlPanelsFolder() { return ShellFolder(kControlPanel); }
RuntimeObject* getDesktopFolder() { return ShellFolder(kDesktopDirectory); }
RuntimeObject* getStartupItemsFolder() { return ShellFolder(kStartup); }
RuntimeObject* getShutdownItemsFolder() { return nullptr; }
RuntimeObject* getFontsFolder() { return ShellFolder(kFonts); }
RuntimeObject* getTrashFolder() { return ShellFolder(kRecycleBin); }
RuntimeObject* getPreferencesFolder() { return FromBuffer(GetWindowsDirectoryA); }
RuntimeObject* getSystemFolder() { return FromBuffer(GetSystemDirectoryA); }
RuntimeObject* getExtensionsFolder() { return FromBuffer(GetSystemDirectoryA); }
RuntimeObject* getTemporaryItemsFolder() { return FromBuffer(TempPath); }

RuntimeObject* getTemporaryFolderItem() {
  char folder[1024];
  DWORD n = GetTempPathA(sizeof folder, folder);
  if (n == 0 || n >= sizeof folder) return nullptr;
  char path[MAX_PATH + 1];
  // Creates the file, empty, under a system-chosen unique name.
  if (!GetTempFileNameA(folder, "vxt", 0, path)) return nullptr;
  return vx::NewFolderItem(path);
}

int32_t getVolumeCount() {
  DWORD mask = GetLogicalDrives();
  int32_t count = 0;
  // Each set bit is one drive, starting with A at bit 0, so binary 1101 (A, C and D) counts 3.
  for (int bit = 0; bit < 32; ++bit) count += (mask >> bit) & 1;
  return count;
}

RuntimeObject* getVolume(int32_t index) {
  int letter = vx::VolumeLetterAt(GetLogicalDrives(), index);
  if (letter < 0) return nullptr;
  // Letter 2 gives "C:", without a backslash: the two-character form that IsFolder accepts without
  // asking the drive.
  char path[3] = {static_cast<char>('A' + letter), ':', 0};
  return vx::NewFolderItem(path);
}

}  // extern "C"
