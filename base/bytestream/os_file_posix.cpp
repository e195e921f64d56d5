// The host build's side of the file seam: POSIX file descriptors.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/bytestream/os_file.h"

namespace vx {

OsFile OsOpenFile(const char* path, OsOpen mode) {
  // O_LARGEFILE: files past 2 GB open in this 32-bit build too.
  int fd = ::open(path, (mode == OsOpen::Read ? O_RDONLY : O_RDWR) | O_CLOEXEC | O_LARGEFILE);
  if (fd < 0) return kNoFile;
  if (mode == OsOpen::ReadWriteOwn && flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return kNoFile;
  }
  return fd;
}

OsFile OsCreateFile(const char* path) {
  int fd = ::open(path, O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC | O_LARGEFILE, 0644);
  return fd < 0 ? kNoFile : fd;
}

OsFile OsCreateTemporaryFile(char* path, uint32_t pathSize) {
  const char* folder = std::getenv("TMPDIR");
  if (!folder || !*folder) folder = "/tmp";
  int len = std::snprintf(path, pathSize, "%s/vxtXXXXXX", folder);
  if (len < 0 || static_cast<uint32_t>(len) >= pathSize) return kNoFile;
  int fd = mkostemp(path, O_CLOEXEC);  // created new, mode 0600
  if (fd < 0) return kNoFile;
  // Gone from the folder at once: nothing is left behind, whatever happens.
  ::unlink(path);
  return fd;
}

bool OsRead(OsFile f, void* buffer, int32_t count, int32_t* got) {
  int32_t done = 0;
  while (done < count) {
    ssize_t n = ::read(static_cast<int>(f), static_cast<char*>(buffer) + done, static_cast<size_t>(count - done));
    if (n < 0) {
      if (errno == EINTR) continue;
      *got = done;
      return false;
    }
    if (n == 0) break;
    done += static_cast<int32_t>(n);
  }
  *got = done;
  return true;
}

bool OsWrite(OsFile f, const void* buffer, int32_t count) {
  int32_t done = 0;
  while (done < count) {
    ssize_t n = ::write(static_cast<int>(f), static_cast<const char*>(buffer) + done, static_cast<size_t>(count - done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<int32_t>(n);
  }
  return true;
}

bool OsSeek(OsFile f, int64_t position) {
  return position >= 0 && ::lseek64(static_cast<int>(f), position, SEEK_SET) >= 0;
}

int64_t OsTell(OsFile f) { return ::lseek64(static_cast<int>(f), 0, SEEK_CUR); }

int64_t OsSize(OsFile f) {
  struct stat64 st;
  return ::fstat64(static_cast<int>(f), &st) == 0 ? st.st_size : -1;
}

bool OsTruncate(OsFile f, int64_t length) { return ::ftruncate64(static_cast<int>(f), length) == 0; }
bool OsFlush(OsFile f) { return ::fsync(static_cast<int>(f)) == 0; }
bool OsClose(OsFile f) { return ::close(static_cast<int>(f)) == 0; }
bool OsDeleteFile(const char* path) { return ::unlink(path) == 0; }

bool OsFileExists(const char* path) {
  struct stat st;
  return ::stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace vx
