// The byte queue of the socket buffers.
#include "net/sockets/byte_queue.h"

#include <cstring>

namespace vx {
namespace net {

void ByteQueue::Append(const void* bytes, size_t n) {
  if (n == 0) return;
  std::memcpy(Reserve(n), bytes, n);
  Commit(n);
}

unsigned char* ByteQueue::Reserve(size_t n) {
  // Consumed bytes are reclaimed once they are at least half the storage, so
  // each byte is moved at most once on average.
  if (head_ > 0 && head_ >= bytes_.size() / 2) {
    bytes_.erase(bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(head_));
    head_ = 0;
  }
  size_t used = bytes_.size();
  bytes_.resize(used + n);
  reserved_ = n;
  return bytes_.data() + used;
}

void ByteQueue::Commit(size_t n) {
  if (n > reserved_) n = reserved_;
  bytes_.resize(bytes_.size() - reserved_ + n);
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
  bytes_.clear();
  // A queue that once held a flood gives its storage back; a small one keeps
  // it for the next message.
  if (bytes_.capacity() > 256 * 1024) bytes_.shrink_to_fit();
  head_ = 0;
  reserved_ = 0;
}

}  // namespace net
}  // namespace vx
