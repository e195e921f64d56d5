// Trees of the database file: walking, seeking, inserting with splits, killing and updating items.
#include "db/storage/btree.h"

#include <cstring>
#include <string>

#include "base/memory/assertion.h"
#include "base/strings/string.h"
#include "db/tables/record_format.h"

namespace vx {
namespace db {
namespace {

// Leaves hold records or catalog entries; the other kind of page, kInteriorNode, holds separators
// that name child pages.
bool IsLeaf(uint32_t tag) { return tag == kTableLeaf || tag == kCatalogLeaf; }

int32_t ItemLength(const uint8_t* items, int32_t off) { return Get16(items + off); }

// The number of leaf items a run of items stands for.
// A key's first seven bytes (0 past its end) and its length up to 7, plus 1:
// where two heads differ they order as the keys do (a prefix first); where
// they are equal the keys must be compared.
uint64_t KeyHead(const uint8_t* key, int32_t n) {
  // Key "AB" gives 41 42 00 00 00 00 00 03 and "AB" plus a zero byte ends in 04, so the prefix
  // sorts first. Lengths of 7 and more all end in 08. The last byte is at least 1, so a head is
  // never 0, which SeekTo uses as the mark of one not yet computed.
  uint64_t h = 0;
  for (int32_t i = 0; i < 7; ++i) h = h << 8 | (i < n ? key[i] : 0);
  return h << 8 | uint64_t((n < 7 ? n : 7) + 1);
}

// The number of leaf items the run from "from" to "to" stands for: one per item in a leaf, dead
// ones included, and in an interior node the sum of the counts its separators carry. Both offsets
// must be item boundaries.
uint32_t CountEntries(const uint8_t* items, int32_t from, int32_t to, uint32_t tag) {
  uint32_t n = 0;
  for (int32_t off = from; off < to; off += ItemLength(items, off))
    n += tag == kInteriorNode ? Get16(items + off + kItemHeaderSize) : 1;
  return n;
}

// Builds an interior item: the common header (length, state, generation), then the count, the
// child page and the key bytes. The count has 16 bits and stays at 0xFFFF when there are more
// entries.
std::vector<uint8_t> MakeSeparator(DatabaseFile* db, const std::vector<uint8_t>& key, uint32_t count,
                                   uint32_t child) {
  int32_t len = kSeparatorHeaderSize + static_cast<int32_t>(key.size());
  if (len > kItemAreaSize) ReportAssertion(kAssertConsistency, "vxdbThumb", __LINE__);
  std::vector<uint8_t> s(static_cast<size_t>(len));
  Put16(s.data(), static_cast<uint32_t>(len));
  s[2] = kItemLive;
  Put24(s.data() + 3, db->Generation());
  Put16(s.data() + 6, count > 0xFFFF ? 0xFFFF : count);
  Put32(s.data() + 8, child);
  if (!key.empty()) std::memcpy(s.data() + kSeparatorHeaderSize, key.data(), key.size());
  return s;
}

}  // namespace

// Puts the item header before a payload; the length field counts the header too. For a record the
// first four payload bytes are the row id, which the caller fills in afterwards.
std::vector<uint8_t> MakeItem(DatabaseFile* db, const uint8_t* payload, int32_t length) {
  std::vector<uint8_t> item(static_cast<size_t>(length + kItemHeaderSize));
  Put16(item.data(), static_cast<uint32_t>(item.size()));
  item[2] = kItemLive;
  Put24(item.data() + 3, db->Generation());
  if (length > 0) std::memcpy(item.data() + kItemHeaderSize, payload, static_cast<size_t>(length));
  return item;
}

TreeHandle::TreeHandle(DatabaseFile* db, uint32_t tree, std::vector<uint8_t> keyColumns,
                       std::vector<uint8_t> filter)
    : db_(db), tree_(tree), keyColumns_(std::move(keyColumns)), filter_(std::move(filter)) {
  db_->RegisterHandle(this);
}

// Deferred records still have to reach the tree, so they are flushed while the handle is
// registered. The result is dropped here; a caller that needs it calls FlushDeferred before.
TreeHandle::~TreeHandle() {
  FlushDeferred();
  db_->UnregisterHandle(this);
}

// Finds the root page through the cache, else by walking the catalog, whose payload holds the tree
// number at 0, the root at 4, the name length at 8 and the name from 12. The catalog is tree 0
// itself, so the cache has to answer for 0, or this lookup would call itself without end.
bool TreeHandle::Root(uint32_t* root) {
  if (db_->CachedRoot(tree_, root)) return true;
  TreeHandle catalog(db_, 0);
  while (catalog.NextMatching()) {
    const uint8_t* p = catalog.CurrentPayload();
    if (Get32(p) == tree_) {
      *root = Get32(p + 4);
      db_->CacheRoot(tree_, *root);
      return true;
    }
  }
  // An earlier fault is kept, since it tells why the walk ended; only a walk that ended without
  // one means that the entry is absent.
  if (db_->Fault() == DbFault::kNone) db_->SetFault(DbFault::kDamaged);
  return false;
}

// Called when the root splits. The root number is overwritten inside the catalog entry, whose
// length stays the same, so no item moves and no page can split from it.
bool TreeHandle::SetRoot(uint32_t root) {
  if (tree_ == 0) {
    db_->SetCatalogRoot(root);
    return true;
  }
  TreeHandle catalog(db_, 0);
  while (catalog.NextMatching()) {
    if (Get32(catalog.CurrentPayload()) != tree_) continue;
    const NodePos& at = catalog.stack_.back();
    PageRef page = db_->GetPage(at.page);
    if (!page) return false;
    db_->MarkChanged(page);
    Put32(page.items() + at.offset + kItemHeaderSize + 4, root);
    db_->CacheRoot(tree_, root);
    db_->BumpEpoch();
    return true;
  }
  if (db_->Fault() == DbFault::kNone) db_->SetFault(DbFault::kDamaged);
  return false;
}

// The sort key of an item, by the kind of page it comes from: built from the key columns for a
// record, from the name for a catalog entry, and stored ready-made in a separator. The length
// includes the item header. False means a malformed record or an unknown tag.
bool TreeHandle::KeyOf(const uint8_t* item, int32_t length, uint32_t tag, std::vector<uint8_t>* key) const {
  const uint8_t* payload = item + kItemHeaderSize;
  int32_t n = length - kItemHeaderSize;
  switch (tag) {
    case kTableLeaf:
      return RecordKey(payload, n, keyColumns_.data(), static_cast<int32_t>(keyColumns_.size()), key);
    case kCatalogLeaf:
      CatalogKey(payload + 12, static_cast<int32_t>(Get32(payload + 8)), key);
      return true;
    case kInteriorNode:
      key->assign(item + kSeparatorHeaderSize, item + length);
      return true;
    default:
      ReportAssertion(kAssertConsistency, "vxdbThumb", __LINE__);
      return false;
  }
}

bool TreeHandle::RecordKeyOf(const uint8_t* payload, int32_t length, std::vector<uint8_t>* key) const {
  return RecordKey(payload, length, keyColumns_.data(), static_cast<int32_t>(keyColumns_.size()), key);
}

// The handle keeps its own copy of the item, so the copy outlives the page reference and lets
// Refind look for the item after the page has changed. An offset at the end of the items leaves
// the copy empty, which means no current item.
void TreeHandle::LoadCurrent(const PageRef& page, int32_t offset) {
  currentTag_ = page.tag();
  if (offset < page.used()) {
    const uint8_t* item = page.items() + offset;
    current_.assign(item, item + ItemLength(page.items(), offset));
  } else {
    current_.clear();
  }
}

// Each change of a tree raises the database's epoch, so an equal epoch proves that the stacked
// offsets still hold. A handle not yet positioned, or at its end, has no offsets to lose and just
// takes the new epoch.
bool TreeHandle::Sync() {
  if (epoch_ == db_->Epoch()) return true;
  if (!positioned_ || atEnd_) {
    epoch_ = db_->Epoch();
    return true;
  }
  return Refind();
}

// Finds the current item again after the tree changed under the handle: by its
// key, then by its exact payload (row ids make records unique). When it is gone
// the handle stands where it would have been.
bool TreeHandle::Refind() {
  if (current_.empty()) {
    // A copy, because SeekTo assigns seekKey_ from the bytes it is given, and those must not be
    // its own.
    std::vector<uint8_t> key = seekKey_;
    bool found;
    return SeekTo(key, &found);
  }
  // While fresh_ is set, the item at the place has not been handed out yet and Next returns it
  // instead of stepping over it. The seek below sets the flag, so the old value is put back once
  // the item is found.
  bool wasFresh = fresh_;
  std::vector<uint8_t> target = current_;
  std::vector<uint8_t> key;
  if (!KeyOf(target.data(), static_cast<int32_t>(target.size()), currentTag_, &key)) {
    db_->SetFault(DbFault::kDamaged);
    return false;
  }
  bool found;
  if (!SeekTo(key, &found)) return false;
  std::vector<NodePos> start = stack_;
  std::vector<uint8_t> startItem = current_;
  std::vector<uint8_t> k;
  // The seek may stop at the end of a leaf with no current item; Next then goes on into the
  // following leaf. The search ends at the first item with another key.
  for (bool more = HasCurrent() || Next(); more; more = Next()) {
    if (!KeyOf(current_.data(), CurrentLength(), currentTag_, &k)) break;
    if (k != key) break;
    // The header is left out of the comparison: a kill changes the state and generation there, and
    // the item must still be recognized.
    if (current_.size() == target.size() &&
        std::memcmp(current_.data() + kItemHeaderSize, target.data() + kItemHeaderSize,
                    target.size() - kItemHeaderSize) == 0) {
      fresh_ = wasFresh;
      return true;
    }
  }
  if (db_->Fault() != DbFault::kNone) return false;
  // Gone (rolled back, or purged after a commit): the handle stands before the
  // item that follows, on no item, so nothing can kill or replace another row.
  stack_ = start;
  current_.clear();
  // With no current item, a later Refind seeks by this key, so it has to be the key of the lost
  // item.
  seekKey_ = key;
  atEnd_ = false;
  fresh_ = true;
  epoch_ = db_->Epoch();
  return true;
}

// Steps to the next leaf item of any state, dead ones included; NextMatching does the filtering.
// The stack holds the path from the root as pages and offsets. An offset past the end pops its
// page, and the parent then steps over the separator just finished; a separator pushes its child.
bool TreeHandle::Next() {
  if (atEnd_) return false;
  if (!positioned_) {
    uint32_t root;
    if (!Root(&root)) return false;
    stack_.assign(1, NodePos{root, 0});
    positioned_ = true;
    fresh_ = true;
    epoch_ = db_->Epoch();
    descents_ = 0;
  } else if (!Sync()) {
    return false;
  }
  for (;;) {
    NodePos& pos = stack_.back();
    uint64_t before = db_->Epoch();
    PageRef page = db_->GetPage(pos.page);
    if (!page) return false;
    // At offset 0 nothing lies before the place that a purge could have removed, so only later
    // offsets need the new search. Refind rebuilds the stack, which ends the life of "pos", so the
    // loop starts over.
    if (db_->Epoch() != before && pos.offset > 0) {
      // The leaf came back from the file without the items an earlier commit
      // killed: the offset no longer holds, so find the place again.
      page.Release();
      if (!Refind()) return false;
      continue;
    }
    int32_t used = page.used();
    if (!fresh_ && pos.offset < used) pos.offset += ItemLength(page.items(), pos.offset);
    fresh_ = false;
    if (pos.offset >= used) {
      stack_.pop_back();
      if (stack_.empty()) {
        atEnd_ = true;
        current_.clear();
        return false;
      }
      continue;
    }
    uint32_t tag = page.tag();
    if (IsLeaf(tag)) {
      // Catalog leaves belong to tree 0 and to no other tree; a mismatch means that a page number
      // leads into the wrong tree.
      if ((tree_ == 0) != (tag == kCatalogLeaf)) {
        db_->SetFault(DbFault::kDamaged);
        return false;
      }
      LoadCurrent(page, pos.offset);
      epoch_ = db_->Epoch();
      return true;
    }
    if (stack_.size() >= size_t(kMaxDepth)) {
      db_->SetFault(DbFault::kDamaged);
      return false;
    }
    if (!Descend(Get32(page.items() + pos.offset + kItemHeaderSize + 2))) return false;
    // The child starts at offset 0 with its first item not yet seen, so the next round must not
    // step over it.
    fresh_ = true;
  }
}

// Counts the pages entered since the walk began. In a damaged file a child may point back to a
// page above it, and the depth limit alone would not stop a walk that keeps coming back at the
// same depth; with 10 pages the walk ends after 20 descents plus kMaxDepth.
bool TreeHandle::Descend(uint32_t child) {
  // Pages made while the walk runs count too: the bound follows the file.
  if (++descents_ > 2 * db_->PageCount() + kMaxDepth) {
    db_->SetFault(DbFault::kDamaged);
    return false;
  }
  stack_.push_back(NodePos{child, 0});
  return true;
}

// The filter is a prefix of the key: the item passes when its key starts with those bytes. For a
// live item under a filter the key stays in scratch_, where NextMatching reads it.
bool TreeHandle::CurrentMatches() {
  if (!CurrentIsLive()) return false;
  if (filter_.empty()) return true;
  if (!KeyOf(current_.data(), CurrentLength(), currentTag_, &scratch_)) return false;
  return scratch_.size() >= filter_.size() && std::memcmp(scratch_.data(), filter_.data(), filter_.size()) == 0;
}

// For use after a seek, which leaves the handle on an item not yet handed out: that item is taken
// first if it matches, and clearing fresh_ makes the next step pass it. If the tree has changed
// since, NextMatching finds the place again.
bool TreeHandle::CurrentOrNextMatching() {
  if (positioned_ && fresh_ && !atEnd_ && epoch_ == db_->Epoch() && CurrentMatches()) {
    fresh_ = false;
    return true;
  }
  return NextMatching();
}

bool TreeHandle::NextMatching() {
  if (!positioned_ && !filter_.empty()) {
    // Start at the first key the filter admits.
    bool found;
    if (!Seek(filter_, &found)) return false;
  }
  while (Next()) {
    if (CurrentMatches()) return true;
    // Only a live item has its key in scratch_; for a dead one CurrentMatches returns before it
    // builds the key, and the comparison would use that of another item.
    if (!filter_.empty() && CurrentIsLive()) {
      // Past the keys the filter admits.
      if (CompareKeys(scratch_.data(), static_cast<int32_t>(scratch_.size()), filter_.data(),
                      static_cast<int32_t>(filter_.size())) > 0) {
        atEnd_ = true;
        current_.clear();
        return false;
      }
    }
  }
  return false;
}

// Goes down from the root to a leaf and stands on the first item whose key is not smaller than the
// one sought. That item may be dead even when found is true, so a caller that wants the live one
// steps on from there, as the blob store does. When every key in the leaf is smaller, the place is
// the end of this leaf, where an insert appends.
bool TreeHandle::SeekTo(const uint8_t* key, int32_t length, bool* found) {
  *found = false;
  seekKey_.assign(key, key + length);
  uint32_t root;
  if (!Root(&root)) return false;
  stack_.assign(1, NodePos{root, 0});
  positioned_ = true;
  atEnd_ = false;
  fresh_ = true;
  for (;;) {
    NodePos& pos = stack_.back();
    PageRef page = db_->GetPage(pos.page);
    if (!page) return false;
    const uint8_t* items = page.items();
    int32_t used = page.used();
    uint32_t tag = page.tag();
    if (tag == kInteriorNode) {
      // Separators are in key order: the last live one whose key is smaller,
      // else the first live one.
      const std::vector<int32_t>& offsets = page.Offsets();
      // With separators "", "F" and "M", key "H" gives lo = 2 and chooses "F". Key "F" gives lo =
      // 1 and chooses "", because items with key "F" may also stand at the end of the page before
      // that separator.
      size_t lo = 0, hi = offsets.size();
      while (lo < hi) {
        size_t mid = (lo + hi) / 2;
        int32_t off = offsets[mid];
        int32_t len = ItemLength(items, off);
        if (CompareKeys(items + off + kSeparatorHeaderSize, len - kSeparatorHeaderSize, key, length) < 0) lo = mid + 1;
        else hi = mid;
      }
      int32_t chosen = -1;
      for (size_t i = lo; i-- > 0;) {
        if (items[offsets[i] + 2] == kItemLive) {
          chosen = offsets[i];
          break;
        }
      }
      for (size_t i = lo; chosen < 0 && i < offsets.size(); ++i)
        if (items[offsets[i] + 2] == kItemLive) chosen = offsets[i];
      // The walk down needs a live separator in each interior node, and the depth limit stops a
      // chain of pages that leads back into itself.
      if (chosen < 0 || stack_.size() >= size_t(kMaxDepth)) {
        db_->SetFault(DbFault::kDamaged);
        return false;
      }
      pos.offset = chosen;
      uint32_t child = Get32(items + chosen + kItemHeaderSize + 2);
      stack_.push_back(NodePos{child, 0});
      continue;
    }
    if ((tree_ == 0) != (tag == kCatalogLeaf)) {
      db_->SetFault(DbFault::kDamaged);
      return false;
    }
    // Items of every state stay in key order: the place is the first item
    // whose key is not smaller (a binary search over the item offsets); found
    // when a live item with the key follows.
    bool ok = true;
    // Compares the item at an offset with the sought key. A malformed record clears ok, which ends
    // the search and is reported as damage below, since the 0 returned then means nothing.
    auto compare = [&](int32_t off) {
      if (tag == kTableLeaf)
        return CompareRecordKey(items + off + kItemHeaderSize, ItemLength(items, off) - kItemHeaderSize,
                                keyColumns_.data(), static_cast<int32_t>(keyColumns_.size()), key, length, &scratch_, &ok);
      if (!KeyOf(items + off, ItemLength(items, off), tag, &scratch_)) {
        ok = false;
        return 0;
      }
      return CompareKeys(scratch_.data(), static_cast<int32_t>(scratch_.size()), key, length);
    };
    const std::vector<int32_t>& offsets = page.Offsets();
    // A table leaf's search compares key heads first: they sit together
    // beside the page, where the items they sum up lie all over it.
    std::vector<uint64_t>* heads = tag == kTableLeaf ? &page.Heads(keyColumns_) : nullptr;
    const uint64_t want = KeyHead(key, length);
    auto probe = [&](size_t i) {
      if (heads) {
        uint64_t& h = (*heads)[i];
        // A head is computed at the first probe of its item and kept with the page for later
        // searches. Equal heads decide nothing for long keys, so those go on to the full
        // comparison.
        if (h == 0) {
          int32_t off = offsets[i];
          if (!RecordKey(items + off + kItemHeaderSize, ItemLength(items, off) - kItemHeaderSize, keyColumns_.data(),
                         static_cast<int32_t>(keyColumns_.size()), &scratch_)) {
            ok = false;
            return 0;
          }
          h = KeyHead(scratch_.data(), static_cast<int32_t>(scratch_.size()));
        }
        if (h != want) return h < want ? -1 : 1;
      }
      return compare(offsets[i]);
    };
    size_t lo = 0, hi = offsets.size();
    while (lo < hi && ok) {
      size_t mid = (lo + hi) / 2;
      if (probe(mid) < 0) lo = mid + 1;
      else hi = mid;
    }
    // Dead items with the key are passed over until a live one shows up. If the leaf ends before
    // another key appears, "more" stays true: a live item with the key may stand in a later leaf.
    bool equal = false, more = true;
    for (size_t i = lo; ok && i < offsets.size(); ++i) {
      if (compare(offsets[i]) != 0) {
        more = false;
        break;
      }
      if (items[offsets[i] + 2] == kItemLive) {
        equal = true;
        more = false;
        break;
      }
    }
    if (!ok) {
      db_->SetFault(DbFault::kDamaged);
      return false;
    }
    // The place is the first item not smaller, not the live one found above, so that a new item
    // goes in before all others with its key.
    int32_t p = lo < offsets.size() ? offsets[lo] : used;
    pos.offset = p;
    LoadCurrent(page, p);
    epoch_ = db_->Epoch();
    page.Release();
    *found = equal;
    if (more) *found = LookAheadFound(seekKey_);
    return true;
  }
}

// At the end of a leaf: whether the next live item (in a later leaf) has the key.
bool TreeHandle::LookAheadFound(const std::vector<uint8_t>& key) {
  // The walk below moves the handle, while the caller needs the place in this leaf for an insert;
  // so the position is saved and put back at the end.
  std::vector<NodePos> stack = stack_;
  std::vector<uint8_t> item = current_;
  bool wasFresh = fresh_;
  uint32_t descents = descents_;
  bool found = false;
  std::vector<uint8_t> k;
  // From the place on (the current item, when there is one, is looked at first).
  for (bool more = HasCurrent() || Next(); more; more = Next()) {
    if (!KeyOf(current_.data(), CurrentLength(), currentTag_, &k) || k != key) break;
    if (CurrentIsLive()) {
      found = true;
      break;
    }
  }
  stack_ = stack;
  current_ = item;
  // The walk may have reached the end of the tree, but the restored place is a valid one, and
  // Insert refuses a handle with atEnd_ set.
  atEnd_ = false;
  fresh_ = wasFresh;
  descents_ = descents;
  epoch_ = db_->Epoch();
  return found;
}

// Adds a record at the place of its key and returns its new row id if asked. The first four
// payload bytes are only room for that id. It is written before the key is taken, as the blob
// store, whose handle has no key columns, seeks its records by row id.
bool TreeHandle::InsertRecord(const uint8_t* payload, int32_t length, uint32_t* rowId) {
  std::vector<uint8_t> item = MakeItem(db_, payload, length);
  uint32_t id = db_->NextId();
  Put32(item.data() + kItemHeaderSize, id);
  if (rowId) *rowId = id;
  std::vector<uint8_t> key;
  if (!KeyOf(item.data(), static_cast<int32_t>(item.size()), kTableLeaf, &key)) {
    db_->SetFault(DbFault::kDamaged);
    return false;
  }
  bool found;
  if (!Seek(key, &found)) return false;
  return Insert(item.data(), static_cast<int32_t>(item.size()));
}

// Inserts at the handle's present place without a seek and without checking the order: the caller
// must have sought the record's key with this handle just before.
bool TreeHandle::InsertRecordHere(const uint8_t* payload, int32_t length) {
  std::vector<uint8_t> item = MakeItem(db_, payload, length);
  Put32(item.data() + kItemHeaderSize, db_->NextId());
  return Insert(item.data(), static_cast<int32_t>(item.size()));
}

// Puts a finished item in at the handle's place and leaves the handle on it, already passed, so
// that Next goes on behind it. The handle must be positioned and not at its end, and the item must
// fit an empty page.
bool TreeHandle::Insert(const uint8_t* item, int32_t length) {
  if (db_->ReadOnly()) {
    db_->SetFault(DbFault::kWriteFailed);
    return false;
  }
  if (length < kItemHeaderSize || length > kItemAreaSize || !positioned_ || atEnd_) {
    ReportAssertion(kAssertConsistency, "vxdbThumb", __LINE__);
    return false;
  }
  // InsertAt changes offsets and may add levels, so it works on a copy; a failed insert leaves the
  // handle's own stack as it was.
  std::vector<NodePos> path = stack_;
  bool split = false;
  if (!InsertAt(path, path.size() - 1, item, length, &split)) return false;
  db_->BumpEpoch();
  if (!split) {
    // The copied path is taken over because a purge inside InsertAt may have moved the offset.
    stack_ = path;
    PageRef page = db_->GetPage(stack_.back().page);
    if (!page) return false;
    LoadCurrent(page, stack_.back().offset);
    fresh_ = false;
    epoch_ = db_->Epoch();
    return true;
  }
  // After a split the path no longer tells which page holds the item, so the item is made the
  // current one and Refind looks it up by key and payload.
  current_.assign(item, item + length);
  currentTag_ = tree_ == 0 ? kCatalogLeaf : kTableLeaf;
  fresh_ = false;
  return Refind();
}

// Inserts an item at path[level], splitting the page when there is no room and then inserting the
// new pages' separators one level up by calling itself. The path must lead from the root to that
// page, with each offset on the separator that was followed. Level 0 is the root.
bool TreeHandle::InsertAt(std::vector<NodePos>& path, size_t level, const uint8_t* item, int32_t length,
                          bool* split) {
  PageRef node = db_->GetPage(path[level].page);
  if (!node) return false;
  db_->MarkChanged(node);
  uint8_t* items = node.items();
  int32_t used = node.used();
  int32_t p = path[level].offset;
  int32_t tail = used - p;
  // The usual case: the items from the place on move up by the new item's length, and the item
  // fills the gap.
  if (used + length <= kItemAreaSize) {
    std::memmove(items + p + length, items + p, static_cast<size_t>(tail));
    std::memcpy(items + p, item, static_cast<size_t>(length));
    node.setUsed(used + length);
    node.ItemInserted(p, length);
    return true;
  }
  // Before a leaf splits, the versions that committed transactions killed
  // make room: a steady load of updates then reuses its pages.
  if (db_->PurgeCommittedDead(node, &p)) {
    path[level].offset = p;
    used = node.used();
    tail = used - p;
    if (used + length <= kItemAreaSize) {
      std::memmove(items + p + length, items + p, static_cast<size_t>(tail));
      std::memcpy(items + p, item, static_cast<size_t>(length));
      node.setUsed(used + length);
      return true;
    }
  }
  node.ItemsMoved();
  *split = true;
  uint32_t tag = node.tag();
  uint32_t origin = Get32(node.bytes() + kPageOrigin);
  // The old root keeps its page and becomes the first child of the new one, so its items need not
  // move. An empty key sorts before every other, so this separator also covers the smallest keys.
  // The path gains an entry in front, and this node is now at level 1.
  if (level == 0) {
    // The root splits: a new root above it, whose first separator has an empty key.
    PageRef root = db_->AllocatePage(kInteriorNode, true, 0);
    if (!root) return false;
    std::vector<uint8_t> first = MakeSeparator(db_, {}, 0, node.number());
    std::memcpy(root.items(), first.data(), first.size());
    root.setUsed(static_cast<int32_t>(first.size()));
    if (!SetRoot(root.number())) return false;
    path.insert(path.begin(), NodePos{root.number(), 0});
    level = 1;
  }
  std::vector<uint8_t> itemKey, tailKey;
  if (!KeyOf(item, length, tag, &itemKey)) return false;
  uint32_t itemCount = tag == kInteriorNode ? Get16(item + kItemHeaderSize) : 1;
  uint32_t tailCount = CountEntries(items, p, used, tag);
  std::vector<std::vector<uint8_t>> separators;  // in the order they are inserted
  // A leaf item that arrives before others (keys out of order) splits the
  // leaf near its middle, so both halves have room for more such items; items
  // that arrive at the end fill the leaf before it splits, as below.
  int32_t middle = 0;
  if (tag != kInteriorNode && tail > 0) {
    while (middle < used && middle < used / 2) middle += ItemLength(items, middle);
    bool left = p < middle;
    if (middle == 0 || middle >= used || (left ? middle + length : used - middle + length) > kItemAreaSize) middle = 0;
  }
  if (middle > 0) {
    PageRef right = db_->AllocatePage(tag, false, origin);
    if (!right) return false;
    // Copied out first, because the upper half is cleared from this page before it is laid out in
    // the new one.
    std::vector<uint8_t> moved(items + middle, items + used);
    std::memset(items + middle, 0, static_cast<size_t>(used - middle));
    node.setUsed(middle);
    if (p < middle) {
      std::memmove(items + p + length, items + p, static_cast<size_t>(middle - p));
      std::memcpy(items + p, item, static_cast<size_t>(length));
      node.setUsed(middle + length);
      std::memcpy(right.items(), moved.data(), moved.size());
      right.setUsed(static_cast<int32_t>(moved.size()));
    } else {
      // An item whose place is exactly the middle goes to the right page as its first item, and
      // the separator then takes its key.
      int32_t before = p - middle;
      std::memcpy(right.items(), moved.data(), static_cast<size_t>(before));
      std::memcpy(right.items() + before, item, static_cast<size_t>(length));
      std::memcpy(right.items() + before + length, moved.data() + before, moved.size() - size_t(before));
      right.setUsed(static_cast<int32_t>(moved.size()) + length);
    }
    if (!KeyOf(right.items(), ItemLength(right.items(), 0), tag, &tailKey)) return false;
    separators.push_back(MakeSeparator(db_, tailKey, CountEntries(right.items(), 0, right.used(), tag), right.number()));
  } else if (p + length <= kItemAreaSize) {
    // The new item ends the left page and the tail moves to the right one. The tail cannot be
    // empty here: with p at the end, p + length would be the sum already found too large.
    PageRef right = db_->AllocatePage(tag, false, origin);
    if (!right) return false;
    std::memcpy(right.items(), items + p, static_cast<size_t>(tail));
    right.setUsed(tail);
    std::memcpy(items + p, item, static_cast<size_t>(length));
    if (p + length < used) std::memset(items + p + length, 0, static_cast<size_t>(used - p - length));
    node.setUsed(p + length);
    if (!KeyOf(right.items(), ItemLength(right.items(), 0), tag, &tailKey)) return false;
    separators.push_back(MakeSeparator(db_, tailKey, tailCount, right.number()));
  } else if (length + tail <= kItemAreaSize) {
    // The new item starts the right page, followed by the tail. For an item arriving at the end
    // the tail is empty, so the left page stays full and the new page holds this item alone.
    PageRef right = db_->AllocatePage(tag, false, origin);
    if (!right) return false;
    std::memcpy(right.items(), item, static_cast<size_t>(length));
    std::memcpy(right.items() + length, items + p, static_cast<size_t>(tail));
    right.setUsed(length + tail);
    std::memset(items + p, 0, static_cast<size_t>(tail));
    node.setUsed(p);
    separators.push_back(MakeSeparator(db_, itemKey, tailCount + itemCount, right.number()));
  } else {
    // The item fits on neither side. In an area of 1000 bytes with 900 used, an item of 700 at
    // offset 500 would need 1200 on the left and 1100 on the right, so it gets a page of its own
    // between the two.
    PageRef alone = db_->AllocatePage(tag, false, origin);
    if (!alone) return false;
    PageRef right = db_->AllocatePage(tag, false, origin);
    if (!right) return false;
    std::memcpy(alone.items(), item, static_cast<size_t>(length));
    alone.setUsed(length);
    std::memcpy(right.items(), items + p, static_cast<size_t>(tail));
    right.setUsed(tail);
    std::memset(items + p, 0, static_cast<size_t>(tail));
    node.setUsed(p);
    if (!KeyOf(right.items(), ItemLength(right.items(), 0), tag, &tailKey)) return false;
    // The tail's separator first: the item's then lands before it.
    separators.push_back(MakeSeparator(db_, tailKey, tailCount, right.number()));
    separators.push_back(MakeSeparator(db_, itemKey, itemCount, alone.number()));
  }
  node.Release();
  // Each separator goes right after the parent's separator for this node;
  // nothing before that place moves, so the place holds for the second one.
  PageRef parent = db_->GetPage(path[level - 1].page);
  if (!parent) return false;
  int32_t mine = path[level - 1].offset;
  int32_t after = mine + ItemLength(parent.items(), mine);
  parent.Release();
  for (const std::vector<uint8_t>& s : separators) {
    // The recursive call may change offsets in the path or put a new root in front, so the entries
    // above this node are saved and written back after each separator.
    std::vector<NodePos> saved(path.begin(), path.begin() + static_cast<long>(level));
    size_t before = path.size();
    path[level - 1].offset = after;
    bool ignored = false;
    if (!InsertAt(path, level - 1, s.data(), static_cast<int32_t>(s.size()), &ignored)) return false;
    // If the top split, path has grown at the front. The new entry gets offset 0, the separator
    // that names the old root; the saved entries shift down, and level follows so that it still
    // means this node.
    size_t grown = path.size() - before;
    for (size_t i = 0; i < grown; ++i) path[i].offset = 0;
    for (size_t i = 0; i < saved.size(); ++i) path[i + grown] = saved[i];
    level += grown;
  }
  return true;
}

// Marks the current item dead where it stands; its bytes stay, so no offset changes. The
// generation field then holds that of the kill instead of the insert. False without a fault means
// that there was no live current item.
bool TreeHandle::KillCurrent() {
  if (!Sync()) return false;
  if (!CurrentIsLive()) return false;
  if (db_->ReadOnly()) {
    db_->SetFault(DbFault::kWriteFailed);
    return false;
  }
  uint64_t before = db_->Epoch();
  PageRef page = db_->GetPage(stack_.back().page);
  if (!page) return false;
  if (db_->Epoch() != before) {  // reloaded and purged: find the item again
    page.Release();
    if (!Refind() || !CurrentIsLive()) return false;
    page = db_->GetPage(stack_.back().page);
    if (!page) return false;
  }
  db_->MarkChanged(page);
  uint8_t* item = page.items() + stack_.back().offset;
  item[2] = kItemDead;
  Put24(item + 3, db_->Generation());
  // The handle's copy is marked too, so that CurrentIsLive answers for the new state without
  // reading the page again.
  current_[2] = kItemDead;
  Put24(current_.data() + 3, db_->Generation());
  db_->BumpEpoch();
  epoch_ = db_->Epoch();
  return true;
}

// Replaces the current record by a new version under a new row id; the old one stays as a dead
// item. Both keys are built before the kill, so a malformed payload leaves the old version alive.
bool TreeHandle::UpdateCurrent(const uint8_t* payload, int32_t length) {
  if (!Sync() || !CurrentIsLive()) return false;
  if (currentTag_ != kTableLeaf) {
    db_->SetFault(DbFault::kDamaged);
    return false;
  }
  std::vector<uint8_t> item = MakeItem(db_, payload, length);
  Put32(item.data() + kItemHeaderSize, db_->NextId());
  std::vector<uint8_t> oldKey, newKey;
  if (!KeyOf(current_.data(), CurrentLength(), currentTag_, &oldKey) ||
      !KeyOf(item.data(), static_cast<int32_t>(item.size()), currentTag_, &newKey)) {
    db_->SetFault(DbFault::kDamaged);
    return false;
  }
  // The kill has to come before the insert, since Insert moves the handle onto the new item.
  if (!KillCurrent()) return false;
  if (oldKey == newKey && !keyColumns_.empty()) {
    // In before the dead old version; the next step passes both.
    if (!Insert(item.data(), static_cast<int32_t>(item.size()))) return false;
    return true;
  }
  // The key changes, or the tree has no key columns, so the new version waits in a list. Put in at
  // once, it could land ahead of this walk and be met again: a walk that adds 1 to each key would
  // move 5 to 6 and then find it at 6.
  if (!deferred_.Add(std::move(item), DeferredKeyHash(newKey))) {
    db_->SetFault(DbFault::kWriteFailed);  // the temporary stream failed
    return false;
  }
  return true;
}

// Tells whether a waiting record, which a seek in the tree cannot find yet, has this key.
// Different keys may share a hash, so each candidate's real key is compared.
bool TreeHandle::DeferredHasKey(const std::vector<uint8_t>& key) {
  std::vector<uint8_t> k;
  return deferred_.Find(DeferredKeyHash(key), [&](const std::vector<uint8_t>& item) {
    return KeyOf(item.data(), static_cast<int32_t>(item.size()), kTableLeaf, &k) && k == key;
  });
}

// Moves the waiting records into the tree in list order, seeking the place of each one anew. The
// inserter's own list stays empty, so the flush in its destructor ends at once.
bool TreeHandle::FlushDeferred() {
  if (deferred_.Empty()) return true;
  // Through a handle of its own, so that this one keeps its place.
  TreeHandle inserter(db_, tree_, keyColumns_);
  std::vector<uint8_t> item, key;
  while (!deferred_.Empty()) {
    // A record leaves the list only once it is in the tree, so a failed
    // flush can be retried.
    if (!deferred_.Front(&item)) {
      db_->SetFault(DbFault::kReadFailed);
      return false;
    }
    bool found;
    if (!KeyOf(item.data(), static_cast<int32_t>(item.size()), kTableLeaf, &key) || !inserter.Seek(key, &found) ||
        !inserter.Insert(item.data(), static_cast<int32_t>(item.size())))
      return false;
    deferred_.Pop();
  }
  return true;
}

// A new tree starts as one empty leaf that is also its root, plus a catalog entry that ties the
// name to the tree number and the root page. The name is not compared with those already present;
// FindTree answers that.
bool CreateTree(DatabaseFile* db, const char* name, uint32_t* tree) {
  PageRef leaf = db->AllocatePage(kTableLeaf, true, 0);
  if (!leaf) return false;
  uint32_t root = leaf.number();
  leaf.Release();
  uint32_t number = db->NextId();
  int32_t n = static_cast<int32_t>(std::strlen(name));
  std::vector<uint8_t> payload(static_cast<size_t>(12 + n));
  Put32(payload.data(), number);
  Put32(payload.data() + 4, root);
  Put32(payload.data() + 8, static_cast<uint32_t>(n));
  std::memcpy(payload.data() + 12, name, static_cast<size_t>(n));
  std::vector<uint8_t> item = MakeItem(db, payload.data(), static_cast<int32_t>(payload.size()));
  // Insert treats an item larger than a page's item area as a broken assertion, so a name that is
  // too long is turned down here.
  if (item.size() > size_t(kItemAreaSize)) return false;
  std::vector<uint8_t> key;
  CatalogKey(reinterpret_cast<const uint8_t*>(name), n, &key);
  TreeHandle catalog(db, 0);
  bool found;
  if (!catalog.Seek(key, &found) || !catalog.Insert(item.data(), static_cast<int32_t>(item.size()))) return false;
  db->CacheRoot(number, root);
  *tree = number;
  return true;
}

// Walks the live catalog entries and compares names with case folded. False without a fault means
// that no tree has the name; a damaged or unreadable catalog shows in the database's fault.
bool FindTree(DatabaseFile* db, const char* name, uint32_t* tree) {
  TreeHandle catalog(db, 0);
  int32_t n = static_cast<int32_t>(std::strlen(name));
  while (catalog.NextMatching()) {
    const uint8_t* p = catalog.CurrentPayload();
    if (str::compareFolded(p + 12, static_cast<int32_t>(Get32(p + 8)), name, n) == 0) {
      *tree = Get32(p);
      if (*tree == 0) {  // number 0 is the catalog itself
        db->SetFault(DbFault::kDamaged);
        return false;
      }
      db->CacheRoot(*tree, Get32(p + 4));
      return true;
    }
  }
  return false;
}

}  // namespace db
}  // namespace vx
