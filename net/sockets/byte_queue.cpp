// The byte queue of the socket buffers.
#include "net/sockets/byte_queue.h"

#include <cstdlib>
#include <cstring>

namespace vx {
namespace net {

namespace {
// A queue that once held a flood gives its storage back when it empties; a
// small one keeps it for the next message.
constexpr size_t kKeptCapacity = 256 * 1024;
}  // namespace

ByteQueue::~ByteQueue() { std::free(bytes_); }

bool ByteQueue::Append(const void* bytes, size_t n) {
  if (n == 0) return true;
  unsigned char* into = Reserve(n);
  if (!into) return false;
  std::memcpy(into, bytes, n);
  Commit(n);
  return true;
}

unsigned char* ByteQueue::Reserve(size_t n) {
  reserved_ = 0;
  if (capacity_ - tail_ < n) {
    // Consumed bytes at the front are reclaimed before the storage grows, so
    // each byte moves at most once on average.
    if (head_ > 0) {
      std::memmove(bytes_, bytes_ + head_, tail_ - head_);
      tail_ -= head_;
      head_ = 0;
    }
    if (capacity_ - tail_ < n) {
      size_t wanted = capacity_ ? capacity_ : 4096;
      while (wanted - tail_ < n) {
        if (wanted > SIZE_MAX / 2) return nullptr;
        wanted *= 2;
      }
      unsigned char* grown = static_cast<unsigned char*>(std::realloc(bytes_, wanted));
      if (!grown) return nullptr;
      bytes_ = grown;
      capacity_ = wanted;
    }
  }
  reserved_ = n;
  return bytes_ + tail_;
}

void ByteQueue::Commit(size_t n) {
  tail_ += n < reserved_ ? n : reserved_;
  reserved_ = 0;
}

void ByteQueue::Consume(size_t n) {
  if (n >= size()) {
    Clear();
    return;
  }
  head_ += n;
}

void ByteQueue::Clear() {
  head_ = tail_ = reserved_ = 0;
  if (capacity_ > kKeptCapacity) {
    std::free(bytes_);
    bytes_ = nullptr;
    capacity_ = 0;
  }
}

}  // namespace net
}  // namespace vx
