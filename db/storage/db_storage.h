// The database's file-system seam: the main file and its rollback journal. The
// engine works only through these calls, so tests can run it over streams that
// fail or tear at a chosen write.
#pragma once
#include "base/bytestream/stream.h"

namespace vx {
namespace db {

class DbStorage {
 public:
  virtual ~DbStorage() = default;
  // The main file for exclusive reading and writing; when that is refused, for
  // reading only (*readOnly then true). nil when it cannot be opened at all.
  virtual Stream* OpenMain(const char* path, bool* readOnly) = 0;
  // The main file for reading only, shared with a writer where the platform
  // allows; nil when it cannot be opened so.
  virtual Stream* OpenMainForReading(const char* path) = 0;
  // Whether the main file is there (to tell a missing file from one in use).
  virtual bool MainExists(const char* path) = 0;
  // Creates (or empties) the main file, opened for exclusive use.
  virtual Stream* CreateMain(const char* path) = 0;
  // Puts the file `from` in the place of `to` in one step, and on the disk.
  virtual bool ReplaceMain(const char* from, const char* to) = 0;
  virtual bool DeleteMain(const char* path) = 0;
  virtual Stream* CreateJournal(const char* path) = 0;
  // Puts the folder entry of a file just created on the disk, so that a power
  // cut cannot lose the file while keeping what was written because of it.
  virtual bool FlushFolderOf(const char* path) = 0;
  virtual Stream* OpenJournal(const char* path) = 0;  // nil when there is none
  virtual bool JournalExists(const char* path) = 0;
  virtual bool DeleteJournal(const char* path) = 0;
};

// The operating system's files.
DbStorage& OsDbStorage();

}  // namespace db
}  // namespace vx
