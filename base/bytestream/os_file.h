// The file seam of the byte-stream layer: the handful of operating-system file
// calls a FileStream needs. os_file_win32.cpp uses the classic handle-based
// calls; os_file_posix.cpp is the host build's side.
#pragma once
#include <cstdint>

namespace vx {

using OsFile = intptr_t;  // a full-width handle
constexpr OsFile kNoFile = -1;

enum class OsOpen {
  Read,           // an existing file, reading only
  ReadWrite,      // an existing file, reading and writing, shared as usual
  ReadWriteOwn,   // an existing file, reading and writing, no other opener at all
};

OsFile OsOpenFile(const char* path, OsOpen mode);
// Creates the file with normal attributes, or empties an existing one.
OsFile OsCreateFile(const char* path);
// Creates a new, unshared file named <temp folder>/vxt<unique> that the system
// deletes when it is closed. Writes its path (zero-terminated) into path.
OsFile OsCreateTemporaryFile(char* path, uint32_t pathSize);

bool OsRead(OsFile f, void* buffer, int32_t count, int32_t* got);
bool OsWrite(OsFile f, const void* buffer, int32_t count);
bool OsSeek(OsFile f, int64_t position);
int64_t OsTell(OsFile f);   // -1 on failure
int64_t OsSize(OsFile f);   // -1 on failure
bool OsTruncate(OsFile f, int64_t length);  // cuts or extends with zero bytes
bool OsFlush(OsFile f);     // to the disk
bool OsClose(OsFile f);
bool OsDeleteFile(const char* path);
bool OsFileExists(const char* path);  // a file (not a folder) of that path

}  // namespace vx
