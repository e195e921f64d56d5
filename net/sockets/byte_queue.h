// A first-in first-out queue of bytes: appended at the back, taken from the
// front without moving what stays, for the socket layer's send and receive
// buffers. Room reserved for a receive is not cleared first.
#pragma once
#include <cstddef>
#include <cstdint>

namespace vx {
namespace net {

class ByteQueue {
 public:
  ByteQueue() = default;
  ~ByteQueue();
  ByteQueue(const ByteQueue&) = delete;
  ByteQueue& operator=(const ByteQueue&) = delete;

  size_t size() const { return tail_ - head_; }
  bool empty() const { return tail_ == head_; }
  const unsigned char* data() const { return bytes_ + head_; }
  // False (nothing appended) when memory runs out.
  bool Append(const void* bytes, size_t n);
  // Room for n more bytes at the back, to be filled and then kept with
  // Commit; nil when memory runs out.
  unsigned char* Reserve(size_t n);
  void Commit(size_t n);
  // Drops the first n bytes (at most size()).
  void Consume(size_t n);
  void Clear();

 private:
  unsigned char* bytes_ = nullptr;
  size_t capacity_ = 0;
  size_t head_ = 0;  // bytes before it are consumed
  size_t tail_ = 0;
  size_t reserved_ = 0;
};

}  // namespace net
}  // namespace vx
