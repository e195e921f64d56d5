// Creating FolderItem objects and reading their paths; the destructor that
// releases the path.
#include "files/folderitem/folder_item.h"

#include <cstring>

#include "files/folderitem/folder_os.h"

#include "base/strings/string.h"
#include "runtime/objects/class_records.h"
#include "runtime/objects/objects.h"
#include "runtime/startup/startup.h"

namespace vx {

namespace {
ClassRecord* FolderItemClass() {
  // Only a successful lookup is remembered; while the class is not found, each call registers and
  // searches again.
  static ClassRecord* cls = nullptr;
  if (!cls) {
    RegisterBuiltInClasses();
    cls = FindClassC("FolderItem");
  }
  return cls;
}

FolderItemObject* Fields(RuntimeObject* o) { return reinterpret_cast<FolderItemObject*>(o); }

void DestroyFolderItem(RuntimeObject* object, ClassRecord*) {
  FolderItemObject* f = Fields(object);
  str::release(f->path);
  // Cleared so that the dying object keeps no pointer to a string it no longer holds.
  f->path = nullptr;
}
}  // namespace

// Leaves pathKnown as CreateInstance made it; the path is worked out on the first call to
// FolderItemPathString.
RuntimeObject* NewApplicationFolderItem() {
  ClassRecord* cls = FolderItemClass();
  return cls ? CreateInstance(cls) : nullptr;
}

RuntimeObject* NewFolderItem(const std::string& path) {
  RuntimeObject* o = NewApplicationFolderItem();
  if (!o) return nullptr;
  FolderItemObject* f = Fields(o);
  f->path = str::make(path.data(), static_cast<int32_t>(path.size()));
  f->pathKnown = 1;
  return o;
}

// The caller must not release the result, and must not keep it past a change of the item's path,
// since fileNameSetter releases the old string.
RuntimeString* FolderItemPathString(RuntimeObject* item) {
  if (!item) return nullptr;
  FolderItemObject* f = Fields(item);
  if (!f->pathKnown) {
    std::string folder = ApplicationFolderPath();
    str::release(f->path);
    f->path = str::make(folder.data(), static_cast<int32_t>(folder.size()));
    f->pathKnown = 1;
  }
  return f->path;
}

// Returns a copy, which stays valid after the item is renamed or released.
std::string FolderItemPath(RuntimeObject* item) {
  RuntimeString* p = FolderItemPathString(item);
  return std::string(str::text(p), static_cast<size_t>(str::length(p)));
}

RuntimeObject* NewFolderItemJoined(const RuntimeString* a, const char* b, const std::string& c) {
  RuntimeObject* o = NewApplicationFolderItem();
  if (!o) return nullptr;
  int32_t na = str::length(a), nb = static_cast<int32_t>(std::strlen(b)), nc = static_cast<int32_t>(c.size());
  FolderItemObject* f = Fields(o);
  // Makes a string of the full length first and fills it in place, without joining the parts in a
  // temporary. For "C:\a", "\" and "b.txt" the length is 4 + 1 + 5 = 10, and the parts start at
  // offsets 0, 4 and 5.
  f->path = str::make(nullptr, na + nb + nc);
  if (f->path) {
    unsigned char* to = str::writableByte(&f->path, 0);
    std::memcpy(to, str::text(a), static_cast<size_t>(na));
    std::memcpy(to + na, b, static_cast<size_t>(nb));
    std::memcpy(to + na + nb, c.data(), static_cast<size_t>(nc));
  }
  // Set even when the path is nil, so that an empty path is not later replaced by the application
  // folder.
  f->pathKnown = 1;
  return o;
}

void InstallFolderItemClass() {
  if (ClassRecord* cls = FolderItemClass()) cls->destructor = DestroyFolderItem;
}

}  // namespace vx
