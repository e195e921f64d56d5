// FileStream: a Stream over a file of the operating system.
#include <cstring>

#include "base/bytestream/stream.h"
#include "base/strings/string.h"

namespace vx {

FileStream* FileStream::Open(const char* path, int mode, bool exclusive) {
  if (!path) return nullptr;
  OsOpen how = mode == kReadOnly ? OsOpen::Read : exclusive ? OsOpen::ReadWriteOwn : OsOpen::ReadWrite;
  OsFile f = OsOpenFile(path, how);
  return f == kNoFile ? nullptr : new FileStream(f);
}

FileStream* FileStream::Create(const char* path) {
  if (!path) return nullptr;
  OsFile f = OsCreateFile(path);
  return f == kNoFile ? nullptr : new FileStream(f);
}

FileStream* FileStream::CreateTemporary() {
  char path[1100];
  OsFile f = OsCreateTemporaryFile(path, sizeof path);
  if (f == kNoFile) return nullptr;
  FileStream* s = new FileStream(f);
  s->deleteOnClose_ = true;
  s->path_ = str::makeC(path);
  return s;
}

FileStream::~FileStream() {
  Close();
  str::release(path_);
}

bool FileStream::Read(void* buffer, int32_t count, int32_t* got) {
  int32_t n = 0;
  bool ok = file_ != kNoFile && count >= 0 && (count == 0 || OsRead(file_, buffer, count, &n));
  if (got) *got = n;
  return ok;
}

// Unlike the stream's older contract, a failed write (disk full, read-only
// file) is reported: callers that keep data must know.
bool FileStream::Write(const void* buffer, int32_t count) {
  if (file_ == kNoFile || count < 0) return false;
  return count == 0 || OsWrite(file_, buffer, count);
}

bool FileStream::Close() {
  if (file_ == kNoFile) return true;
  bool ok = OsClose(file_);
  file_ = kNoFile;
  // The system deletes a temporary file as its handle closes; this makes sure.
  if (deleteOnClose_ && path_) OsDeleteFile(str::text(path_));
  deleteOnClose_ = false;
  return ok;
}

// By the full 64-bit values: the 32-bit ones stop at 2 GB.
bool FileStream::AtEnd() { return Position64() >= Length64(); }

bool FileStream::SetPosition(int32_t position) {
  return file_ != kNoFile && OsSeek(file_, position);
}

int32_t FileStream::GetLength() {
  if (file_ == kNoFile) return 0;
  int64_t n = OsSize(file_);
  if (n < 0) return 0;
  return n > INT32_MAX ? INT32_MAX : static_cast<int32_t>(n);
}

bool FileStream::SetLength(int32_t length) { return SetLength64(length); }

int32_t FileStream::GetPosition() {
  if (file_ == kNoFile) return 0;
  int64_t at = OsTell(file_);
  if (at < 0) return 0;
  return at > INT32_MAX ? INT32_MAX : static_cast<int32_t>(at);
}

bool FileStream::Flush() { return file_ != kNoFile && OsFlush(file_); }

int64_t FileStream::Position64() {
  int64_t at = file_ == kNoFile ? -1 : OsTell(file_);
  return at < 0 ? 0 : at;
}

int64_t FileStream::Length64() {
  int64_t n = file_ == kNoFile ? -1 : OsSize(file_);
  return n < 0 ? 0 : n;
}

bool FileStream::SetPosition64(int64_t position) { return file_ != kNoFile && position >= 0 && OsSeek(file_, position); }

bool FileStream::SetLength64(int64_t length) {
  if (file_ == kNoFile || length < 0) return false;
  int64_t at = OsTell(file_);
  bool ok = OsTruncate(file_, length);
  if (at >= 0) OsSeek(file_, at);
  return ok;
}

}  // namespace vx
