// Vacuum: a database file rewritten compactly beside itself, then put in its place.
#include "db/tables/vacuum.h"

#include <cstring>
#include <map>

#include "db/check/integrity_check.h"
#include "db/storage/blob_store.h"
#include "db/storage/btree.h"

namespace vx {
namespace db {
namespace {

struct SourceTree {
  std::string name;
  uint32_t number;
  std::vector<uint8_t> keyColumns;
  uint32_t tableId = 0;  // of the table whose rows it holds (its name), else 0
  uint32_t copy = 0;     // its number in the copy
};

// The copy numbers everything anew from 1 (trees, tables, rows, blobs), so a
// file whose id counter ran out comes back with most of its numbers free.
struct Renumbering {
  DatabaseFile* from;
  DatabaseFile* to;
  uint32_t fromBlobs, toBlobs;
  uint32_t tablesTree, fieldsTree;  // the schema trees of the old file
  std::map<uint32_t, uint32_t> tableIds;
};

// The integer field of a column, to be rewritten in place; nil when absent.
uint8_t* IntegerField(std::vector<uint8_t>* item, uint8_t column) {
  const uint8_t* payload = item->data() + kItemHeaderSize;
  Field f;
  bool damaged = false;
  if (!FindField(payload, static_cast<int32_t>(item->size()) - kItemHeaderSize, column, &f, &damaged) ||
      f.type != kTypeInteger)
    return nullptr;
  return item->data() + (f.value - item->data());
}

// A record of the old file as the copy holds it: a new row id, the new table
// id in the schema trees, and its long values written anew.
bool Renumber(Renumbering& r, const SourceTree& t, std::vector<uint8_t>* item, std::string* error) {
  uint8_t* payload = item->data() + kItemHeaderSize;
  int32_t length = static_cast<int32_t>(item->size()) - kItemHeaderSize;
  Put32(payload, r.to->NextId());
  if (t.number == r.tablesTree || t.number == r.fieldsTree) {
    uint8_t* id = IntegerField(item, 0);
    if (!id) return true;
    uint32_t old = Get32(id);
    auto it = r.tableIds.find(old);
    if (it == r.tableIds.end()) it = r.tableIds.emplace(old, r.to->NextId()).first;
    Put32(id, it->second);
    return true;
  }
  std::vector<size_t> blobAt;
  FieldReader fields(payload, length);
  Field f;
  while (fields.Next(&f))
    if (f.type == kTypeLongText || f.type == kTypeLongBinary) blobAt.push_back(size_t(f.value - item->data()));
  std::vector<uint8_t> bytes;
  for (size_t at : blobAt) {
    uint32_t id;
    if (!ReadBlob(r.from, r.fromBlobs, Get32(item->data() + at), &bytes)) {
      *error = "a long value of " + t.name + " cannot be read";
      return false;
    }
    if (!WriteBlob(r.to, r.toBlobs, bytes.data(), static_cast<int32_t>(bytes.size()), &id)) {
      *error = "the copy cannot be written";
      return false;
    }
    Put32(item->data() + at, id);
  }
  return true;
}

// Copies the live items of one tree in key order: each lands at the end of
// the new tree, so its leaves fill before they split.
bool CopyTree(Renumbering& r, const SourceTree& t, std::string* error) {
  TreeHandle in(r.from, t.number, t.keyColumns);
  TreeHandle out(r.to, t.copy, t.keyColumns);
  std::vector<uint8_t> key;
  while (in.NextMatching()) {
    std::vector<uint8_t> item = MakeItem(r.to, in.CurrentPayload(), in.CurrentPayloadLength());
    if (!Renumber(r, t, &item, error)) return false;
    bool found;
    if (!out.KeyOf(item.data(), static_cast<int32_t>(item.size()), kTableLeaf, &key) || !out.Seek(key, &found) ||
        !out.Insert(item.data(), static_cast<int32_t>(item.size()))) {
      *error = "the copy cannot be written";
      return false;
    }
  }
  if (r.from->Fault() != DbFault::kNone) {
    *error = "tree " + t.name + " cannot be read";
    return false;
  }
  return true;
}

}  // namespace

bool VacuumDatabase(DbStorage& storage, const char* path, std::string* error) {
  DbFault fault;
  EngineDatabase* db = EngineDatabase::Open(storage, path, &fault);
  if (!db) {
    *error = fault == DbFault::kNotFound ? "no such file"
             : fault == DbFault::kInUse  ? "in use by another program"
                                         : "not a database file, damaged, or not writable";
    return false;
  }
  // A damaged file is left as it is: a copy would carry only what could be read.
  if (!CheckIntegrity(db).Sound()) {
    *error = "the file is damaged (see vxdb check); it was left as it is";
    delete db;
    return false;
  }
  DatabaseFile* from = db->File();
  std::vector<SourceTree> trees;
  {
    TreeHandle catalog(from, 0);
    while (catalog.NextMatching()) {
      const uint8_t* p = catalog.CurrentPayload();
      SourceTree t;
      t.number = Get32(p);
      t.name.assign(reinterpret_cast<const char*>(p + 12), Get32(p + 8));
      trees.push_back(t);
    }
  }
  for (SourceTree& t : trees) {
    bool known = t.number == db->BlobTree();
    if (t.number == db->TablesTree()) t.keyColumns = {1}, known = true;
    if (t.number == db->FieldsTree()) t.keyColumns = {0, 2}, known = true;
    for (const TableSchema* s : db->Tables())
      if (s->tree == t.number && !s->gone) t.keyColumns = s->primaryKey, t.tableId = s->tableId, known = true;
    if (!known) {
      // Its key is unknown, so its order cannot be kept.
      *error = "tree " + t.name + " belongs to no table; the file was left as it is";
      delete db;
      return false;
    }
  }
  std::string copyPath = std::string(path) + "-vacuum";
  // A copy an interrupted vacuum left is removed, not reused: whatever it is
  // now (read-only, a link elsewhere) is not written through.
  if (storage.MainExists(copyPath.c_str()) && !storage.DeleteMain(copyPath.c_str())) {
    *error = "an earlier copy " + copyPath + " cannot be removed";
    delete db;
    return false;
  }
  DatabaseFile* to = DatabaseFile::Create(storage, copyPath.c_str(), &fault);
  bool ok = to != nullptr;
  if (!ok) *error = "the copy cannot be created";
  Renumbering r{from, to, db->BlobTree(), 0, db->TablesTree(), db->FieldsTree(), {}};
  if (ok) {
    for (const TableSchema* s : db->Tables())
      if (!s->gone) r.tableIds[s->tableId] = to->NextId();
  }
  for (SourceTree& t : trees) {
    if (!ok) break;
    std::string name = t.tableId ? std::to_string(r.tableIds[t.tableId]) : t.name;
    if (!(ok = CreateTree(to, name.c_str(), &t.copy))) *error = "the copy cannot be written";
    if (t.number == db->BlobTree()) r.toBlobs = t.copy;
  }
  // Blobs are written anew as the records that name them are copied.
  for (const SourceTree& t : trees)
    if (ok && t.number != db->BlobTree()) ok = CopyTree(r, t, error);
  if (ok && !to->Close()) {
    ok = false;
    *error = "the copy cannot be written";
  }
  delete to;
  // What the copy's walk purged goes to the old file first, so that nothing
  // of it is left to write once the copy has taken its place.
  if (ok && !db->Commit()) {
    ok = false;
    *error = "the file cannot be written";
  }
  // The old file's journal goes before the copy takes its name: left behind,
  // a power cut could bring it back to be applied to the copy.
  if (ok && !from->RemoveJournal()) {
    ok = false;
    *error = "the file's journal cannot be removed";
  }
  // The copy replaces the file only once it is complete and on the disk, and
  // while the file is still held, so no other program changes it in between;
  // where an open file cannot be replaced (Windows), right after it is closed.
  bool replaced = ok && storage.ReplaceMain(copyPath.c_str(), path);
  if (!db->Close() && !replaced) ok = false;  // once replaced, the old file no longer matters
  delete db;
  if (ok && !replaced && !storage.ReplaceMain(copyPath.c_str(), path)) {
    ok = false;
    *error = "the copy cannot replace the file";
  }
  if (!ok) storage.DeleteMain(copyPath.c_str());
  return ok;
}

}  // namespace db
}  // namespace vx
