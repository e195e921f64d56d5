// The file under the language's stream objects: a FileStream with a read-ahead
// buffer in front, so small reads (a 32-bit integer, a 1,024-byte chunk of
// text) do not each cost a system call. Writes are not buffered: each one
// reaches the file system at once, as it always did, so nothing written is
// held back from other readers or lost when the process ends abruptly.
//
// A write through any stream (and any change FolderItem makes to a file) makes
// every read-ahead buffer stale, so a stream never reads bytes the process has
// since overwritten, whichever stream or routine wrote them. While writes keep
// coming between a stream's reads (a loop that reads one file and writes
// another), it reads only what is asked, as a plain FileStream would, instead
// of filling a buffer that the next write throws away.
#pragma once
#include <cstdint>

#include "base/bytestream/stream.h"

namespace vx {

class ReadAheadFile final : public Stream {
 public:
  static constexpr int32_t kBufferSize = 32 * 1024;

  // Takes over file (nil gives nil).
  static ReadAheadFile* Over(FileStream* file);
  ~ReadAheadFile() override;

  bool Read(void* buffer, int32_t count, int32_t* got) override;
  bool Write(const void* buffer, int32_t count) override;
  bool Close() override;
  bool AtEnd() override;
  bool SetPosition(int32_t position) override;
  int32_t GetLength() override;
  bool SetLength(int32_t length) override;
  int32_t GetPosition() override { return position_; }
  bool Flush() override;

 private:
  explicit ReadAheadFile(FileStream* file);
  void DropIfStale();
  bool SeekFile(int32_t position);

  FileStream* file_;
  unsigned char* buffer_ = nullptr;
  int32_t bufferStart_ = 0;   // file offset of buffer_[0]
  int32_t bufferCount_ = 0;   // valid bytes; 0: nothing buffered
  int32_t position_ = 0;      // the stream's position
  int32_t filePointer_ = 0;   // where the file's own pointer is
  int32_t length_ = -1;       // the file's length when last known; -1: ask
  uint32_t generation_ = 0;   // the change count the buffer and length go with
  uint32_t lastFill_ = 0;     // the change count at the last read from the file
};

// Marks every read-ahead buffer stale: the process changed a file.
void NoteFilesChanged();

}  // namespace vx
