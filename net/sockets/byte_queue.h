// A first-in first-out queue of bytes: appended at the back, taken from the
// front without moving what stays, for the socket layer's send and receive
// buffers.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vx {
namespace net {

class ByteQueue {
 public:
  size_t size() const { return bytes_.size() - head_; }
  bool empty() const { return size() == 0; }
  const unsigned char* data() const { return bytes_.data() + head_; }
  void Append(const void* bytes, size_t n);
  // Room for n more bytes at the back, to be filled and then kept with Commit.
  unsigned char* Reserve(size_t n);
  void Commit(size_t n);
  // Drops the first n bytes (at most size()).
  void Consume(size_t n);
  void Clear();

 private:
  std::vector<unsigned char> bytes_;
  size_t head_ = 0;  // bytes before it are consumed
  size_t reserved_ = 0;
};

}  // namespace net
}  // namespace vx
