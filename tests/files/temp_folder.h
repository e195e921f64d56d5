// A private temporary folder for one test, removed with everything in it at
// the end; and small helpers to write and read whole files in it.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <string>

#ifdef VX_WIN32
#include <windows.h>
#else
#include <ftw.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>
#endif

namespace filestest {

// Gives a test a fresh folder on disk and simple whole-file operations to fill and inspect it. The
// constructor makes a uniquely named folder under the system's temporary one, operator/ builds
// paths inside it, and the destructor deletes the tree, so the object must outlive the use of its
// files. The free functions take full paths, keep no state and work on either platform; those that
// return bool report failure as false.
class TempFolder {
 public:
  TempFolder() {
#ifdef VX_WIN32
    char base[MAX_PATH];
    GetTempPathA(sizeof base, base);
    // Process id and tick count spread the starting number; a name already taken makes
    // CreateDirectoryA fail, and the next number is tried.
    for (unsigned n = GetCurrentProcessId() * 7919u + GetTickCount();; ++n) {
      path_ = std::string(base) + "vxfiles" + std::to_string(n % 1000000u);
      if (CreateDirectoryA(path_.c_str(), nullptr)) break;
    }
#else
    const char* t = std::getenv("TMPDIR");
    std::string pattern = std::string(t && *t ? t : "/tmp") + "/vxfilesXXXXXX";
    // mkdtemp replaces the six X's in place, so pattern then holds the real name. On failure the
    // path is left empty.
    path_ = mkdtemp(&pattern[0]) ? pattern : std::string();
#endif
  }
  ~TempFolder() { Remove(path_); }
  const std::string& path() const { return path_; }
  // A path in the folder, with the system's separator.
  std::string operator/(const std::string& leaf) const { return path_ + kSeparator + leaf; }

#ifdef VX_WIN32
  static constexpr const char* kSeparator = "\\";
#else
  static constexpr const char* kSeparator = "/";
#endif

 private:
#ifdef VX_WIN32
  static void Remove(const std::string& path) {
    WIN32_FIND_DATAA found;
    HANDLE h = FindFirstFileA((path + "\\*").c_str(), &found);
    if (h != INVALID_HANDLE_VALUE) {
      do {
        std::string name = found.cFileName;
        // Following ".." would delete the parent folder's contents. The continue still runs
        // FindNextFileA in the loop condition.
        if (name == "." || name == "..") continue;
        std::string full = path + "\\" + name;
        // DeleteFileA refuses read-only files, so the attribute is cleared first.
        SetFileAttributesA(full.c_str(), FILE_ATTRIBUTE_NORMAL);
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
          Remove(full);
        } else {
          DeleteFileA(full.c_str());
        }
      } while (FindNextFileA(h, &found));
      // The search handle must be closed before the folder itself can go.
      FindClose(h);
    }
    RemoveDirectoryA(path.c_str());
  }
#else
  static int RemoveOne(const char* p, const struct stat*, int, struct FTW*) { return ::remove(p); }
  static void Remove(const std::string& path) {
    // FTW_DEPTH visits contents before their folder, which must be empty to be removed; FTW_PHYS
    // removes symbolic links without following them. An empty path means that no folder was made.
    if (!path.empty()) nftw(path.c_str(), RemoveOne, 16, FTW_DEPTH | FTW_PHYS);
  }
#endif
  std::string path_;
};

// Cuts or extends the file to size bytes (extended with zeros: sparse where
// the file system can).
inline bool ResizeFile(const std::string& path, long long size) {
#ifdef VX_WIN32
  HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER at;
  at.QuadPart = size;
  // SetEndOfFile cuts or extends at the current file pointer, so the pointer is moved first.
  bool ok = SetFilePointerEx(h, at, nullptr, FILE_BEGIN) && SetEndOfFile(h);
  CloseHandle(h);
  return ok;
#else
  // The 64-bit call takes sizes past 2 GB even where off_t has 32 bits.
  return truncate64(path.c_str(), size) == 0;
#endif
}

inline bool MakeFolder(const std::string& path) {
#ifdef VX_WIN32
  return CreateDirectoryA(path.c_str(), nullptr) != 0;
#else
  return mkdir(path.c_str(), 0755) == 0;
#endif
}

// Sets a folder's (or file's) modification time an hour back.
inline bool SetModifiedLongAgo(const std::string& path) {
#ifdef VX_WIN32
  // Windows opens a folder this way only with FILE_FLAG_BACKUP_SEMANTICS.
  HANDLE h = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  ULARGE_INTEGER t;
  t.LowPart = now.dwLowDateTime;
  t.HighPart = now.dwHighDateTime;
  // FILETIME counts 100-nanosecond units, 10000000 a second. The hour is 36000000000 units, more
  // than 32 bits hold, hence the joined 64-bit value.
  t.QuadPart -= 3600ull * 10000000ull;
  FILETIME then = {t.LowPart, t.HighPart};
  bool ok = SetFileTime(h, nullptr, nullptr, &then) != 0;
  CloseHandle(h);
  return ok;
#else
  timeval times[2];
  gettimeofday(&times[0], nullptr);
  times[0].tv_sec -= 3600;
  // utimes sets access and modification time together, so both go back.
  times[1] = times[0];
  return utimes(path.c_str(), times) == 0;
#endif
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return;
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

// A file that cannot be opened gives "<missing>", which a test can tell from an empty file's empty
// string.
inline std::string ReadFile(const std::string& path) {
  std::string out;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return "<missing>";
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
  std::fclose(f);
  return out;
}

inline bool FileExists(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (f) std::fclose(f);
  return f != nullptr;
}

}  // namespace filestest
