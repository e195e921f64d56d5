// One open database file: its header, page cache, transaction, commit and recovery.
#include "db/storage/database_file.h"

#include <algorithm>
#include <cstring>

#include "db/storage/btree.h"

namespace vx {
namespace db {
namespace {

// The rollback journal beside the file ("<path>-journal"):
//   "VXDBJNL2", u32 generation, u32 page count before the commit,
//   u32 entry count, the 64-byte header as last committed, the 16 bytes the
//   commit writes at header offset 8 (generation, flag, id counter, catalog
//   root), entries {u32 page number, 8192 bytes as last committed},
//   u32 checksum of everything before it, "VXDBJEND".
// It is complete only when length, checksum and end mark agree; a complete
// journal is live (its commit was cut short) until the header holds the words
// it names, which the commit writes only once its pages are on the disk.
// Journals of earlier builds ("VXDBJNL1", without the words) are live while
// the header's transaction flag is set.
constexpr char kJournalMagic[8] = {'V', 'X', 'D', 'B', 'J', 'N', 'L', '2'};
constexpr char kJournalMagicV1[8] = {'V', 'X', 'D', 'B', 'J', 'N', 'L', '1'};
constexpr char kJournalEnd[8] = {'V', 'X', 'D', 'B', 'J', 'E', 'N', 'D'};
constexpr int32_t kJournalWords = 8 + 12 + kHeaderSize;  // offset of the header words
constexpr int32_t kJournalHead = kJournalWords + 16;
constexpr int32_t kJournalHeadV1 = kJournalWords;
constexpr int32_t kJournalEntry = 4 + kPageSize;
constexpr int32_t kJournalTail = 4 + 8;
// Positions are signed 32-bit: the file stays below 2 GB.
constexpr uint32_t kMaxPages = (0x7FFFFFFF - kHeaderSize) / kPageSize;

uint32_t Checksum(uint32_t h, const uint8_t* p, size_t n) {
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 16777619u;
  return h;
}
constexpr uint32_t kChecksumSeed = 2166136261u;

bool ReadAll(Stream* s, std::vector<uint8_t>* out) {
  int32_t len = s->GetLength();
  if (len < 0 || !s->SetPosition(0)) return false;
  out->resize(static_cast<size_t>(len));
  int32_t got = 0;
  if (len > 0 && (!s->Read(out->data(), len, &got) || got != len)) return false;
  return true;
}

}  // namespace

PageRef& PageRef::operator=(PageRef&& o) noexcept {
  if (this != &o) {
    Release();
    db_ = o.db_;
    page_ = o.page_;
    o.page_ = nullptr;
  }
  return *this;
}

const std::vector<int32_t>& PageRef::Offsets() {
  if (!page_->offsetsValid) {
    page_->offsets.clear();
    const uint8_t* it = items();
    for (int32_t off = 0, n = used(); off < n; off += Get16(it + off)) page_->offsets.push_back(off);
    page_->offsetsValid = true;
    page_->heads.assign(page_->offsets.size(), 0);
  }
  return page_->offsets;
}

std::vector<uint64_t>& PageRef::Heads(const std::vector<uint8_t>& keyColumns) {
  Offsets();
  if (page_->headColumns != keyColumns) {
    page_->headColumns = keyColumns;
    page_->heads.assign(page_->offsets.size(), 0);
  }
  return page_->heads;
}

void PageRef::ItemInserted(int32_t p, int32_t n) {
  if (!page_->offsetsValid) return;
  std::vector<int32_t>& o = page_->offsets;
  auto at = std::lower_bound(o.begin(), o.end(), p);
  page_->heads.insert(page_->heads.begin() + (at - o.begin()), 0);
  for (auto it = at; it != o.end(); ++it) *it += n;
  o.insert(at, p);
}

void PageRef::Release() {
  if (page_) db_->Unpin(page_);
  page_ = nullptr;
}

DatabaseFile::DatabaseFile(DbStorage& storage, Stream* s, const char* path, bool readOnly)
    : storage_(storage), stream_(s), path_(path), readOnly_(readOnly) {}

DatabaseFile::~DatabaseFile() {
  CloseJournal();
  DropCache(false);
  if (stream_) {
    stream_->Close();
    delete stream_;
  }
}

DatabaseFile* DatabaseFile::Create(DbStorage& storage, const char* path, DbFault* fault) {
  *fault = DbFault::kNone;
  Stream* s = storage.CreateMain(path);
  if (!s) {
    *fault = DbFault::kWriteFailed;
    return nullptr;
  }
  DatabaseFile* db = new DatabaseFile(storage, s, path, false);
  uint8_t header[kHeaderSize] = {};
  Put32(header + kHeaderMagic, kFileMagic);
  Put32(header + kHeaderVersion, kFileVersion);
  if (storage.JournalExists(JournalPath(path).c_str())) storage.DeleteJournal(JournalPath(path).c_str());
  if (!db->WriteAt(0, header, kHeaderSize) || !s->Flush() || !storage.FlushFolderOf(path)) {
    delete db;
    *fault = DbFault::kWriteFailed;
    return nullptr;
  }
  std::memcpy(db->diskHeader_, header, kHeaderSize);
  // The empty catalog is committed at once, so a new file is a valid database.
  PageRef catalog = db->AllocatePage(kCatalogLeaf, true, 0);
  catalog.Release();
  if (!db->Commit()) {
    *fault = db->Fault();
    delete db;
    return nullptr;
  }
  return db;
}

DatabaseFile* DatabaseFile::Open(DbStorage& storage, const char* path, DbFault* fault) {
  return OpenWith(storage, path, fault, false);
}

DatabaseFile* DatabaseFile::OpenReadOnly(DbStorage& storage, const char* path, DbFault* fault) {
  return OpenWith(storage, path, fault, true);
}

DatabaseFile* DatabaseFile::OpenWith(DbStorage& storage, const char* path, DbFault* fault, bool neverWrite) {
  *fault = DbFault::kNone;
  bool readOnly = neverWrite;
  Stream* s = neverWrite ? storage.OpenMainForReading(path) : storage.OpenMain(path, &readOnly);
  if (!s) {
    *fault = storage.MainExists(path) ? DbFault::kInUse : DbFault::kNotFound;
    return nullptr;
  }
  DatabaseFile* db = new DatabaseFile(storage, s, path, readOnly);
  db->neverWrite_ = neverWrite;
  if (!db->ReadHeader()) {
    *fault = db->Fault();
    delete db;
    return nullptr;
  }
  return db;
}

bool DatabaseFile::ReadHeader() {
  uint8_t h[kHeaderSize];
  int32_t got = 0;
  int32_t len = stream_->GetLength();
  if (len < kHeaderSize || !stream_->SetPosition(0) || !stream_->Read(h, kHeaderSize, &got) ||
      got != kHeaderSize) {
    fault_ = DbFault::kDamaged;
    return false;
  }
  if (Get32(h + kHeaderMagic) != kFileMagic || Get32(h + kHeaderVersion) != kFileVersion) {
    fault_ = DbFault::kDamaged;
    return false;
  }
  std::string journal = JournalPath(path_.c_str());
  bool flag = Get32(h + kHeaderTransactionFlag) != 0;
  if (flag || storage_.JournalExists(journal.c_str())) {
    // A commit may have been cut short: restore what it overwrote; a journal
    // that is stale or was never finished is simply removed.
    JournalState state;
    std::vector<uint8_t> j;
    if (!ReadJournal(h, &j, &state)) return false;
    bool live = state == JournalState::kLive || (flag && state == JournalState::kWhole);
    if (neverWrite_) {
      if (live || flag) {
        fault_ = DbFault::kNeedsRecovery;
        return false;
      }
    } else if (live || flag) {
      if (readOnly_) {
        fault_ = DbFault::kWriteFailed;
        return false;
      }
      if (!Recover(live ? &j : nullptr)) return false;
      return ReadHeader();
    } else if (!readOnly_) {
      storage_.DeleteJournal(journal.c_str());
    }
  }
  uint32_t pages = static_cast<uint32_t>((len - kHeaderSize) / kPageSize);
  if (pages > kMaxPages || Get32(h + kHeaderCatalogRoot) >= pages) {
    fault_ = DbFault::kDamaged;
    return false;
  }
  generation_ = Get32(h + kHeaderGeneration) + 1;
  idCounter_ = committedIdCounter_ = Get32(h + kHeaderIdCounter);
  catalogRoot_ = committedCatalogRoot_ = Get32(h + kHeaderCatalogRoot);
  pageCount_ = committedPageCount_ = pages;
  fileLength_ = len;
  std::memcpy(diskHeader_, h, kHeaderSize);
  return true;
}

// Reads the journal beside the file and tells what it is for the header h.
// False (with the fault set) when it is there but cannot be read now: its
// pages may be needed, so the file stays as it is until an open can read it.
bool DatabaseFile::ReadJournal(const uint8_t* h, std::vector<uint8_t>* j, JournalState* state) {
  *state = JournalState::kNone;
  std::string journalPath = JournalPath(path_.c_str());
  Stream* js = storage_.OpenJournal(journalPath.c_str());
  if (!js) {
    if (!storage_.JournalExists(journalPath.c_str())) return true;
    fault_ = neverWrite_ ? DbFault::kNeedsRecovery : DbFault::kReadFailed;
    return false;
  }
  bool read = ReadAll(js, j);
  js->Close();
  delete js;
  if (!read) {
    fault_ = neverWrite_ ? DbFault::kNeedsRecovery : DbFault::kReadFailed;
    return false;
  }
  *state = JournalState::kPartial;
  bool v2 = j->size() >= 8 && std::memcmp(j->data(), kJournalMagic, 8) == 0;
  bool v1 = j->size() >= 8 && std::memcmp(j->data(), kJournalMagicV1, 8) == 0;
  size_t head = v2 ? kJournalHead : kJournalHeadV1;
  if ((!v1 && !v2) || j->size() < head + kJournalTail) return true;
  uint32_t entries = Get32(j->data() + 16);
  size_t expect = head + size_t(entries) * kJournalEntry + kJournalTail;
  if (entries > kMaxPages || j->size() != expect || std::memcmp(j->data() + expect - 8, kJournalEnd, 8) != 0 ||
      Get32(j->data() + expect - 12) != Checksum(kChecksumSeed, j->data(), expect - 12)) {
    return true;
  }
  *state = JournalState::kWhole;
  if (v2 && std::memcmp(h + kHeaderGeneration, j->data() + kJournalWords, 16) != 0) *state = JournalState::kLive;
  return true;
}

// Restores the pages and header of a live journal (nil: none, just clear the
// flag an earlier build left), then removes the journal.
bool DatabaseFile::Recover(const std::vector<uint8_t>* journal) {
  std::string journalPath = JournalPath(path_.c_str());
  if (journal && !JournalFits(*journal)) {
    // Whole and summed, yet it names pages or lengths this file cannot have:
    // restoring it would cut or scatter the file, so nothing is touched.
    fault_ = DbFault::kDamaged;
    return false;
  }
  if (journal) {
    const std::vector<uint8_t>& j = *journal;
    bool v2 = std::memcmp(j.data(), kJournalMagic, 8) == 0;
    uint32_t entries = Get32(j.data() + 16);
    uint32_t oldPages = Get32(j.data() + 12);
    const uint8_t* e = j.data() + (v2 ? kJournalHead : kJournalHeadV1);
    for (uint32_t i = 0; i < entries; ++i, e += kJournalEntry) {
      if (!WriteAt(PageOffset(Get32(e)), e + 4, kPageSize)) return FailWrite(), false;
    }
    // The pages must be on the disk before the header: a disk keeps no order
    // among the writes of one flush.
    if (!stream_->SetLength(static_cast<int32_t>(PageOffset(oldPages))) || !stream_->Flush() ||
        !WriteAt(0, j.data() + 20, kHeaderSize) || !stream_->Flush()) {
      return FailWrite(), false;
    }
  } else {
    if (!WriteWord(kHeaderTransactionFlag, 0) || !stream_->Flush()) return FailWrite(), false;
  }
  if (storage_.JournalExists(journalPath.c_str())) storage_.DeleteJournal(journalPath.c_str());
  return true;
}

// A complete journal is used only when every field lies within the format's
// bounds and the file's real size: the commit it undoes only ever grew the
// file from the page count it names, and overwrote pages below that count.
bool DatabaseFile::JournalFits(const std::vector<uint8_t>& j) {
  int32_t len = stream_->GetLength();
  if (len < kHeaderSize) return false;
  uint32_t filePages = static_cast<uint32_t>((len - kHeaderSize) / kPageSize);
  uint32_t oldPages = Get32(j.data() + 12);
  uint32_t entries = Get32(j.data() + 16);
  if (oldPages == 0 || oldPages > kMaxPages || oldPages > filePages || entries > oldPages) return false;
  const uint8_t* header = j.data() + 20;
  if (Get32(header + kHeaderMagic) != kFileMagic || Get32(header + kHeaderVersion) != kFileVersion ||
      Get32(header + kHeaderTransactionFlag) != 0 || Get32(header + kHeaderCatalogRoot) >= oldPages) {
    return false;
  }
  for (int i = kHeaderCatalogRoot + 4; i < kHeaderSize; ++i)
    if (header[i] != 0) return false;
  std::vector<bool> named(oldPages, false);
  const uint8_t* e = j.data() + (std::memcmp(j.data(), kJournalMagic, 8) == 0 ? kJournalHead : kJournalHeadV1);
  for (uint32_t i = 0; i < entries; ++i, e += kJournalEntry) {
    uint32_t n = Get32(e);
    if (n >= oldPages || named[n] || !ValidatePage(e + 4, n)) return false;
    named[n] = true;
  }
  return true;
}

void DatabaseFile::FailWrite() { fault_ = DbFault::kWriteFailed; }

bool DatabaseFile::WriteAt(int64_t offset, const void* bytes, int32_t n) {
  return offset <= 0x7FFFFFFF - n && stream_->SetPosition(static_cast<int32_t>(offset)) &&
         stream_->Write(bytes, n);
}

bool DatabaseFile::WriteWord(int offset, uint32_t v) {
  uint8_t b[4];
  Put32(b, v);
  return WriteAt(offset, b, 4);
}

bool DatabaseFile::WriteJournal(const uint8_t* words) {
  std::string journalPath = JournalPath(path_.c_str());
  // The journal stays open between commits; one removed behind our back is
  // made anew under its name.
  bool existed = storage_.JournalExists(journalPath.c_str());
  if (journal_ && !existed) CloseJournal();
  if (!journal_) {
    journal_ = storage_.CreateJournal(journalPath.c_str());
    if (!journal_) return false;
  }
  // Written over the last one (voided), its length set only when it differs.
  Stream* js = journal_;
  if (!js->SetPosition(0)) return false;
  bool ok = true;
  uint32_t sum = kChecksumSeed;
  auto put = [&](const uint8_t* p, int32_t n) {
    if (!ok) return;
    sum = Checksum(sum, p, static_cast<size_t>(n));
    ok = js->Write(p, n);
  };
  std::vector<CachedPage*> overwritten;
  for (CachedPage* p : changed_)
    if (p->number < committedPageCount_) overwritten.push_back(p);
  uint8_t head[kJournalHead];
  std::memcpy(head, kJournalMagic, 8);
  Put32(head + 8, generation_);
  Put32(head + 12, committedPageCount_);
  Put32(head + 16, static_cast<uint32_t>(overwritten.size()));
  std::memcpy(head + 20, diskHeader_, kHeaderSize);
  std::memcpy(head + kJournalWords, words, 16);
  put(head, kJournalHead);
  std::vector<uint8_t> entry(kJournalEntry);
  for (CachedPage* p : overwritten) {
    if (!ok) break;
    Put32(entry.data(), p->number);
    int32_t got = 0;
    if (!stream_->SetPosition(static_cast<int32_t>(PageOffset(p->number))) ||
        !stream_->Read(entry.data() + 4, kPageSize, &got) || got != kPageSize) {
      ok = false;
      break;
    }
    put(entry.data(), kJournalEntry);
  }
  uint8_t tail[kJournalTail];
  Put32(tail, sum);
  std::memcpy(tail + 4, kJournalEnd, 8);
  if (ok) ok = js->Write(tail, kJournalTail);
  int32_t length = kJournalHead + static_cast<int32_t>(overwritten.size()) * kJournalEntry + kJournalTail;
  if (ok && js->GetLength() != length) ok = js->SetLength(length);
  if (ok) ok = js->Flush();
  // A journal the folder does not yet name could vanish in a power cut while
  // the pages it protects are half written. The journal stays between commits
  // (voided), so this is needed once.
  if (ok && !existed) ok = storage_.FlushFolderOf(journalPath.c_str());
  return ok;
}

bool DatabaseFile::Commit() {
  if (unusable_) {
    fault_ = DbFault::kUnusable;
    return false;
  }
  if (!FlushDeferred()) return false;
  if (!inTransaction_) return true;
  if (readOnly_) {
    fault_ = DbFault::kWriteFailed;
    return false;
  }
  if (idsUsedUp_ || idCounter_ == 0) {
    // Committed, the counter would start over below ids in use.
    fault_ = DbFault::kIdsUsedUp;
    return false;
  }
  std::string journalPath = JournalPath(path_.c_str());
  // The header words this commit ends with; the journal names them, so that
  // once they are in the header the journal is known to be stale.
  uint8_t words[16];
  Put32(words, generation_);
  Put32(words + 4, 0);
  Put32(words + 8, idCounter_);
  Put32(words + 12, catalogRoot_);
  if (!WriteJournal(words)) {
    // Nothing was written in place: the transaction stays open.
    CloseJournal();
    storage_.DeleteJournal(journalPath.c_str());
    FailWrite();
    return false;
  }
  // Two flushes: the pages, then the header words that end the commit.
  bool ok = true;
  if (pageCount_ != committedPageCount_) ok = stream_->SetLength(static_cast<int32_t>(PageOffset(pageCount_)));
  for (size_t i = 0; ok && i < changed_.size(); ++i)
    ok = WriteAt(PageOffset(changed_[i]->number), changed_[i]->bytes, kPageSize);
  ok = ok && stream_->Flush();
  ok = ok && WriteAt(kHeaderGeneration, words, 16) && stream_->Flush();
  if (!ok) {
    // The file is half written; the journal restores it at the next open.
    unusable_ = true;
    FailWrite();
    return false;
  }
  // Voided (its mark overwritten), not removed: the next commit then needs no
  // folder flush, and writes over it without changing its length when it has
  // as many pages. Should this not reach the disk, the journal is stale by the
  // header's words.
  static const uint8_t kVoid[8] = {};
  if (journal_->SetPosition(0)) journal_->Write(kVoid, 8);
  std::memcpy(diskHeader_ + kHeaderGeneration, words, 16);
  for (CachedPage* p : changed_) p->changed = false;
  changed_.clear();
  committedPageCount_ = pageCount_;
  committedCatalogRoot_ = catalogRoot_;
  committedIdCounter_ = idCounter_;
  if (fileLength_ < PageOffset(pageCount_)) fileLength_ = PageOffset(pageCount_);
  EndTransaction();
  EvictClean();
  return true;
}

void DatabaseFile::Rollback() {
  for (TreeHandle* h : handles_) h->DropDeferred();
  if (unusable_) return;
  DropCache(true);
  pageCount_ = committedPageCount_;
  catalogRoot_ = committedCatalogRoot_;
  if (idsUsedUp_ || idCounter_ == 0) idCounter_ = committedIdCounter_;
  idsUsedUp_ = false;
  roots_.clear();
  EndTransaction();
  BumpEpoch();
}

void DatabaseFile::EndTransaction() {
  ++generation_;
  inTransaction_ = false;
  changedChain_ = kChainEnd;
}

void DatabaseFile::CloseJournal() {
  if (!journal_) return;
  journal_->Close();
  delete journal_;
  journal_ = nullptr;
}

bool DatabaseFile::Close() {
  bool ok = Commit();
  CloseJournal();
  if (ok && !readOnly_) {
    std::string journalPath = JournalPath(path_.c_str());
    if (storage_.JournalExists(journalPath.c_str())) storage_.DeleteJournal(journalPath.c_str());
  }
  DropCache(false);
  if (stream_) {
    if (!stream_->Close()) ok = false;
    delete stream_;
    stream_ = nullptr;
  }
  return ok;
}

bool DatabaseFile::RemoveJournal() {
  if (inTransaction_ || readOnly_) return false;
  CloseJournal();
  std::string journalPath = JournalPath(path_.c_str());
  if (storage_.JournalExists(journalPath.c_str()) && !storage_.DeleteJournal(journalPath.c_str())) return false;
  return storage_.FlushFolderOf(journalPath.c_str());
}

bool DatabaseFile::FlushDeferred() {
  for (size_t i = 0; i < handles_.size(); ++i)
    if (!handles_[i]->FlushDeferred()) return false;
  return true;
}

void DatabaseFile::UnregisterHandle(TreeHandle* h) {
  for (size_t i = 0; i < handles_.size(); ++i) {
    if (handles_[i] == h) {
      handles_.erase(handles_.begin() + static_cast<long>(i));
      return;
    }
  }
}

bool DatabaseFile::CachedRoot(uint32_t tree, uint32_t* root) const {
  if (tree == 0) {
    *root = catalogRoot_;
    return true;
  }
  auto it = roots_.find(tree);
  if (it == roots_.end()) return false;
  *root = it->second;
  return true;
}

void DatabaseFile::SetCatalogRoot(uint32_t n) {
  catalogRoot_ = n;
  inTransaction_ = true;
}

// ---- the page cache ----------------------------------------------------------

void DatabaseFile::Unlink(CachedPage* p) {
  if (p->newer) p->newer->older = p->older; else newest_ = p->older;
  if (p->older) p->older->newer = p->newer; else oldest_ = p->newer;
  p->newer = p->older = nullptr;
}

void DatabaseFile::Touch(CachedPage* p) {
  if (newest_ == p) return;
  if (p->newer || p->older || oldest_ == p) Unlink(p);
  p->older = newest_;
  p->newer = nullptr;
  if (newest_) newest_->newer = p;
  newest_ = p;
  if (!oldest_) oldest_ = p;
}

void DatabaseFile::Unpin(CachedPage* p) {
  if (p->pins > 0) --p->pins;
}

void DatabaseFile::EvictClean() {
  CachedPage* p = oldest_;
  while (p && static_cast<int32_t>(cache_.size()) >= kCacheLimit) {
    CachedPage* next = p->newer;
    if (p->pins == 0 && !p->changed) {
      Unlink(p);
      cache_.Erase(p->number);
      delete p;
    }
    p = next;
  }
}

void DatabaseFile::DropCache(bool changedOnly) {
  CachedPage* p = oldest_;
  while (p) {
    CachedPage* next = p->newer;
    if (!changedOnly || p->changed) {
      Unlink(p);
      cache_.Erase(p->number);
      delete p;
    }
    p = next;
  }
  if (!changedOnly) cache_.Clear();
  changed_.clear();
}

bool DatabaseFile::ValidatePage(const uint8_t* bytes, uint32_t n) {
  uint32_t tag = Get32(bytes + kPageTag);
  int32_t minimum;
  if (tag == kTableLeaf) minimum = kItemHeaderSize + 4;
  else if (tag == kCatalogLeaf) minimum = kCatalogHeaderSize;
  else if (tag == kInteriorNode) minimum = kSeparatorHeaderSize;
  else return false;
  int32_t used = Get16(bytes + kPageUsed);
  if (used > kItemAreaSize) return false;
  const uint8_t* items = bytes + kPageHeaderSize;
  for (int32_t off = 0; off < used;) {
    if (used - off < 2) return false;
    int32_t len = Get16(items + off);
    if (len < minimum || len > used - off) return false;
    if (items[off + 2] != kItemLive && items[off + 2] != kItemDead) return false;
    if (tag == kCatalogLeaf && Get32(items + off + 14) > uint32_t(len - kCatalogHeaderSize)) return false;
    off += len;
  }
  return true;
}

bool DatabaseFile::PurgeDead(uint8_t* bytes) {
  // Items killed by committed transactions are gone for every reader; those
  // killed by the open one stay so that positions within it hold.
  uint8_t* items = bytes + kPageHeaderSize;
  int32_t used = Get16(bytes + kPageUsed);
  uint32_t current = generation_ & 0xFFFFFF;
  int32_t out = 0;
  bool removed = false;
  for (int32_t off = 0; off < used;) {
    int32_t len = Get16(items + off);
    bool purge = items[off + 2] == kItemDead && Get24(items + off + 3) != current;
    if (purge) {
      removed = true;
    } else {
      if (out != off) std::memmove(items + out, items + off, static_cast<size_t>(len));
      out += len;
    }
    off += len;
  }
  if (removed) {
    std::memset(items + out, 0, static_cast<size_t>(used - out));
    Put16(bytes + kPageUsed, static_cast<uint32_t>(out));
  }
  return removed;
}

bool DatabaseFile::PurgeCommittedDead(const PageRef& page, int32_t* offset) {
  if (readOnly_ || page.tag() != kTableLeaf) return false;
  // The bytes of items before *offset that go, so that *offset can follow.
  const uint8_t* items = page.items();
  uint32_t current = generation_ & 0xFFFFFF;
  int32_t before = 0;
  for (int32_t off = 0; off < *offset && off < page.used(); off += Get16(items + off))
    if (items[off + 2] == kItemDead && Get24(items + off + 3) != current) before += Get16(items + off);
  if (!PurgeDead(page.bytes())) return false;
  MarkChanged(page);
  *offset -= before;
  page.page()->offsetsValid = false;
  BumpEpoch();
  return true;
}

PageRef DatabaseFile::GetPage(uint32_t n) {
  if (unusable_) {
    fault_ = DbFault::kUnusable;
    return PageRef();
  }
  if (n >= pageCount_) {
    fault_ = DbFault::kDamaged;
    return PageRef();
  }
  if (CachedPage* p = cache_.Find(n)) {
    Touch(p);
    ++p->pins;
    return PageRef(this, p);
  }
  if (static_cast<int32_t>(cache_.size()) >= kCacheLimit) EvictClean();
  CachedPage* p = new CachedPage();
  int32_t got = 0;
  if (!stream_->SetPosition(static_cast<int32_t>(PageOffset(n))) ||
      !stream_->Read(p->bytes, kPageSize, &got) || got != kPageSize) {
    delete p;
    fault_ = DbFault::kReadFailed;
    return PageRef();
  }
  if (!ValidatePage(p->bytes, n)) {
    delete p;
    fault_ = DbFault::kDamaged;
    return PageRef();
  }
  // A file that is only read keeps its dead items: nothing would write the
  // purged page back, and the check counts them as they are.
  bool purged = !readOnly_ && Get32(p->bytes + kPageTag) == kTableLeaf && PurgeDead(p->bytes);
  Adopt(p, n);
  PageRef ref(this, p);
  if (purged) {
    // The purge is a change: the next commit writes the page without them.
    MarkChanged(ref);
    BumpEpoch();
  }
  return ref;
}

// A page read or made for page number n joins the cache, pinned once.
void DatabaseFile::Adopt(CachedPage* p, uint32_t n) {
  p->number = n;
  p->pins = 1;
  p->changed = false;
  p->offsetsValid = false;
  cache_.Put(n, p);
  Touch(p);
}

void DatabaseFile::MarkChanged(const PageRef& page) {
  CachedPage* p = page.page();
  if (p->changed) return;
  p->changed = true;
  changed_.push_back(p);
  inTransaction_ = true;
  if (Get32(p->bytes + kPageGeneration) != generation_) {
    Put32(p->bytes + kPageGeneration, generation_);
    Put32(p->bytes + kPageNextChanged, changedChain_);
    changedChain_ = p->number;
  }
}

PageRef DatabaseFile::AllocatePage(uint32_t tag, bool ownOrigin, uint32_t origin) {
  if (unusable_) {
    fault_ = DbFault::kUnusable;
    return PageRef();
  }
  if (readOnly_ || pageCount_ >= kMaxPages) {
    fault_ = DbFault::kWriteFailed;
    return PageRef();
  }
  uint32_t n = pageCount_++;
  CachedPage* p = new CachedPage();
  std::memset(p->bytes, 0, kPageSize);
  Put32(p->bytes + kPageTag, tag);
  Put32(p->bytes + kPageOrigin, ownOrigin ? n : origin);
  Put32(p->bytes + kPageNextChanged, kChainEnd);
  Adopt(p, n);
  PageRef ref(this, p);
  MarkChanged(ref);
  return ref;
}

}  // namespace db
}  // namespace vx
