// The byte-stream layer under all file input and output: the abstract Stream,
// FileStream over an operating-system file, MemoryStream over a growable block
// and ReadOnlyMemoryStream over bytes it does not own. Positions and lengths
// are signed 32-bit byte counts. Nothing here raises; failures are results.
#pragma once
#include <cstddef>
#include <cstdint>

#include "base/bytestream/os_file.h"
#include "base/memory/memory.h"

struct RuntimeString;

namespace vx {

class Stream {
 public:
  // Streams live in the runtime's small-block allocator.
  static void* operator new(size_t size) { return SmallAllocate(static_cast<int32_t>(size), false); }
  static void operator delete(void* p, size_t size) { SmallFree(p, static_cast<int32_t>(size)); }

  // The virtual operations, in their fixed slot order.
  virtual ~Stream() = default;
  virtual bool Read(void* buffer, int32_t count, int32_t* got) = 0;
  virtual bool Write(const void* buffer, int32_t count) = 0;
  virtual bool Close() = 0;
  virtual bool AtEnd() = 0;
  virtual bool SetPosition(int32_t position) = 0;
  virtual int32_t GetLength() = 0;
  virtual bool SetLength(int32_t length) = 0;
  virtual int32_t GetPosition() = 0;
  // After the fixed slots: makes what was written durable (a no-op in memory).
  virtual bool Flush() { return true; }

  // Bytes from the position to the end (0 when past it).
  int32_t Remaining();
};

class FileStream final : public Stream {
 public:
  enum Mode : int { kReadOnly = 1, kReadWrite = 3 };

  // nil when the file cannot be opened (it is never created here). exclusive:
  // no other opener may share the file while this stream has it.
  static FileStream* Open(const char* path, int mode, bool exclusive = false);
  // Creates the file, or empties an existing one; reading and writing.
  static FileStream* Create(const char* path);
  // A new file "vxt..." in the system's temporary folder, opened for this stream
  // alone and deleted when the stream is closed (or the process ends).
  static FileStream* CreateTemporary();

  ~FileStream() override;
  bool Read(void* buffer, int32_t count, int32_t* got) override;
  bool Write(const void* buffer, int32_t count) override;
  bool Close() override;
  bool AtEnd() override;
  bool SetPosition(int32_t position) override;
  int32_t GetLength() override;
  bool SetLength(int32_t length) override;
  int32_t GetPosition() override;
  bool Flush() override;

  bool IsOpen() const { return file_ != kNoFile; }
  RuntimeString* Path() const { return path_; }  // set for a temporary file

  // The file's own 64-bit pointer and length (0 when closed), for callers
  // that keep the 32-bit view of files past 2 GB themselves.
  int64_t Position64();
  int64_t Length64();
  bool SetPosition64(int64_t position);
  bool SetLength64(int64_t length);

 private:
  explicit FileStream(OsFile f) : file_(f) {}
  OsFile file_;
  bool deleteOnClose_ = false;
  RuntimeString* path_ = nullptr;
};

class MemoryStream final : public Stream {
 public:
  MemoryStream();  // owns a new empty block
  ~MemoryStream() override;

  // Frees an owned old block and reads or writes b (not owned) from its start;
  // the length becomes the block's size.
  void Attach(MemoryBlock* b);

  bool Read(void* buffer, int32_t count, int32_t* got) override;
  bool Write(const void* buffer, int32_t count) override;
  bool Close() override;
  bool AtEnd() override;
  bool SetPosition(int32_t position) override;
  int32_t GetLength() override;
  bool SetLength(int32_t length) override;
  int32_t GetPosition() override;

  // The written bytes (length bytes at data). The block grows ahead of the
  // length to keep writes cheap; Block() trims it to the length first.
  const unsigned char* Data() const { return block_ ? static_cast<unsigned char*>(block_->data) : nullptr; }
  MemoryBlock* Block();
  bool Failed() const { return failed_; }

 private:
  bool Reserve(int32_t size);
  int32_t position_ = 0;
  int32_t length_ = 0;
  bool failed_ = false;
  bool ownsBlock_ = false;
  MemoryBlock* block_ = nullptr;
};

class ReadOnlyMemoryStream final : public Stream {
 public:
  ReadOnlyMemoryStream(const void* start, int32_t length)
      : start_(static_cast<const unsigned char*>(start)), length_(length < 0 ? 0 : length) {}

  bool Read(void* buffer, int32_t count, int32_t* got) override;
  bool Write(const void* buffer, int32_t count) override;   // a programming error
  bool Close() override { return true; }
  bool AtEnd() override { return position_ >= length_; }
  bool SetPosition(int32_t position) override;
  int32_t GetLength() override { return length_; }
  bool SetLength(int32_t length) override;                  // a programming error
  int32_t GetPosition() override { return position_; }

 private:
  const unsigned char* start_;
  int32_t length_;
  int32_t position_ = 0;
};

}  // namespace vx
