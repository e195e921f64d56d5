// The common open and save dialogs, with the filter built from the
// application's file types.
#include <windows.h>

#include <commdlg.h>

#include <cstring>

#include "base/platform/platform.h"
#include "base/strings/string.h"
#include "files/folderitem/file_dialogs.h"
#include "files/folderitem/folder_item.h"
#include "files/folderitem/folder_item_routines.h"
#include "files/paths/file_types.h"

namespace vx {

namespace {
FileDialogHook gHook = nullptr;
// Null means no owner source has been named, so Ask falls back to the thread's active window.
void* (*gOwner)() = nullptr;

// Counts the closing NUL, so a path or starting name holds at most 255 bytes.
constexpr DWORD kBufferSize = 256;

// VX_FILEDIALOG=cancel or VX_FILEDIALOG=choose:<full path> answers every
// dialog without showing it, for runs of whole applications in tests; the
// dialog is written to standard error as one line.
bool Scripted(const FileDialogRequest& r, std::string* chosen, bool* answer) {
  char setting[1100];
  if (!PlatformGetEnv("VX_FILEDIALOG", setting, sizeof setting)) return false;
  static const char kChoose[] = "choose:";
  bool choose = std::strncmp(setting, kChoose, sizeof kChoose - 1) == 0;
  // Any value other than "cancel" or the "choose:" prefix counts as no script, and the real dialog
  // is shown.
  if (!choose && std::strcmp(setting, "cancel") != 0) return false;
  std::string line = std::string("vx-filedialog: ") + (r.save ? "save" : "open") + " filter=";
  // The filter holds NUL separators that would cut the line short at c_str(), so each is written
  // as a bar: name NUL *.txt NUL NUL logs as name|*.txt||.
  for (char c : r.filter) line += c ? c : '|';
  line += " name=" + r.initialName;
  PlatformLogLine(line.c_str());
  *answer = choose;
  // Skips the seven characters of the prefix: "choose:C:\a.txt" gives "C:\a.txt". A bare "choose:"
  // gives an empty path, which Ask turns into nil like a cancel.
  if (choose) *chosen = setting + sizeof kChoose - 1;
  return true;
}

// The hook is asked first, then the environment setting, and only then the real dialog; chosen is
// written only on a true answer from the last two.
bool RunDialog(const FileDialogRequest& r, std::string* chosen) {
  if (gHook) return gHook(r, chosen);
  bool answer = false;
  if (Scripted(r, chosen, &answer)) return answer;
  char buffer[kBufferSize] = {};
  // Copies at most 255 bytes into a zeroed buffer, so the last byte stays NUL.
  std::strncpy(buffer, r.initialName.c_str(), kBufferSize - 1);
  OPENFILENAMEA ofn;
  ZeroMemory(&ofn, sizeof ofn);
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = static_cast<HWND>(r.owner);
  // The structure borrows its strings from r, which must outlive the dialog call.
  ofn.lpstrFilter = r.filter.c_str();
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = buffer;
  ofn.nMaxFile = kBufferSize;
  ofn.Flags = r.flags;
  ofn.lpstrDefExt = r.defaultExtension.empty() ? nullptr : r.defaultExtension.c_str();
  BOOL ok = r.save ? GetSaveFileNameA(&ofn) : GetOpenFileNameA(&ofn);
  // A false result covers a cancel and a failure of the dialog alike, such as a path too long for
  // the buffer.
  if (!ok) return false;
  *chosen = buffer;
  return true;
}

// For an open dialog defaultName is nil and never read.
RuntimeObject* Ask(bool save, RuntimeString* filter, RuntimeString* defaultName) {
  FileDialogRequest r;
  r.save = save;
  BuildDialogFilter(std::string(str::text(filter), static_cast<size_t>(str::length(filter))), &r.filter,
                    &r.defaultExtension);
  if (save) {
    r.initialName.assign(str::text(defaultName), static_cast<size_t>(str::length(defaultName)));
    if (r.initialName.size() > kBufferSize - 1) r.initialName.resize(kBufferSize - 1);
    // The text ends at a NUL byte, as the dialog reads it.
    r.initialName = r.initialName.c_str();
    r.flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST;
  } else {
    // BuildDialogFilter fills in an extension for either kind of dialog; clearing it keeps an open
    // dialog from adding it to a typed name.
    r.defaultExtension.clear();
    r.flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
  }
  r.owner = gOwner ? gOwner() : GetActiveWindow();
  std::string chosen;
  if (!RunDialog(r, &chosen) || chosen.empty()) return nullptr;
  return NewFolderItem(chosen);
}
}  // namespace

void SetFileDialogHook(FileDialogHook hook) { gHook = hook; }
void SetFileDialogOwner(void* (*owner)()) { gOwner = owner; }

}  // namespace vx

extern "C" {
RuntimeObject* RuntimeGetOpenFolderItem(RuntimeString* filter) { return vx::Ask(false, filter, nullptr); }
RuntimeObject* RuntimeGetSaveFolderItem(RuntimeString* filter, RuntimeString* defaultName) {
  return vx::Ask(true, filter, defaultName);
}
}
