// Long values in the tree "sys$blob": their chunks and index records.
#include "db/storage/blob_store.h"

#include "db/storage/btree.h"
#include "db/tables/record_format.h"

namespace vx {
namespace db {
namespace {

constexpr uint32_t kChunkKind = 0;
constexpr uint32_t kIndexKind = 1;
// Index records nest; deeper than this a chain is taken as damaged (4 levels
// already exceed the file's size).
constexpr int kMaxBlobDepth = 6;
constexpr size_t kMaxBlobBytes = 0x7FFFFFFF;
// Records one blob may consist of: enough for the largest value a file can
// hold; a damaged chain that names records over and over stops here.
constexpr int32_t kMaxBlobRecords = 0x7FFFFFFF / kBlobChunk + 0x7FFFFFFF / kBlobChunk / kBlobIndexPairs + 16;

bool StoreRecord(TreeHandle* blobs, uint32_t kind, const uint8_t* data, int32_t n, uint32_t* id) {
  std::vector<uint8_t> payload(4);
  uint8_t word[4];
  payload.push_back(1);
  payload.push_back(kTypeBlobData);
  Put32(word, static_cast<uint32_t>(n + 4));
  payload.insert(payload.end(), word, word + 4);
  Put32(word, kind);
  payload.insert(payload.end(), word, word + 4);
  if (n > 0) payload.insert(payload.end(), data, data + n);
  return blobs->InsertRecord(payload.data(), static_cast<int32_t>(payload.size()), id);
}

// Positions the handle on the live blob record with that row id.
bool FindRecord(TreeHandle* blobs, uint32_t id) {
  uint8_t key[4];
  Put32(key, id);
  bool found;
  if (!blobs->Seek(key, 4, &found) || !found) return false;
  if (!blobs->HasCurrent() && !blobs->NextMatching()) return false;
  while (blobs->HasCurrent()) {
    if (blobs->CurrentIsLive() && Get32(blobs->CurrentPayload()) == id) return true;
    if (!blobs->Next()) return false;
  }
  return false;
}

// The kind and data of the current blob record; false when it is malformed.
bool RecordData(TreeHandle* blobs, uint32_t* kind, const uint8_t** data, int32_t* n) {
  Field f;
  bool damaged = false;
  if (!FindField(blobs->CurrentPayload(), blobs->CurrentPayloadLength(), 1, &f, &damaged) ||
      f.type != kTypeBlobData || f.size < 4) {
    blobs->Database()->SetFault(DbFault::kDamaged);
    return false;
  }
  *kind = Get32(f.value);
  *data = f.value + 4;
  *n = f.size - 4;
  return true;
}

// path: the index records above this one; naming one of them again is a cycle.
bool ReadInto(TreeHandle* blobs, uint32_t id, std::vector<uint32_t>* path, int32_t* budget, std::vector<uint8_t>* out) {
  if (path->size() > size_t(kMaxBlobDepth) || --*budget < 0) return false;
  for (uint32_t above : *path)
    if (above == id) return false;
  if (!FindRecord(blobs, id)) return false;
  uint32_t kind;
  const uint8_t* data;
  int32_t n;
  if (!RecordData(blobs, &kind, &data, &n)) return false;
  if (kind == kChunkKind) {
    if (out->size() + size_t(n) > kMaxBlobBytes) return false;
    out->insert(out->end(), data, data + n);
    return true;
  }
  if (kind != kIndexKind || n % 8 != 0) return false;
  std::vector<uint8_t> pairs(data, data + n);
  path->push_back(id);
  for (int32_t i = 0; i < n; i += 8)
    if (!ReadInto(blobs, Get32(pairs.data() + i), path, budget, out)) return false;
  path->pop_back();
  return true;
}

bool DeleteFrom(TreeHandle* blobs, uint32_t id, int depth, int32_t* budget) {
  if (depth > kMaxBlobDepth || --*budget < 0 || !FindRecord(blobs, id)) return false;
  uint32_t kind;
  const uint8_t* data;
  int32_t n;
  if (!RecordData(blobs, &kind, &data, &n)) return false;
  std::vector<uint8_t> pairs;
  if (kind == kIndexKind && n % 8 == 0) pairs.assign(data, data + n);
  if (!blobs->KillCurrent()) return false;
  for (size_t i = 0; i < pairs.size(); i += 8) DeleteFrom(blobs, Get32(pairs.data() + i), depth + 1, budget);
  return true;
}

}  // namespace

bool WriteBlob(DatabaseFile* db, uint32_t blobTree, const uint8_t* bytes, int32_t n, uint32_t* id) {
  TreeHandle blobs(db, blobTree);
  if (n <= kBlobChunk) return StoreRecord(&blobs, kChunkKind, bytes, n, id);
  std::vector<uint8_t> index;
  uint8_t word[4];
  for (int32_t at = 0; at < n; at += kBlobChunk) {
    if (index.size() == size_t(kBlobIndexPairs) * 8) {
      uint32_t indexId;
      if (!StoreRecord(&blobs, kIndexKind, index.data(), static_cast<int32_t>(index.size()), &indexId)) return false;
      index.clear();
      Put32(word, indexId);
      index.insert(index.end(), word, word + 4);
      // The length of a pair naming an index record is not read; it holds the
      // bytes that record stands for.
      Put32(word, static_cast<uint32_t>(at));
      index.insert(index.end(), word, word + 4);
    }
    int32_t piece = n - at < kBlobChunk ? n - at : kBlobChunk;
    uint32_t chunkId;
    if (!StoreRecord(&blobs, kChunkKind, bytes + at, piece, &chunkId)) return false;
    Put32(word, chunkId);
    index.insert(index.end(), word, word + 4);
    Put32(word, static_cast<uint32_t>(piece));
    index.insert(index.end(), word, word + 4);
  }
  return StoreRecord(&blobs, kIndexKind, index.data(), static_cast<int32_t>(index.size()), id);
}

bool ReadBlob(DatabaseFile* db, uint32_t blobTree, uint32_t id, std::vector<uint8_t>* out) {
  out->clear();
  if (blobTree == 0) {  // a file read without its blob tree has no blobs
    db->SetFault(DbFault::kDamaged);
    return false;
  }
  TreeHandle blobs(db, blobTree);
  int32_t budget = kMaxBlobRecords;
  std::vector<uint32_t> path;
  return ReadInto(&blobs, id, &path, &budget, out);
}

bool DeleteBlob(DatabaseFile* db, uint32_t blobTree, uint32_t id) {
  TreeHandle blobs(db, blobTree);
  int32_t budget = kMaxBlobRecords;
  return DeleteFrom(&blobs, id, 0, &budget);
}

}  // namespace db
}  // namespace vx
