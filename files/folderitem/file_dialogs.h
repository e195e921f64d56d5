// The standard open and save dialogs behind RuntimeGetOpenFolderItem and
// RuntimeGetSaveFolderItem, and the seams through which tests answer them
// without showing a dialog: a hook, or the VX_FILEDIALOG setting (README).
#pragma once
#include <cstdint>
#include <string>

namespace vx {

struct FileDialogRequest {
  bool save;
  std::string filter;            // name NUL patterns NUL ... NUL NUL
  std::string initialName;       // the buffer's starting text
  std::string defaultExtension;  // "" for none
  uint32_t flags;                // the dialog's option bits
  void* owner;                   // the owning window, or nil
};

// Answers a dialog: true and the chosen full path, or false for cancel. A
// hook set here is asked instead of the real dialog (nil restores it).
using FileDialogHook = bool (*)(const FileDialogRequest& request, std::string* chosen);
void SetFileDialogHook(FileDialogHook hook);

// Where the owner of the dialogs comes from: the window layer names the window
// that owns dialogs. Until it does (or given nil), the thread's active window.
void SetFileDialogOwner(void* (*owner)());

}  // namespace vx
