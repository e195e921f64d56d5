// Lays out an application descriptor the way an image's data section holds
// it: 32-bit words, string records with their buffers, pointers between them.
// The block never moves, so the pointers stay valid.
#pragma once
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "runtime/loader/image_bounds.h"

namespace coretest {

class DataSectionBuilder {
 public:
  explicit DataSectionBuilder(uint32_t capacity = 65536) : bytes_(capacity, 0) {}
  uint32_t Address(uint32_t offset) const {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(bytes_.data() + offset));
  }
  // Appends words; returns the address of the first.
  uint32_t Words(std::initializer_list<uint32_t> words) { return Words(std::vector<uint32_t>(words)); }
  uint32_t Words(const std::vector<uint32_t>& words) {
    uint32_t at = used_;
    for (uint32_t w : words) {
      std::memcpy(&bytes_[used_], &w, 4);
      used_ += 4;
    }
    return Address(at);
  }
  uint32_t Bytes(const std::vector<unsigned char>& b) {
    uint32_t at = used_;
    if (!b.empty()) std::memcpy(&bytes_[used_], b.data(), b.size());
    used_ += static_cast<uint32_t>((b.size() + 3) / 4 * 4);
    return Address(at);
  }
  // A string record (count 1) and its buffer.
  uint32_t String(const std::string& text) {
    std::vector<unsigned char> buffer;
    buffer.push_back(static_cast<unsigned char>(text.size() < 256 ? text.size() : 255));
    buffer.insert(buffer.end(), text.begin(), text.end());
    buffer.push_back(0);
    uint32_t b = Bytes(buffer);
    uint32_t n = static_cast<uint32_t>(text.size());
    return Words({1, b, n, n});
  }
  void Patch(uint32_t address, uint32_t value) {
    std::memcpy(reinterpret_cast<void*>(static_cast<uintptr_t>(address)), &value, 4);
  }
  const unsigned char* data() const { return bytes_.data(); }
  uint32_t size() const { return static_cast<uint32_t>(bytes_.size()); }

 private:
  std::vector<unsigned char> bytes_;
  uint32_t used_ = 0;
};

inline uint32_t Routine(void (*f)()) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(f)); }

}  // namespace coretest
