// MemoryStream and ReadOnlyMemoryStream: Streams over a memory block.
#include <cstring>

#include "base/bytestream/stream.h"
#include "base/memory/assertion.h"

namespace vx {

MemoryStream::MemoryStream() : ownsBlock_(true), block_(NewBlock(0)) {}

MemoryStream::~MemoryStream() {
  if (ownsBlock_) DisposeBlock(block_);
}

void MemoryStream::Attach(MemoryBlock* b) {
  if (ownsBlock_) DisposeBlock(block_);
  block_ = b;
  ownsBlock_ = false;
  position_ = 0;
  length_ = BlockSize(b);
  failed_ = false;
}

// Grows an owned block to at least size bytes, doubling so that a run of
// small writes costs linear time. A caller's block is the caller's to see: it
// becomes exactly size bytes, as long as what was written.
bool MemoryStream::Reserve(int32_t size) {
  if (!ownsBlock_) return BlockSize(block_) == size || ResizeBlock(block_, size);
  if (size <= BlockSize(block_)) return true;
  int64_t want = static_cast<int64_t>(BlockSize(block_)) * 2;
  if (want < 64) want = 64;
  if (want < size) want = size;
  if (want > INT32_MAX) want = INT32_MAX;
  if (ResizeBlock(block_, static_cast<int32_t>(want))) return true;
  return ResizeBlock(block_, size);
}

namespace {
// The read of both memory streams: nothing for a count of 0, failure at the end.
bool ReadBytes(const unsigned char* data, int32_t length, int32_t& position, void* buffer, int32_t count,
               int32_t* got) {
  if (got) *got = 0;
  if (count == 0) return true;
  if (count < 0 || position >= length) return false;
  int32_t n = count < length - position ? count : length - position;
  std::memcpy(buffer, data + position, static_cast<size_t>(n));
  position += n;
  if (got) *got = n;
  return true;
}
}  // namespace

bool MemoryStream::Read(void* buffer, int32_t count, int32_t* got) {
  return ReadBytes(Data(), length_, position_, buffer, count, got);
}

bool MemoryStream::Write(const void* buffer, int32_t count) {
  if (failed_) return false;
  if (!block_ && length_ == 0) {
    block_ = NewBlock(0);
    ownsBlock_ = true;
  }
  if (!block_) {
    failed_ = true;
    return false;
  }
  if (count <= 0) return count == 0;
  if (count > INT32_MAX - position_) return false;
  int32_t end = position_ + count;
  if (end > length_) {
    if (!Reserve(end)) {
      failed_ = true;
      return false;
    }
    length_ = end;
  }
  std::memcpy(static_cast<unsigned char*>(block_->data) + position_, buffer, static_cast<size_t>(count));
  position_ = end;
  return true;
}

bool MemoryStream::Close() { return !failed_; }
bool MemoryStream::AtEnd() { return position_ >= length_; }

bool MemoryStream::SetPosition(int32_t position) {
  position_ = position < 0 ? 0 : position > length_ ? length_ : position;
  return true;
}

int32_t MemoryStream::GetLength() { return length_; }

bool MemoryStream::SetLength(int32_t length) {
  if (length < 0) length = 0;
  if (!block_) {
    if (length == 0) return true;
    block_ = NewBlock(0);
    ownsBlock_ = true;
  }
  if (!Reserve(length)) return false;
  // Bytes that come into view are zero, not what the heap held.
  if (length > length_)
    std::memset(static_cast<unsigned char*>(block_->data) + length_, 0, static_cast<size_t>(length - length_));
  length_ = length;
  if (position_ > length_) position_ = length_;
  return true;
}

int32_t MemoryStream::GetPosition() { return position_; }

MemoryBlock* MemoryStream::Block() {
  if (block_ && block_->size > length_) ResizeBlock(block_, length_);
  return block_;
}

bool ReadOnlyMemoryStream::Read(void* buffer, int32_t count, int32_t* got) {
  return ReadBytes(start_, length_, position_, buffer, count, got);
}

bool ReadOnlyMemoryStream::Write(const void*, int32_t) {
  ReportAssertion(kAssertConsistency, "file", 201);
  return false;
}

bool ReadOnlyMemoryStream::SetLength(int32_t) {
  ReportAssertion(kAssertConsistency, "file", 207);
  return false;
}

bool ReadOnlyMemoryStream::SetPosition(int32_t position) {
  position_ = position < 0 ? 0 : position > length_ ? length_ : position;
  return true;
}

}  // namespace vx
