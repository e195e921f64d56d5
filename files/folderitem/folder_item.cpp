// Creating FolderItem objects and reading their paths; the destructor that
// releases the path.
#include "files/folderitem/folder_item.h"

#include "files/folderitem/folder_os.h"

#include "runtime/objects/class_records.h"
#include "runtime/objects/objects.h"
#include "runtime/startup/startup.h"
#include "values/strings/string.h"

namespace vx {

namespace {
ClassRecord* FolderItemClass() {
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
  f->path = nullptr;
}
}  // namespace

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

std::string FolderItemPath(RuntimeObject* item) {
  if (!item) return std::string();
  FolderItemObject* f = Fields(item);
  if (!f->pathKnown) {
    std::string folder = ApplicationFolderPath();
    str::release(f->path);
    f->path = str::make(folder.data(), static_cast<int32_t>(folder.size()));
    f->pathKnown = 1;
  }
  return std::string(str::text(f->path), static_cast<size_t>(str::length(f->path)));
}

void InstallFolderItemClass() {
  if (ClassRecord* cls = FolderItemClass()) cls->destructor = DestroyFolderItem;
}

}  // namespace vx
