#include "db/tables/vacuum.h"

#include <cstring>

#include "db/check/integrity_check.h"
#include "db/storage/btree.h"

namespace vx {
namespace db {
namespace {

struct SourceTree {
  std::string name;
  uint32_t number;
  std::vector<uint8_t> keyColumns;
};

// Copies the live items of one tree in key order: each lands at the end of
// the new tree, so its leaves fill before they split.
bool CopyTree(DatabaseFile* from, DatabaseFile* to, const SourceTree& t, std::string* error) {
  uint32_t number;
  if (!CreateTree(to, t.name.c_str(), &number)) {
    *error = "the copy cannot be written";
    return false;
  }
  TreeHandle in(from, t.number, t.keyColumns);
  TreeHandle out(to, number, t.keyColumns);
  std::vector<uint8_t> key;
  while (in.NextMatching()) {
    std::vector<uint8_t> item = MakeItem(to, in.CurrentPayload(), in.CurrentPayloadLength());
    bool found;
    if (!out.KeyOf(item.data(), static_cast<int32_t>(item.size()), kTableLeaf, &key) || !out.Seek(key, &found) ||
        !out.Insert(item.data(), static_cast<int32_t>(item.size()))) {
      *error = "the copy cannot be written";
      return false;
    }
  }
  if (from->Fault() != DbFault::kNone) {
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
      if (s->tree == t.number && !s->gone) t.keyColumns = s->primaryKey, known = true;
    if (!known) {
      // Its key is unknown, so its order cannot be kept.
      *error = "tree " + t.name + " belongs to no table; the file was left as it is";
      delete db;
      return false;
    }
  }
  std::string copyPath = std::string(path) + "-vacuum";
  DatabaseFile* to = DatabaseFile::Create(storage, copyPath.c_str(), &fault);
  bool ok = to != nullptr;
  if (!ok) *error = "the copy cannot be created";
  if (ok) {
    // Row and blob ids are kept, so the counter goes on from the old one.
    to->RaiseIdCounter(from->IdCounter());
    for (const SourceTree& t : trees)
      if (!(ok = CopyTree(from, to, t, error))) break;
  }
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
