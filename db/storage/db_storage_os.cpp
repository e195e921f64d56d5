// The database's files on the operating system's file system.
#include "db/storage/db_storage.h"

#include <string>

#if defined(_WIN32)
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#endif

namespace vx {
namespace db {
namespace {

// Keeps no state and no pointer to the streams it hands out, so closing them is left to the
// caller.
class OsStorage final : public DbStorage {
 public:
  Stream* OpenMain(const char* path, bool* readOnly) override {
    *readOnly = false;
    // Falling straight through to read-only would make a file held by another opener look
    // write-protected, so the shared open below tells the two cases apart first.
    if (FileStream* f = FileStream::Open(path, FileStream::kReadWrite, true)) return f;
    // Writable but refused for exclusive use: another opener has it.
    if (FileStream* shared = FileStream::Open(path, FileStream::kReadWrite)) {
      shared->Close();
      delete shared;
      return nullptr;
    }
    if (OsFileExists(path)) {
      if (FileStream* f = FileStream::Open(path, FileStream::kReadOnly)) {
        *readOnly = true;
        return f;
      }
    }
    return nullptr;
  }
  Stream* OpenMainForReading(const char* path) override {
    if (!OsFileExists(path)) return nullptr;
    return FileStream::Open(path, FileStream::kReadOnly);
  }
  bool MainExists(const char* path) override { return OsFileExists(path); }
  Stream* CreateMain(const char* path) override {
    if (OsFileExists(path)) {
      // Emptied only when no one else has it open.
      FileStream* f = FileStream::Open(path, FileStream::kReadWrite, true);
      // When the exclusive open is refused, f is null: the length stays untouched and the null is
      // returned below.
      if (f && !f->SetLength(0)) {
        f->Close();
        delete f;
        return nullptr;
      }
      return f;
    }
    FileStream* f = FileStream::Create(path);
    if (!f) return nullptr;
    // Create is given no exclusive flag, so the new file is opened again with one, after this
    // close so that our own stream cannot block it.
    f->Close();
    delete f;
    return FileStream::Open(path, FileStream::kReadWrite, true);
  }
  bool ReplaceMain(const char* from, const char* to) override {
#if defined(_WIN32)
    return MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
#else
    // The rename swaps the name in one step, but only the folder flush puts it on the disk. False
    // can thus also mean that the new file is in place and the flush failed.
    return std::rename(from, to) == 0 && FlushFolderOf(to);
#endif
  }
  bool DeleteMain(const char* path) override { return OsDeleteFile(path); }
  Stream* CreateJournal(const char* path) override { return FileStream::Create(path); }
  bool FlushFolderOf(const char* path) override {
#if defined(_WIN32)
    (void)path;  // the file system journals its folder entries itself
    return true;
#else
    std::string folder(path);
    size_t slash = folder.find_last_of('/');
    // "data/a.db" gives "data" and "a.db" gives "."; "/a.db" needs its own case, as cutting at 0
    // would leave an empty name.
    folder = slash == std::string::npos ? "." : slash == 0 ? "/" : folder.substr(0, slash);
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
#endif
  }
  Stream* OpenJournal(const char* path) override {
    if (!OsFileExists(path)) return nullptr;
    return FileStream::Open(path, FileStream::kReadOnly);
  }
  bool JournalExists(const char* path) override { return OsFileExists(path); }
  bool DeleteJournal(const char* path) override { return OsDeleteFile(path); }
};

}  // namespace

DbStorage& OsDbStorage() {
  // Built at the first call and shared by all callers, who must not delete it.
  static OsStorage storage;
  return storage;
}

}  // namespace db
}  // namespace vx
