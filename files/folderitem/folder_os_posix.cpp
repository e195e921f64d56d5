// The host build's side of the FolderItem seam: POSIX folders.
#include <dirent.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cstring>

#include "files/folderitem/folder_item.h"
#include "files/folderitem/folder_os.h"
#include "files/folderitem/listing_cache.h"

namespace vx {

// Finds the running program's folder through /proc/self/exe and reads directory entries for the
// listing cache, which gets ListFolder from FileSystemLister when no other lister is set.
std::string ApplicationFolderPath() {
  char path[1025];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return std::string();
  // readlink writes no terminating NUL, so the length must come from n.
  std::string p(path, static_cast<size_t>(n));
  size_t slash = p.rfind('/');
  return slash == std::string::npos ? p : p.substr(0, slash);
}

bool ListFolder(const std::string& folder, std::vector<std::string>* names) {
  DIR* d = opendir(folder.c_str());
  if (!d) return false;
  while (dirent* e = readdir(d)) {
    if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
    names->push_back(e->d_name);
  }
  closedir(d);
  return true;
}

FolderLister FileSystemLister() { return ListFolder; }

namespace {
// The folder's modification time, which every entry added, removed or renamed
// moves on. A change less than two seconds old may share its time with one
// still to come (the kernel stamps with a coarse clock): no stamp.
uint64_t FolderStamp(const std::string& folder) {
  struct stat64 st;
  if (stat64(folder.c_str(), &st) != 0) return 0;
  timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  auto value = [](const timespec& t) { return uint64_t(t.tv_sec) * 1000000000ull + uint64_t(t.tv_nsec); };
  uint64_t changed = value(st.st_mtim);
  constexpr uint64_t kSettled = 2000000000ull;
  return value(now) >= changed + kSettled ? changed : 0;
}
}  // namespace

FolderStamper FileSystemStamper() { return FolderStamp; }

}  // namespace vx
