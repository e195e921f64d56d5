// The FolderItem routines that ask the file system: resolution of names,
// attributes, sizes and dates, renaming, copying, moving, deleting, creating
// folders and launching. Nothing here raises or shows a message.
#include <windows.h>

#include <shellapi.h>

#include "base/strings/string.h"
#include "files/folderitem/date_fields.h"
#include "files/folderitem/folder_item.h"
#include "files/folderitem/folder_item_routines.h"
#include "files/paths/path_triple.h"
#include "runtime/objects/class_records.h"
#include "runtime/objects/objects.h"

using vx::FolderItemPath;
namespace paths = vx::paths;

namespace {
std::string Text(RuntimeString* s) {
  return std::string(vx::str::text(s), static_cast<size_t>(vx::str::length(s)));
}

bool IsRoot(const std::string& path) {
  paths::PathKind kind = paths::KindOf(path);
  return (kind == paths::PathKind::DriveLetter && path.size() == 2) ||
         (kind == paths::PathKind::Network && paths::RootOf(path) == path);
}

// The first entry a directory search for the path itself returns, released at
// once. A trailing backslash is ignored (the search would find nothing), a
// drive or share root is asked for its attributes (it has no entry of its
// own), and a path with wildcards names no one entry, so it finds nothing.
bool LookUp(const std::string& original, WIN32_FIND_DATAA* found) {
  std::string path = paths::StripTrailingBackslash(original);
  if (path.empty() || path.find_first_of("*?") != std::string::npos) return false;
  if (IsRoot(path)) {
    WIN32_FILE_ATTRIBUTE_DATA a;
    if (!GetFileAttributesExA((path + "\\").c_str(), GetFileExInfoStandard, &a)) return false;
    ZeroMemory(found, sizeof *found);
    found->dwFileAttributes = a.dwFileAttributes;
    found->ftCreationTime = a.ftCreationTime;
    found->ftLastWriteTime = a.ftLastWriteTime;
    return true;
  }
  HANDLE h = FindFirstFileA(path.c_str(), found);
  if (h == INVALID_HANDLE_VALUE) return false;
  FindClose(h);
  return true;
}

// The Directory rule: "X:" without asking, else a found entry with the
// directory attribute.
bool IsFolder(const std::string& path) {
  if (path.size() == 2 && path[1] == ':') return true;
  WIN32_FIND_DATAA found;
  return LookUp(path, &found) && (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

void SetAttributeBit(RuntimeObject* self, DWORD bit, bool on) {
  if (!self) return;
  std::string path = FolderItemPath(self);
  WIN32_FIND_DATAA found;
  if (!LookUp(path, &found)) return;
  DWORD a = found.dwFileAttributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_NORMAL);
  a = on ? (a | bit) : (a & ~bit);
  SetFileAttributesA(path.c_str(), a ? a : FILE_ATTRIBUTE_NORMAL);
}

RuntimeObject* NewDate(const FILETIME& fileSystemTime) {
  FILETIME local;
  if (!FileTimeToLocalFileTime(&fileSystemTime, &local)) return nullptr;
  ClassRecord* cls = vx::FindClassC("Date");
  if (!cls || cls->instanceSize < vx::kDateInstanceSize) return nullptr;
  RuntimeObject* date = vx::CreateInstance(cls);
  if (!date) return nullptr;
  vx::SetDateMoment(date, (static_cast<int64_t>(local.dwHighDateTime) << 32) | local.dwLowDateTime);
  return date;
}

RuntimeObject* DateOf(RuntimeObject* self, bool creation) {
  if (!self) return nullptr;
  WIN32_FIND_DATAA found;
  if (!LookUp(FolderItemPath(self), &found)) return nullptr;
  return NewDate(creation ? found.ftCreationTime : found.ftLastWriteTime);
}

void SetDateOf(RuntimeObject* self, RuntimeObject* date, bool creation) {
  if (!self || !date) return;
  ClassRecord* cls = vx::FindClassC("Date");
  if (!cls || !vx::ObjectIsa(date, cls)) return;
  // A Date never set stands for the current moment, and keeps it from now on.
  if (!vx::DateIsSet(date)) {
    FILETIME now, localNow;
    GetSystemTimeAsFileTime(&now);
    FileTimeToLocalFileTime(&now, &localNow);
    vx::SetDateMoment(date, (static_cast<int64_t>(localNow.dwHighDateTime) << 32) | localNow.dwLowDateTime);
  }
  int64_t moment = vx::DateMoment(date);
  FILETIME local, system;
  local.dwLowDateTime = static_cast<DWORD>(moment);
  local.dwHighDateTime = static_cast<DWORD>(static_cast<uint64_t>(moment) >> 32);
  if (!LocalFileTimeToFileTime(&local, &system)) return;
  HANDLE h = CreateFileA(FolderItemPath(self).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return;
  SetFileTime(h, creation ? &system : nullptr, nullptr, creation ? nullptr : &system);
  CloseHandle(h);
}

// The target of a copy or move: into the destination when it is a folder.
std::string TargetPath(RuntimeObject* self, RuntimeObject* destination) {
  std::string target = FolderItemPath(destination);
  if (IsFolder(target)) target += "\\" + paths::Split(FolderItemPath(self)).name;
  return target;
}
}  // namespace

// Boolean arguments are read from the low byte of their slot.
extern "C" {

RuntimeObject* RuntimeGetFolderItem(RuntimeString* name) {
  RuntimeObject* item = vx::NewApplicationFolderItem();
  if (!item) return nullptr;
  std::string path = paths::Combine(FolderItemPath(item), Text(name), paths::CombineMode::Child);
  vx::ReleaseObject(item);
  if (!IsFolder(paths::ParentPath(path))) return nullptr;
  return vx::NewFolderItem(path);
}

RuntimeObject* RuntimeGetTrueFolderItem(RuntimeString* name) { return RuntimeGetFolderItem(name); }

void fileNameSetter(RuntimeObject* self, int32_t, RuntimeString* name) {
  if (!self) return;
  std::string from = FolderItemPath(self);
  std::string to = paths::Combine(from, Text(name), paths::CombineMode::Sibling);
  MoveFileA(from.c_str(), to.c_str());
  // The item names the new path whether or not the move succeeded.
  vx::FolderItemObject* f = reinterpret_cast<vx::FolderItemObject*>(self);
  RuntimeString* stored = vx::str::make(to.data(), static_cast<int32_t>(to.size()));
  vx::str::release(f->path);
  f->path = stored;
}

int32_t fileSizeGetter(RuntimeObject* self, int32_t) {
  WIN32_FIND_DATAA found;
  if (!self || !LookUp(FolderItemPath(self), &found)) return 0;
  return static_cast<int32_t>(found.nFileSizeLow);
}

uint32_t fileExistsGetter(RuntimeObject* self, int32_t) {
  WIN32_FIND_DATAA found;
  return self && LookUp(FolderItemPath(self), &found);
}

uint32_t fileDirectoryGetter(RuntimeObject* self, int32_t) { return self && IsFolder(FolderItemPath(self)); }

uint32_t fileLockedGetter(RuntimeObject* self, int32_t) {
  WIN32_FIND_DATAA found;
  return self && LookUp(FolderItemPath(self), &found) && (found.dwFileAttributes & FILE_ATTRIBUTE_READONLY);
}

void fileLockedSetter(RuntimeObject* self, int32_t, int32_t locked) {
  SetAttributeBit(self, FILE_ATTRIBUTE_READONLY, (locked & 0xFF) != 0);
}

uint32_t fileVisibleGetter(RuntimeObject* self, int32_t) {
  WIN32_FIND_DATAA found;
  if (!self || !LookUp(FolderItemPath(self), &found)) return true;
  return !(found.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN);
}

void fileVisibleSetter(RuntimeObject* self, int32_t, int32_t visible) {
  SetAttributeBit(self, FILE_ATTRIBUTE_HIDDEN, (visible & 0xFF) == 0);
}

RuntimeObject* folderGetCreation(RuntimeObject* self, int32_t) { return DateOf(self, true); }
RuntimeObject* folderGetModified(RuntimeObject* self, int32_t) { return DateOf(self, false); }
void folderSetCreation(RuntimeObject* self, int32_t, RuntimeObject* date) { SetDateOf(self, date, true); }
void folderSetModified(RuntimeObject* self, int32_t, RuntimeObject* date) { SetDateOf(self, date, false); }

void FolderItemDelete(RuntimeObject* self) {
  if (!self) return;
  std::string path = FolderItemPath(self);
  if (IsFolder(path)) {
    RemoveDirectoryA(path.c_str());
  } else {
    DeleteFileA(path.c_str());
  }
}

void FolderItemCreateAsFolder(RuntimeObject* self) {
  if (self) CreateDirectoryA(FolderItemPath(self).c_str(), nullptr);
}

void FolderItemLaunch(RuntimeObject* self) {
  if (self) ShellExecuteA(nullptr, "open", FolderItemPath(self).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

void FolderItemCopyFileTo(RuntimeObject* self, RuntimeObject* destination) {
  if (!self || !destination) return;
  CopyFileA(FolderItemPath(self).c_str(), TargetPath(self, destination).c_str(), FALSE);
}

void FolderItemMoveFileTo(RuntimeObject* self, RuntimeObject* destination) {
  if (!self || !destination) return;
  MoveFileA(FolderItemPath(self).c_str(), TargetPath(self, destination).c_str());
}

}  // extern "C"
