// The FolderItem object (a file or folder named by its full Windows path), its
// fixed instance layout, and the helpers the FolderItem routines share.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "runtime/objects/object_layout.h"

namespace vx {

struct FolderItemObject {
  RuntimeObject header;
  uint8_t pathKnown;     // false: the folder of the running executable
  RuntimeString* path;   // exactly as built; never normalised
};
static_assert(sizeof(FolderItemObject) == 32, "FolderItem instance size");
static_assert(offsetof(FolderItemObject, pathKnown) == 24, "FolderItem: path-known flag");
static_assert(offsetof(FolderItemObject, path) == 28, "FolderItem: path");

// A new FolderItem (one reference) for the path; nil only when the class is
// not registered or memory runs out.
RuntimeObject* NewFolderItem(const std::string& path);
// A new FolderItem whose path is not known yet (the application folder).
RuntimeObject* NewApplicationFolderItem();

// The item's path, computing the application folder once for an item that
// has none yet. "" for nil.
std::string FolderItemPath(RuntimeObject* item);
// The same as the item's own string (borrowed; nil for an empty path or item).
RuntimeString* FolderItemPathString(RuntimeObject* item);
// A new FolderItem whose path is a, b and c joined; nil as NewFolderItem.
RuntimeObject* NewFolderItemJoined(const RuntimeString* a, const char* b, const std::string& c);

// Attaches the FolderItem behaviour (its destructor) to the built-in class.
void InstallFolderItemClass();

}  // namespace vx
