// The process-wide folder listing cache behind FolderItem.Count and Item, with
// the re-read flag. It keeps the listings of the folders used most recently,
// so a walk that descends into a sub-folder and comes back does not list each
// parent again: a recursive walk lists every folder once. A folder returned to
// from another one is used from the cache only while its change stamp is the
// one it was listed under (entries added, removed or renamed change it);
// otherwise it is listed again, as a cache of one folder would. Each cached
// folder has its own re-read flag; with one cached folder a single flag
// behaved the same, since a folder reached from another one was listed again
// in any case.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace vx {

// Appends the entry names of folder (without "." and ".."), in the order the
// file system gives them; false when the folder cannot be searched.
using FolderLister = bool (*)(const std::string& folder, std::vector<std::string>* names);
// The folder's change stamp: different after any change of its entries; 0 when
// it cannot be told (then the folder is listed again whenever it is returned
// to), and 0 while the last change is so recent that a change could still come
// under the same stamp.
using FolderStamper = uint64_t (*)(const std::string& folder);

// Lists the folder again and returns its entry count (0 if it cannot be listed).
int32_t ListingCount(const std::string& folder);

// The index-th name (from 1) of the folder. Lists the folder first when its
// re-read flag is set or it is not cached. Out of range: sets the folder's
// re-read flag and returns false; otherwise clears it.
// The name is nil when out of range, else valid until the next listing call.
const std::string* ListingItem(const char* folder, int32_t length, int32_t index);

bool ListingRereadFlag(const std::string& folder);

// The lister and stamper the cache uses (the file system's for nil); tests
// count calls through their own. Also forgets every cached listing.
void SetFolderLister(FolderLister lister, FolderStamper stamper = nullptr);
FolderLister FileSystemLister();
FolderStamper FileSystemStamper();

}  // namespace vx
