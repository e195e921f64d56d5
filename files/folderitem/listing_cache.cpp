// Listings of the most recently used folders, most recent first. Folder paths
// are compared without regard to case, as the file system does.
#include "files/folderitem/listing_cache.h"

#include <cstring>

#include "base/strings/string.h"

namespace vx {

namespace {
// Deep enough for any real folder tree; a deeper walk only lists the folders
// beyond this depth again.
constexpr size_t kCachedFolders = 64;

struct Listing {
  std::string folder;
  std::vector<std::string> names;
  uint64_t stamp = 0;  // the folder's change stamp when it was listed
  bool reread = false;
};

struct Cache {
  std::vector<Listing> listings;  // most recent first
  FolderLister lister = nullptr;
  FolderStamper stamper = nullptr;
};

uint64_t StampOf(const Cache& c, const std::string& folder) {
  FolderStamper stamper = c.stamper ? c.stamper : FileSystemStamper();
  return stamper ? stamper(folder) : 0;
}

Cache& TheCache() {
  static Cache cache;
  return cache;
}

bool SameFolder(const std::string& a, const char* b, int32_t length) {
  if (a.size() != static_cast<size_t>(length)) return false;
  if (std::memcmp(a.data(), b, a.size()) == 0) return true;
  return str::compareFolded(a.data(), length, b, length) == 0;
}

// Moves the listing at i to the front.
Listing& Promote(Cache& c, size_t i) {
  if (i != 0) {
    Listing l = std::move(c.listings[i]);
    c.listings.erase(c.listings.begin() + static_cast<std::ptrdiff_t>(i));
    c.listings.insert(c.listings.begin(), std::move(l));
  }
  return c.listings.front();
}

Listing& ListAgain(const std::string& folder) {
  Cache& c = TheCache();
  size_t i = 0;
  while (i < c.listings.size() &&
         !SameFolder(c.listings[i].folder, folder.data(), static_cast<int32_t>(folder.size()))) {
    ++i;
  }
  if (i == c.listings.size()) {
    if (c.listings.size() >= kCachedFolders) c.listings.pop_back();
    c.listings.insert(c.listings.begin(), Listing());
    i = 0;
  }
  Listing& l = Promote(c, i);
  l.folder = folder;
  l.names.clear();
  // Taken first: a change while the folder is listed changes it again.
  l.stamp = StampOf(c, folder);
  FolderLister lister = c.lister ? c.lister : FileSystemLister();
  if (!lister || !lister(folder, &l.names)) l.names.clear();
  return l;
}

Listing* Cached(const char* folder, int32_t length) {
  Cache& c = TheCache();
  for (size_t i = 0; i < c.listings.size(); ++i) {
    if (SameFolder(c.listings[i].folder, folder, length)) return &Promote(c, i);
  }
  return nullptr;
}

// The cached listing of a folder returned to from another one, when it still
// holds: its stamp is known and unchanged.
Listing* StillCurrent(const char* folder, int32_t length) {
  Cache& c = TheCache();
  Listing* l = Cached(folder, length);
  if (!l || l->stamp == 0 || StampOf(c, l->folder) != l->stamp) return nullptr;
  return l;
}
}  // namespace

int32_t ListingCount(const std::string& folder) {
  return static_cast<int32_t>(ListAgain(folder).names.size());
}

const std::string* ListingItem(const char* folder, int32_t length, int32_t index) {
  Cache& c = TheCache();
  // The folder used last is taken as it was listed, as a cache of one folder
  // takes it; any other is checked first.
  bool last = !c.listings.empty() && SameFolder(c.listings.front().folder, folder, length);
  Listing* l = last ? &c.listings.front() : StillCurrent(folder, length);
  if (!l || l->reread) l = &ListAgain(std::string(folder, static_cast<size_t>(length)));
  if (index < 1 || static_cast<size_t>(index) > l->names.size()) {
    l->reread = true;
    return nullptr;
  }
  l->reread = false;
  return &l->names[static_cast<size_t>(index) - 1];
}

bool ListingRereadFlag(const std::string& folder) {
  Listing* l = Cached(folder.data(), static_cast<int32_t>(folder.size()));
  return l && l->reread;
}

void SetFolderLister(FolderLister lister, FolderStamper stamper) {
  Cache& c = TheCache();
  c.lister = lister;
  c.stamper = stamper;
  c.listings.clear();
}

}  // namespace vx
