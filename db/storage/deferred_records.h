// The records a tree handle moved during a scan, kept in order until they go
// back into the tree: in memory up to a bound, the rest in a temporary stream
// (each as a u32 length in the processor's byte order, then its bytes), so a
// scan that moves every row of a large table needs no more memory than that.
#pragma once
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "base/bytestream/stream.h"

namespace vx {
namespace db {

class DeferredRecords {
 public:
  DeferredRecords() = default;
  ~DeferredRecords() { Clear(); }
  DeferredRecords(const DeferredRecords&) = delete;
  DeferredRecords& operator=(const DeferredRecords&) = delete;

  // keyHash: a hash of the record's key, for Find. False when the temporary
  // stream cannot be made or written.
  bool Add(std::vector<uint8_t> record, uint32_t keyHash);
  bool Empty() const { return memoryNext_ == memory_.size() && spillTaken_ == spillCount_; }
  // The oldest record not yet taken; false at the end or on a failed read.
  bool Front(std::vector<uint8_t>* record);
  void Pop();
  void Clear();
  // Whether a pending record with the key hash satisfies match. Only the
  // records added with that hash are tried (an index by hash keeps, for each
  // record, its hash and place), so a scan that checks every record it moves
  // against those moved before takes time n log n, not n squared.
  bool Find(uint32_t keyHash, const std::function<bool(const std::vector<uint8_t>&)>& match);

  size_t BytesInMemory() const { return memoryBytes_; }
  static constexpr size_t kMemoryLimit = 1 << 20;

 private:
  bool ReadAt(int32_t* position, std::vector<uint8_t>* record);

  std::vector<std::vector<uint8_t>> memory_;
  size_t memoryNext_ = 0;
  size_t memoryBytes_ = 0;
  Stream* spill_ = nullptr;
  int32_t spillEnd_ = 0;
  int32_t spillRead_ = 0;
  uint32_t spillCount_ = 0;
  uint32_t spillTaken_ = 0;
  // Key hash -> index in memory_, or position in the stream.
  std::unordered_multimap<uint32_t, size_t> memoryIndex_;
  std::unordered_multimap<uint32_t, int32_t> spillIndex_;
};

// A hash of key bytes for DeferredRecords.
uint32_t DeferredKeyHash(const std::vector<uint8_t>& key);

}  // namespace db
}  // namespace vx
