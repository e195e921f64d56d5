// The FolderItem routines that work on the path alone (and on the listing
// cache): AbsolutePath, Name, Parent, Child, Item, Count, Type, the fixed
// members that stand for Macintosh-only features, and the plug-in helpers.
#include <cstring>

#include "base/strings/string.h"
#include "files/folderitem/folder_item.h"
#include "files/folderitem/folder_item_routines.h"
#include "files/folderitem/listing_cache.h"
#include "files/paths/file_types.h"
#include "files/paths/path_triple.h"

using vx::FolderItemPath;
using vx::NewFolderItem;

namespace {
RuntimeString* MakeString(const std::string& s) {
  return vx::str::make(s.data(), static_cast<int32_t>(s.size()));
}
std::string Text(RuntimeString* s) {
  return std::string(vx::str::text(s), static_cast<size_t>(vx::str::length(s)));
}
}  // namespace

extern "C" {

RuntimeString* fileAbsolutePathGetter(RuntimeObject* self, int32_t) {
  if (!self) return nullptr;
  return MakeString(vx::paths::StripTrailingBackslash(FolderItemPath(self)));
}

RuntimeString* fileNameGetter(RuntimeObject* self, int32_t) {
  if (!self) return nullptr;
  return MakeString(vx::paths::Split(FolderItemPath(self)).name);
}

RuntimeObject* folderParentGetter(RuntimeObject* self, int32_t) {
  if (!self) return nullptr;
  std::string path = FolderItemPath(self);
  std::string parent = vx::paths::ParentPath(path);
  std::string own = vx::paths::StripTrailingBackslash(path);
  if (vx::str::compareFolded(parent.data(), static_cast<int32_t>(parent.size()), own.data(),
                             static_cast<int32_t>(own.size())) == 0) {
    return nullptr;
  }
  return NewFolderItem(parent);
}

RuntimeObject* FolderChild(RuntimeObject* self, RuntimeString* name) {
  if (!self) return nullptr;
  std::string path = FolderItemPath(self);
  if (path.empty() || path.back() != '\\') path += '\\';
  return NewFolderItem(path + Text(name));
}

RuntimeObject* FolderTrueChild(RuntimeObject* self, RuntimeString* name) { return FolderChild(self, name); }

int32_t fileCountGetter(RuntimeObject* self, int32_t) {
  if (!self) return 0;
  return vx::ListingCount(FolderItemPath(self));
}

RuntimeObject* FolderItemItem(RuntimeObject* self, int32_t index) {
  if (!self) return nullptr;
  RuntimeString* path = vx::FolderItemPathString(self);
  const std::string* name = vx::ListingItem(vx::str::text(path), vx::str::length(path), index);
  if (!name) return nullptr;
  // Always a backslash, even after one already there: the file system takes
  // the doubled separator.
  return vx::NewFolderItemJoined(path, "\\", *name);
}

RuntimeObject* FolderItemTrueItem(RuntimeObject* self, int32_t index) { return FolderItemItem(self, index); }

RuntimeString* fileTypeGetter(RuntimeObject* self, int32_t) {
  if (!self) return nullptr;
  return MakeString(vx::FileTypeNameFor(FolderItemPath(self)));
}

// Windows files have no resource forks, aliases, type or creator codes.
int32_t fileRFSizeGetter(RuntimeObject*, int32_t) { return 0; }
uint32_t fileAliasGetter(RuntimeObject*, int32_t) { return false; }
RuntimeString* fileMacTypeGetter(RuntimeObject*, int32_t) { return nullptr; }
void fileMacTypeSetter(RuntimeObject*, int32_t, RuntimeString*) {}
RuntimeString* fileMacCreatorGetter(RuntimeObject*, int32_t) { return nullptr; }
void fileMacCreatorSetter(RuntimeObject*, int32_t, RuntimeString*) {}
// DesktopFolder, TrashFolder, SharedTrashFolder and TemporaryFolder as
// properties: the global routines serve these folders.
RuntimeObject* folderFindFolder(RuntimeObject*, int32_t) { return nullptr; }

RuntimeObject* FolderItemFromPath(const char* path) {
  return NewFolderItem(path ? std::string(path) : std::string());
}

RuntimeString* VOXApathFromFolderItem(RuntimeObject* item) { return fileAbsolutePathGetter(item, 0); }

}  // extern "C"
