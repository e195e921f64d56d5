// One open database file: its header, the bounded page cache and the
// transaction. Changed pages stay in the cache until commit; commit writes a
// rollback journal of the pages it will overwrite before it touches the file,
// so a crash at any point leaves the last committed state recoverable.
#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "db/storage/db_storage.h"
#include "db/storage/format.h"

namespace vx {
namespace db {

class TreeHandle;

// Why the last failing call failed.
enum class DbFault {
  kNone,
  kDamaged,      // the file's contents break the format
  kWriteFailed,  // the file could not be written or flushed
  kReadFailed,   // a read came back short
  kUnusable,     // an earlier commit failed half way; reopen to recover
  kNotFound,     // there is no such file
  kInUse,        // another program holds the file
  kNeedsRecovery,  // a read-only open met a cut commit; opening to write recovers it
  kIdsUsedUp,    // the transaction took the id counter past its last number
};

struct CachedPage {
  uint8_t bytes[kPageSize];
  uint32_t number;
  int32_t pins;
  bool changed;
  CachedPage* newer;  // most-recently-used list
  CachedPage* older;
  // Offsets of the page's items, for a binary search by key; built on need,
  // kept up to date by an insert, dropped when a split or purge moves items.
  std::vector<int32_t> offsets;
  bool offsetsValid;
  // A table leaf's items' key heads (see TreeHandle::SeekTo), 0 until
  // computed, for the key columns they were computed with; they follow the
  // offsets.
  std::vector<uint64_t> heads;
  std::vector<uint8_t> headColumns;
};

class DatabaseFile;

// The cached pages by page number: a slot per page up to the highest cached.
class PageIndex {
 public:
  CachedPage* Find(uint32_t n) const { return n < slots_.size() ? slots_[n] : nullptr; }
  void Put(uint32_t n, CachedPage* p) {
    if (n >= slots_.size()) slots_.resize(size_t(n) + 1, nullptr);
    if (!slots_[n]) ++count_;
    slots_[n] = p;
  }
  void Erase(uint32_t n) {
    if (n < slots_.size() && slots_[n]) {
      slots_[n] = nullptr;
      --count_;
    }
  }
  void Clear() {
    slots_.clear();
    count_ = 0;
  }
  size_t size() const { return count_; }

 private:
  std::vector<CachedPage*> slots_;
  size_t count_ = 0;
};

// A pinned page: pinned pages are never evicted.
class PageRef {
 public:
  PageRef() = default;
  PageRef(DatabaseFile* db, CachedPage* p) : db_(db), page_(p) {}
  PageRef(PageRef&& o) noexcept : db_(o.db_), page_(o.page_) { o.page_ = nullptr; }
  PageRef& operator=(PageRef&& o) noexcept;
  PageRef(const PageRef&) = delete;
  PageRef& operator=(const PageRef&) = delete;
  ~PageRef() { Release(); }
  void Release();
  explicit operator bool() const { return page_ != nullptr; }
  uint8_t* bytes() const { return page_->bytes; }
  uint8_t* items() const { return page_->bytes + kPageHeaderSize; }
  uint32_t number() const { return page_->number; }
  uint32_t tag() const { return Get32(page_->bytes + kPageTag); }
  int32_t used() const { return Get16(page_->bytes + kPageUsed); }
  void setUsed(int32_t n) { Put16(page_->bytes + kPageUsed, static_cast<uint32_t>(n)); }
  CachedPage* page() const { return page_; }
  // The items' offsets (see CachedPage); ItemsMoved() after changing them.
  const std::vector<int32_t>& Offsets();
  // The key heads of the items in Offsets() order, for these key columns.
  std::vector<uint64_t>& Heads(const std::vector<uint8_t>& keyColumns);
  void ItemsMoved() { page_->offsetsValid = false; }
  // An item of length n went in at offset p: the offsets follow in place.
  void ItemInserted(int32_t p, int32_t n);

 private:
  DatabaseFile* db_ = nullptr;
  CachedPage* page_ = nullptr;
};

class DatabaseFile {
 public:
  // nil on failure; *fault says why.
  static DatabaseFile* Create(DbStorage& storage, const char* path, DbFault* fault);
  static DatabaseFile* Open(DbStorage& storage, const char* path, DbFault* fault);
  // Never writes: a file that needs recovery is refused (kNeedsRecovery) and
  // left alone, a stale journal stays, and dead items are not purged.
  static DatabaseFile* OpenReadOnly(DbStorage& storage, const char* path, DbFault* fault);
  ~DatabaseFile();  // discards an open transaction; use Close to keep it

  // Commits what is open and closes the file. False when the commit failed
  // (the file is then recovered at the next open).
  bool Close();
  bool Commit();
  void Rollback();

  // Numbers from 1 (0 names the catalog). The counter never wraps: a
  // transaction that takes it past its last number cannot be committed, only
  // rolled back (a vacuum renumbers the file from 1).
  uint32_t NextId() {
    if (idCounter_ == 0) {
      idsUsedUp_ = true;
      return 0xFFFFFFFFu;
    }
    return idCounter_++;
  }
  uint32_t Generation() const { return generation_; }
  uint32_t IdCounter() const { return idCounter_; }
  void RaiseIdCounter(uint32_t v) {
    if (v > idCounter_) idCounter_ = v;
  }
  // The header as last committed, and the file's length in bytes.
  const uint8_t* CommittedHeader() const { return diskHeader_; }
  int64_t FileLength() const { return fileLength_; }
  uint32_t PageCount() const { return pageCount_; }
  uint32_t CatalogRoot() const { return catalogRoot_; }
  void SetCatalogRoot(uint32_t n);
  bool ReadOnly() const { return readOnly_; }

  PageRef GetPage(uint32_t n);
  // Removes the items that committed transactions killed from a cached table
  // leaf (marking it changed); *offset, an item's offset, follows its item (or
  // the next one left). False when there were none.
  bool PurgeCommittedDead(const PageRef& page, int32_t* offset);
  void MarkChanged(const PageRef& page);
  PageRef AllocatePage(uint32_t tag, bool ownOrigin, uint32_t origin);

  DbFault Fault() const { return fault_; }
  void SetFault(DbFault f) { fault_ = f; }
  void ClearFault() { fault_ = unusable_ ? DbFault::kUnusable : DbFault::kNone; }

  // Structural changes move items; open tree handles re-find their item by key
  // when this has moved on since they last looked.
  uint64_t Epoch() const { return epoch_; }
  void BumpEpoch() { ++epoch_; }

  // Tree roots by tree number: a cache over the catalog, emptied by rollback.
  bool CachedRoot(uint32_t tree, uint32_t* root) const;
  void CacheRoot(uint32_t tree, uint32_t root) { roots_[tree] = root; }

  void RegisterHandle(TreeHandle* h) { handles_.push_back(h); }
  void UnregisterHandle(TreeHandle* h);
  // Re-inserts that open handles deferred; commit runs them first.
  bool FlushDeferred();

  // Pages cached now, and the limit of clean pages kept.
  int32_t CachedPages() const { return static_cast<int32_t>(cache_.size()); }
  static constexpr int32_t kCacheLimit = 1024;

  static std::string JournalPath(const char* path) { return std::string(path) + "-journal"; }
  // Removes the journal between transactions and puts its removal on the
  // disk, so that no power cut can bring it back beside another file put in
  // this one's place. False when that failed.
  bool RemoveJournal();

 private:
  DatabaseFile(DbStorage& storage, Stream* s, const char* path, bool readOnly);
  static DatabaseFile* OpenWith(DbStorage& storage, const char* path, DbFault* fault, bool neverWrite);
  bool ReadHeader();
  enum class JournalState { kNone, kPartial, kWhole, kLive };
  bool ReadJournal(const uint8_t* header, std::vector<uint8_t>* journal, JournalState* state);
  bool Recover(const std::vector<uint8_t>* journal);
  bool JournalFits(const std::vector<uint8_t>& journal);
  bool WriteJournal(const uint8_t* words);
  void CloseJournal();
  bool WriteAt(int64_t offset, const void* bytes, int32_t n);
  bool WriteWord(int offset, uint32_t v);
  void Unpin(CachedPage* p);
  void Touch(CachedPage* p);
  void Adopt(CachedPage* p, uint32_t n);
  void Unlink(CachedPage* p);
  void EvictClean();
  void DropCache(bool changedOnly);
  void EndTransaction();
  bool ValidatePage(const uint8_t* bytes, uint32_t n);
  bool PurgeDead(uint8_t* bytes);
  void FailWrite();

  friend class PageRef;

  DbStorage& storage_;
  Stream* stream_;
  std::string path_;
  bool readOnly_;
  Stream* journal_ = nullptr;  // open from the first commit until close
  bool neverWrite_ = false;  // opened read-only by choice
  bool unusable_ = false;
  DbFault fault_ = DbFault::kNone;

  uint32_t generation_ = 1;
  uint32_t idCounter_ = 1;
  uint32_t committedIdCounter_ = 1;
  bool idsUsedUp_ = false;
  uint32_t catalogRoot_ = 0;
  uint32_t pageCount_ = 0;
  uint32_t committedPageCount_ = 0;
  int64_t fileLength_ = 0;
  uint32_t committedCatalogRoot_ = 0;
  uint8_t diskHeader_[kHeaderSize] = {};  // the header as last committed
  bool inTransaction_ = false;
  uint32_t changedChain_ = kChainEnd;
  uint64_t epoch_ = 0;

  PageIndex cache_;
  CachedPage* newest_ = nullptr;
  CachedPage* oldest_ = nullptr;
  std::vector<CachedPage*> changed_;
  std::unordered_map<uint32_t, uint32_t> roots_;
  std::vector<TreeHandle*> handles_;
};

}  // namespace db
}  // namespace vx
