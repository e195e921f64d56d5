// Trees of the database file: a handle walks, seeks, inserts (splitting full
// nodes), kills and updates items. The catalog is tree 0; it names every
// other tree and holds its root page.
#pragma once
#include <cstdint>
#include <vector>

#include "db/storage/database_file.h"
#include "db/storage/deferred_records.h"

namespace vx {
namespace db {

struct NodePos {
  uint32_t page;
  int32_t offset;  // of the current item in the node's item area
};

class TreeHandle {
 public:
  // keyColumns: the column ids that make a record's key (none: the row id).
  // filter: only items whose key begins with these bytes match.
  TreeHandle(DatabaseFile* db, uint32_t tree, std::vector<uint8_t> keyColumns = {},
             std::vector<uint8_t> filter = {});
  ~TreeHandle();
  TreeHandle(const TreeHandle&) = delete;
  TreeHandle& operator=(const TreeHandle&) = delete;

  DatabaseFile* Database() const { return db_; }
  uint32_t Tree() const { return tree_; }

  // The next item in key order, live or dead. False at the end or on failure
  // (the database's fault then tells which).
  bool Next();
  // The next live item that matches the filter.
  bool NextMatching();
  // After a Seek: stays on the item there when it is live and matches (the
  // next step then moves past it), else as NextMatching.
  bool CurrentOrNextMatching();
  // Positions where an item with the key belongs; *found when a live item with
  // that key exists there.
  bool Seek(const uint8_t* key, int32_t length, bool* found) {
    descents_ = 0;
    return SeekTo(key, length, found);
  }
  bool Seek(const std::vector<uint8_t>& key, bool* found) {
    return Seek(key.data(), static_cast<int32_t>(key.size()), found);
  }
  // Inserts a whole item at the position of the last Seek; the handle then
  // stands on it.
  bool Insert(const uint8_t* item, int32_t length);
  // A new live record: takes a fresh row id, seeks its key, inserts.
  bool InsertRecord(const uint8_t* payload, int32_t length, uint32_t* rowId = nullptr);
  // The same, at the place of the last Seek of this record's key.
  bool InsertRecordHere(const uint8_t* payload, int32_t length);
  bool KillCurrent();
  // Replaces the current record: the old version dies; the new one gets a
  // fresh row id and goes in at once when its key is unchanged, else when
  // deferred re-inserts are flushed (commit, Close) so a scan never meets it.
  bool UpdateCurrent(const uint8_t* payload, int32_t length);

  bool HasCurrent() const { return !current_.empty(); }
  const uint8_t* CurrentItem() const { return current_.data(); }
  int32_t CurrentLength() const { return static_cast<int32_t>(current_.size()); }
  const uint8_t* CurrentPayload() const { return current_.data() + kItemHeaderSize; }
  int32_t CurrentPayloadLength() const { return CurrentLength() - kItemHeaderSize; }
  bool CurrentIsLive() const { return HasCurrent() && current_[2] == kItemLive; }
  bool CurrentMatches();

  // The key of an item of a leaf (or interior node) of the given kind.
  bool KeyOf(const uint8_t* item, int32_t length, uint32_t tag, std::vector<uint8_t>* key) const;
  bool RecordKeyOf(const uint8_t* payload, int32_t length, std::vector<uint8_t>* key) const;
  const std::vector<uint8_t>& KeyColumns() const { return keyColumns_; }

  // Runs the deferred re-inserts (false when one failed); DropDeferred forgets them.
  bool FlushDeferred();
  void DropDeferred() { deferred_.Clear(); }
  // Deferred records whose key equals key (for uniqueness checks).
  bool DeferredHasKey(const std::vector<uint8_t>& key);
  size_t DeferredBytesInMemory() const { return deferred_.BytesInMemory(); }

  static constexpr int32_t kMaxDepth = 32;

 private:
  bool SeekTo(const uint8_t* key, int32_t length, bool* found);
  bool SeekTo(const std::vector<uint8_t>& key, bool* found) {
    return SeekTo(key.data(), static_cast<int32_t>(key.size()), found);
  }
  // A walk from one place enters each page at most once in a sound tree; a
  // damaged one whose separators share children would make it go round.
  bool Descend(uint32_t child);
  bool Sync();
  bool Refind();
  void LoadCurrent(const PageRef& page, int32_t offset);
  bool Root(uint32_t* root);
  bool SetRoot(uint32_t root);
  bool InsertAt(std::vector<NodePos>& path, size_t level, const uint8_t* item, int32_t length, bool* split);
  bool LookAheadFound(const std::vector<uint8_t>& key);

  DatabaseFile* db_;
  uint32_t tree_;
  std::vector<uint8_t> keyColumns_;
  std::vector<uint8_t> filter_;
  std::vector<NodePos> stack_;
  bool fresh_ = true;
  bool atEnd_ = false;
  bool positioned_ = false;
  uint32_t currentTag_ = 0;
  std::vector<uint8_t> current_;
  std::vector<uint8_t> seekKey_;
  uint64_t epoch_ = 0;
  uint32_t descents_ = 0;  // pages entered by Next since the walk was placed
  DeferredRecords deferred_;
  mutable std::vector<uint8_t> scratch_;
};

// Creates an empty tree under a name; *tree gets its number.
bool CreateTree(DatabaseFile* db, const char* name, uint32_t* tree);
// The tree named so (names compare ignoring case); false when there is none.
bool FindTree(DatabaseFile* db, const char* name, uint32_t* tree);
// A live item: u16 length, "A", the current generation, then payload.
std::vector<uint8_t> MakeItem(DatabaseFile* db, const uint8_t* payload, int32_t length);

}  // namespace db
}  // namespace vx
