// Records a tree handle moved during a scan, kept until they go back into the tree.
#include "db/storage/deferred_records.h"

#include <cstring>

namespace vx {
namespace db {
// Keeps records in a first-in, first-out queue that starts in memory and spills to a temporary
// stream once a byte limit is reached. Front copies the oldest record and Pop drops it, taking
// everything in memory before anything spilled. Two indexes map a key's hash to a record's place,
// so Find can look up a waiting record; different keys may share a hash, so the caller's match
// decides.
uint32_t DeferredKeyHash(const std::vector<uint8_t>& key) {
  uint32_t h = 2166136261u;
  for (uint8_t b : key) h = (h ^ b) * 16777619u;
  return h;
}

bool DeferredRecords::Add(std::vector<uint8_t> record, uint32_t keyHash) {
  if (spillCount_ == spillTaken_ && memoryBytes_ + record.size() <= kMemoryLimit) {
    memoryBytes_ += record.size();
    memoryIndex_.emplace(keyHash, memory_.size());
    memory_.push_back(std::move(record));
    return true;
  }
  // Beyond the bound, and after the first spilled record (so the order holds),
  // records go to the temporary stream.
  if (!spill_) {
    spill_ = FileStream::CreateTemporary();
    if (!spill_) return false;
  }
  uint32_t n = static_cast<uint32_t>(record.size());
  // The length goes in front of the bytes: a 10-byte record at 0 moves spillEnd_ to 14. After a
  // failed write spillEnd_ stays put, so the next Add writes over the partial record.
  if (!spill_->SetPosition(spillEnd_) || !spill_->Write(&n, 4) || !spill_->Write(record.data(), int32_t(n))) return false;
  spillIndex_.emplace(keyHash, spillEnd_);
  spillEnd_ += 4 + int32_t(n);
  ++spillCount_;
  return true;
}

bool DeferredRecords::ReadAt(int32_t* position, std::vector<uint8_t>* record) {
  uint32_t n = 0;
  int32_t got = 0;
  if (!spill_->SetPosition(*position) || !spill_->Read(&n, 4, &got) || got != 4 || n > uint32_t(spillEnd_)) return false;
  record->resize(n);
  if (!spill_->Read(record->data(), int32_t(n), &got) || got != int32_t(n)) return false;
  *position += 4 + int32_t(n);
  return true;
}

bool DeferredRecords::Front(std::vector<uint8_t>* record) {
  if (memoryNext_ < memory_.size()) {
    *record = memory_[memoryNext_];
    return true;
  }
  if (spillTaken_ == spillCount_) return false;
  // Reading through a copy leaves spillRead_ alone; only Pop moves on.
  int32_t at = spillRead_;
  return ReadAt(&at, record);
}

void DeferredRecords::Pop() {
  if (memoryNext_ < memory_.size()) {
    memoryBytes_ -= memory_[memoryNext_].size();
    // Frees the bytes at once but keeps the emptied slot, since memoryIndex_ holds positions in
    // memory_.
    std::vector<uint8_t>().swap(memory_[memoryNext_]);
    if (++memoryNext_ == memory_.size()) {
      memory_.clear();
      memoryIndex_.clear();
      memoryNext_ = 0;
    }
    return;
  }
  if (spillTaken_ == spillCount_) return;
  uint32_t n = 0;
  int32_t got = 0;
  if (spill_->SetPosition(spillRead_) && spill_->Read(&n, 4, &got) && got == 4) spillRead_ += 4 + int32_t(n);
  // Taking the last spilled record closes the stream and lets Add use memory again.
  if (++spillTaken_ == spillCount_) Clear();
}

void DeferredRecords::Clear() {
  memory_.clear();
  memoryNext_ = 0;
  memoryBytes_ = 0;
  if (spill_) {
    spill_->Close();  // a temporary stream goes away when closed
    delete spill_;
    spill_ = nullptr;
  }
  spillEnd_ = spillRead_ = 0;
  spillCount_ = spillTaken_ = 0;
  memoryIndex_.clear();
  spillIndex_.clear();
}

bool DeferredRecords::Find(uint32_t keyHash, const std::function<bool(const std::vector<uint8_t>&)>& match) {
  // Records already taken out are passed over.
  auto inMemory = memoryIndex_.equal_range(keyHash);
  for (auto it = inMemory.first; it != inMemory.second; ++it)
    if (it->second >= memoryNext_ && match(memory_[it->second])) return true;
  std::vector<uint8_t> record;
  auto spilled = spillIndex_.equal_range(keyHash);
  for (auto it = spilled.first; it != spilled.second; ++it) {
    int32_t at = it->second;
    // Spilled records leave in offset order, so a lower offset has been popped.
    if (at < spillRead_) continue;
    if (!ReadAt(&at, &record)) return false;
    if (match(record)) return true;
  }
  return false;
}

}  // namespace db
}  // namespace vx
