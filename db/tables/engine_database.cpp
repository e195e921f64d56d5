// The built-in engine's database: tables over the trees, the schema, records.
#include "db/tables/engine_database.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/strings/string.h"
#include "db/storage/blob_store.h"
#include "db/tables/db_cursor.h"

namespace vx {
namespace db {
namespace {

// Keeps a database in named trees: one lists the tables, one their columns, one holds long values,
// and each table's records have a tree named by the table's id in decimal. tables_ caches the
// schema; CreateTable and AddColumn write schema records and then read the table back, so the
// cache follows the file. InsertRecord converts its values with ConvertValue and passes the record
// to StoreRecord. Operations such as these first clear the last error and the file's fault;
// afterwards NoteFault turns a new fault into an error code and message. Rollback takes the file
// back and reloads the cache.
constexpr const char* kTablesTreeName = "sys$tables";
constexpr const char* kFieldsTreeName = "sys$fields";
constexpr const char* kBlobTreeName = "sys$blob";

// "sys$tables": TableID (0, integer), TableName (1, varchar); key (1).
// "sys$fields": TableID (0), ColumnID (1), ColumnName (2), NotNull (3),
// FieldType (4), IsPrimary (5, absent when not in the key); key (0, 2).
const std::vector<uint8_t> kTablesKey = {1};
// With the table id first, a key prefix selects one table's columns; with the name second,
// InsertUnique refuses a repeated name. The column id is not part of the key.
const std::vector<uint8_t> kFieldsKey = {0, 2};

// Keep this list in step with the cases of ConvertValue: a type accepted here without a case there
// would store nothing, and its values would read as NULL.
bool Accepted(uint8_t type) {
  switch (type) {
    case kTypeSmallInt: case kTypeInteger: case kTypeText: case kTypeFloat: case kTypeDouble:
    case kTypeDate: case kTypeTime: case kTypeBoolean: case kTypeLongText: case kTypeLongBinary:
      return true;
    default:
      return false;
  }
}

void AppendInteger(std::vector<uint8_t>* r, uint8_t column, uint32_t v) {
  uint8_t b[4];
  Put32(b, v);
  AppendField(r, column, kTypeInteger, b, 4);
}

void AppendSmall(std::vector<uint8_t>* r, uint8_t column, uint32_t v) {
  uint8_t b[2];
  Put16(b, v);
  AppendField(r, column, kTypeSmallInt, b, 2);
}

// Made with AppendKeyComponent, like the keys built for seeks, so that it can serve as the filter
// on the leading table id of "sys$fields" keys.
std::vector<uint8_t> IntegerKeyPrefix(uint32_t v) {
  uint8_t b[4];
  Put32(b, v);
  Field f{0, kTypeInteger, b, 4};
  std::vector<uint8_t> key;
  AppendKeyComponent(&key, &f);
  return key;
}

// Empty parts are kept and there is at least one part: "1--2" gives "1", "" and "2", and empty
// text gives one empty part.
std::vector<std::string> Split(const std::string& text, char by) {
  std::vector<std::string> parts(1);
  for (char c : text) {
    if (c == by) parts.emplace_back();
    else parts.back() += c;
  }
  return parts;
}

// Accepts both integer widths and keeps the sign. When the field is absent or of another type, *v
// stays as it was, which LoadTable relies on for its optional field.
bool ReadInteger(const uint8_t* payload, int32_t n, uint8_t column, int64_t* v) {
  Field f;
  bool damaged = false;
  if (!FindField(payload, n, column, &f, &damaged)) return false;
  if (f.type == kTypeInteger) *v = static_cast<int32_t>(Get32(f.value));
  else if (f.type == kTypeSmallInt) *v = static_cast<int16_t>(Get16(f.value));
  else return false;
  return true;
}

bool ReadText(const uint8_t* payload, int32_t n, uint8_t column, std::string* s) {
  Field f;
  bool damaged = false;
  if (!FindField(payload, n, column, &f, &damaged) || f.type != kTypeText) return false;
  s->assign(reinterpret_cast<const char*>(f.value), static_cast<size_t>(f.size));
  return true;
}

// Inserts a record unless a live record with the same key is there.
bool InsertUnique(TreeHandle* h, const std::vector<uint8_t>& payload, bool* duplicate) {
  *duplicate = false;
  // A false result has two meanings: with *duplicate set the key is taken, without it the tree
  // failed.
  std::vector<uint8_t> key;
  if (!h->RecordKeyOf(payload.data(), static_cast<int32_t>(payload.size()), &key)) return false;
  bool found;
  if (!h->Seek(key, &found)) return false;
  if (found) {
    *duplicate = true;
    return false;
  }
  return h->InsertRecord(payload.data(), static_cast<int32_t>(payload.size()));
}

}  // namespace

int32_t IntegerFromText(const std::string& text) { return str::integerFromText(text.c_str()); }

// Reads &h, &o and &b numbers, then short plain integers, and leaves the rest to sscanf. Text that
// does not begin with a number gives 0.
double NumberFromText(const std::string& text) {
  if (text.size() >= 2 && text[0] == '&') {
    int bits;
    switch (text[1]) {
      case 'h': case 'H': bits = 4; break;
      case 'o': case 'O': bits = 3; break;
      case 'b': case 'B': bits = 1; break;
      default: return 0;
    }
    uint32_t v = 0;
    for (size_t i = 2; i < text.size(); ++i) {
      char c = text[i];
      int d = -1;
      if (c >= '0' && c <= '9') d = c - '0';
      else if (bits == 4 && c >= 'a' && c <= 'f') d = c - 'a' + 10;
      else if (bits == 4 && c >= 'A' && c <= 'F') d = c - 'A' + 10;
      // Characters that are no digit of the base are skipped, not treated as the end: "&hF F" is
      // 255, and "&b121" is 3.
      if (d < 0 || d >= (1 << bits)) continue;
      // Bits shifted past 32 are lost, so only the last eight hex digits count.
      v = v << bits | static_cast<uint32_t>(d);
    }
    // The top bit becomes the sign: "&hFFFFFFFF" is -1.
    return static_cast<int32_t>(v);
  }
  // A plain integer (the common operand) needs no scanf.
  size_t digits = text.size() - (!text.empty() && text[0] == '-');
  // Nine digits reach at most 999999999, which fits an int32_t; ten might not. A lone "-" has no
  // digits and goes on to sscanf.
  if (digits >= 1 && digits <= 9 && text.find_first_not_of("0123456789", text.size() - digits) == std::string::npos) {
    int32_t v = 0;
    for (size_t i = text.size() - digits; i < text.size(); ++i) v = v * 10 + (text[i] - '0');
    // The double is negated, not the integer, so "-0" gives negative zero, just as sscanf would.
    return text[0] == '-' ? -double(v) : double(v);
  }
  double d = 0;
  // sscanf stops at the first character that does not fit, so "12abc" is 12.
  if (std::sscanf(text.c_str(), "%lf", &d) != 1) return 0;
  return d;
}

// Entries are deleted whatever their useCount, and a cursor's destructor still writes to its
// entry, so cursors must be destroyed before the database.
EngineDatabase::~EngineDatabase() {
  for (TableSchema* t : tables_) delete t;
  delete file_;
}

EngineDatabase* EngineDatabase::Create(DbStorage& storage, const char* path, DbFault* fault) {
  DatabaseFile* f = DatabaseFile::Create(storage, path, fault);
  if (!f) return nullptr;
  // From here db owns f, so the failure path reads the fault before it deletes db.
  EngineDatabase* db = new EngineDatabase(f);
  // The system trees are committed at once, so a newly created file already has them when it is
  // next opened.
  if (!CreateTree(f, kTablesTreeName, &db->tablesTree_) || !CreateTree(f, kFieldsTreeName, &db->fieldsTree_) ||
      !CreateTree(f, kBlobTreeName, &db->blobTree_) || !f->Commit()) {
    *fault = f->Fault() == DbFault::kNone ? DbFault::kWriteFailed : f->Fault();
    delete db;
    return nullptr;
  }
  return db;
}

EngineDatabase* EngineDatabase::Open(DbStorage& storage, const char* path, DbFault* fault) {
  DatabaseFile* f = DatabaseFile::Open(storage, path, fault);
  if (!f) return nullptr;
  EngineDatabase* db = new EngineDatabase(f);
  // A file whose catalog lacks a system tree (one that never had a table)
  // gets it now, with the first transaction.
  auto find = [f](const char* name, uint32_t* tree) {
    // FindTree returns false both for a missing tree and for a failed read. Only without a fault
    // is the tree really missing; creating it after a failed read could add a second tree under
    // the same name.
    return FindTree(f, name, tree) || (f->Fault() == DbFault::kNone && CreateTree(f, name, tree));
  };
  // LoadSchema comes last because it reads through the tree numbers found before it.
  if (!find(kTablesTreeName, &db->tablesTree_) || !find(kFieldsTreeName, &db->fieldsTree_) ||
      !find(kBlobTreeName, &db->blobTree_) || !db->LoadSchema()) {
    *fault = f->Fault() == DbFault::kNone ? DbFault::kDamaged : f->Fault();
    delete db;
    return nullptr;
  }
  return db;
}

EngineDatabase* EngineDatabase::OpenReadOnly(DbStorage& storage, const char* path, DbFault* fault) {
  DatabaseFile* f = DatabaseFile::OpenReadOnly(storage, path, fault);
  if (!f) return nullptr;
  EngineDatabase* db = new EngineDatabase(f);
  // Nothing can be created in a read-only file, so a missing tree is accepted here as long as
  // there was no fault.
  auto find = [f](const char* name, uint32_t* tree) { return FindTree(f, name, tree) || f->Fault() == DbFault::kNone; };
  bool ok = find(kTablesTreeName, &db->tablesTree_) && find(kFieldsTreeName, &db->fieldsTree_) &&
            find(kBlobTreeName, &db->blobTree_);
  // Without both schema trees there are no tables to load.
  if (ok && db->tablesTree_ != 0 && db->fieldsTree_ != 0) ok = db->LoadSchema();
  if (!ok) {
    *fault = f->Fault() == DbFault::kNone ? DbFault::kDamaged : f->Fault();
    delete db;
    return nullptr;
  }
  return db;
}

bool EngineDatabase::Close() {
  ClearError();
  bool ok = file_->Close();
  if (!ok) NoteFault();
  return ok;
}

// The file's fault is cleared too; otherwise the next NoteFault would report an old fault as the
// outcome of a new call.
void EngineDatabase::ClearError() {
  errorCode_ = 0;
  errorMessage_.clear();
  file_->ClearFault();
}

void EngineDatabase::SetError(int32_t code, const std::string& message) {
  errorCode_ = code;
  errorMessage_ = message;
}

// Returns whether there was a fault, so that callers can add a message of their own when there was
// none. A fault replaces whatever error was recorded.
bool EngineDatabase::NoteFault() {
  switch (file_->Fault()) {
    case DbFault::kNone:
      return false;
    case DbFault::kDamaged:
    case DbFault::kReadFailed:
      SetError(kErrFileDamaged, "The database file is damaged");
      return true;
    case DbFault::kWriteFailed:
    case DbFault::kUnusable:
    case DbFault::kNotFound:
    case DbFault::kInUse:
    case DbFault::kNeedsRecovery:
      SetError(kErrFileWrite, "Unable to write the database file");
      return true;
    case DbFault::kIdsUsedUp:
      SetError(kErrIdsUsedUp,
               "The database file has used every row id, so the change was not made; "
               "vxdb vacuum renumbers the rows from 1");
      return true;
  }
  return false;
}

const TableSchema* EngineDatabase::FindTable(const char* name) const {
  // Entries marked gone are passed over: they stay in the list only for the cursors that hold
  // them, and a new table may have the same name.
  for (const TableSchema* t : tables_)
    if (!t->gone && str::compareFoldedC(t->name.c_str(), name) == 0) return t;
  return nullptr;
}

TableSchema* EngineDatabase::FindTable(const char* name) {
  for (TableSchema* t : tables_)
    if (!t->gone && str::compareFoldedC(t->name.c_str(), name) == 0) return t;
  return nullptr;
}

// Fills the entry from nothing, so it serves new and existing entries alike. On false the entry
// may be partly filled. A missing tree returns false without necessarily setting a fault, which
// Open then reports as damage.
bool EngineDatabase::LoadTable(uint32_t tableId, const std::string& name, TableSchema* out) {
  out->name = name;
  out->tableId = tableId;
  out->columns.clear();
  out->primaryKey.clear();
  // A 32-bit number has at most ten digits, so the name fits with its terminator.
  char treeName[16];
  std::snprintf(treeName, sizeof treeName, "%u", static_cast<unsigned>(tableId));
  if (!FindTree(file_, treeName, &out->tree)) return false;
  TreeHandle fields(file_, fieldsTree_, kFieldsKey, IntegerKeyPrefix(tableId));
  std::vector<std::pair<int64_t, uint8_t>> key;
  while (fields.NextMatching()) {
    const uint8_t* p = fields.CurrentPayload();
    int32_t n = fields.CurrentPayloadLength();
    ColumnSchema c;
    int64_t id = 0, nullable = 0, type = 0, primary = 0;
    // Column ids are kept in one byte, hence the range 0 to 255. Field 3 is nonzero when the
    // column may be null.
    if (!ReadInteger(p, n, 1, &id) || id < 0 || id > 255 || !ReadText(p, n, 2, &c.name) ||
        !ReadInteger(p, n, 3, &nullable) || !ReadInteger(p, n, 4, &type)) {
      file_->SetFault(DbFault::kDamaged);
      return false;
    }
    // The result is ignored because a column outside the key has no such field; primary then stays
    // 0.
    ReadInteger(p, n, 5, &primary);
    c.id = static_cast<uint8_t>(id);
    c.nullable = nullable != 0;
    c.type = static_cast<uint8_t>(type);
    c.primaryPosition = primary > 0 && primary <= 256 ? static_cast<int32_t>(primary) : 0;
    if (c.primaryPosition > 0) key.emplace_back(primary, c.id);
    out->columns.push_back(c);
  }
  // NextMatching also returns false on a fault, so without this test a half-read table would pass
  // for a complete one.
  if (file_->Fault() != DbFault::kNone) return false;
  // Puts the key columns in the order of their positions, which count from 1: column 5 at position
  // 2 and column 3 at position 1 give {3, 5}.
  for (size_t pos = 1; pos <= key.size(); ++pos)
    for (const auto& k : key)
      if (k.first == int64_t(pos)) out->primaryKey.push_back(k.second);
  // A gap shows up as a shorter list: with positions 1 and 3 the loop runs to 2 and finds one
  // column of two.
  if (out->primaryKey.size() != key.size()) {
    file_->SetFault(DbFault::kDamaged);
    return false;
  }
  return true;
}

// Rebuilds tables_ from the file while keeping the TableSchema objects whose id is still there,
// because open cursors point at them. On failure tables_ holds the entries reached so far and
// those held by cursors.
bool EngineDatabase::LoadSchema() {
  std::vector<TableSchema*> old;
  old.swap(tables_);
  TreeHandle tables(file_, tablesTree_, kTablesKey);
  bool ok = true;
  while (tables.NextMatching()) {
    int64_t id;
    std::string name;
    if (!ReadInteger(tables.CurrentPayload(), tables.CurrentPayloadLength(), 0, &id) ||
        !ReadText(tables.CurrentPayload(), tables.CurrentPayloadLength(), 1, &name)) {
      file_->SetFault(DbFault::kDamaged);
      ok = false;
      break;
    }
    // An entry a cursor holds is refreshed in place.
    TableSchema* t = nullptr;
    for (size_t i = 0; i < old.size(); ++i) {
      // Matched by id and not by name, and taken out of old, so what remains there at the end was
      // not met in the scan.
      if (old[i]->tableId == uint32_t(id)) {
        t = old[i];
        old.erase(old.begin() + static_cast<long>(i));
        break;
      }
    }
    if (!t) t = new TableSchema();
    t->gone = false;
    // Added before loading, so the entry has an owner even when LoadTable fails.
    tables_.push_back(t);
    if (!LoadTable(static_cast<uint32_t>(id), name, t)) {
      ok = false;
      break;
    }
  }
  if (file_->Fault() != DbFault::kNone) ok = false;
  for (TableSchema* t : old) {
    // An entry in use cannot be deleted while a cursor points at it. It stays, marked gone so that
    // FindTable skips it, until a later reload finds it unused.
    if (t->useCount > 0) {
      t->gone = true;
      tables_.push_back(t);
    } else {
      delete t;
    }
  }
  return ok;
}

// Refreshes the entry in place, so pointers to it stay valid, but its column list is cleared and
// refilled, so references to single columns do not.
bool EngineDatabase::ReloadTable(uint32_t tableId) {
  for (TableSchema* t : tables_)
    if (t->tableId == tableId && !t->gone) return LoadTable(tableId, t->name, t);
  return false;
}

// Checks the request, then makes the table's tree, its "sys$tables" record and one "sys$fields"
// record for each column, and loads the result into the cache. A failure partway does not undo the
// earlier steps; Rollback does that.
bool EngineDatabase::CreateTable(const char* name, const std::vector<ColumnSpec>& columns, const uint8_t* primaryKey,
                                 int32_t keyCount) {
  ClearError();
  std::string table = name;
  if (FindTable(name)) {
    SetError(kErrTableExists, "Unable to create " + table + " because it already exists");
    return false;
  }
  // The types are checked before anything is made, so a refused table leaves
  // no tree behind.
  for (const ColumnSpec& c : columns) {
    if (!Accepted(c.type)) {
      SetError(kErrUnsupportedType, "Unable to create " + table + " because an unsupported column type was used");
      return false;
    }
  }
  // A fault in the file gives the more exact error; the general message is used only when there is
  // none.
  auto internal = [&]() {
    if (!NoteFault()) SetError(kErrCreateInternal, "Unable to create " + table + " due to an internal error");
    return false;
  };
  // Ids are stored in one byte, so 256 columns, numbered 0 to 255, are the most a table can have.
  if (columns.size() > 256 || keyCount < 0 || keyCount > 256) return internal();
  for (int32_t i = 0; i < keyCount; ++i)
    if (primaryKey[i] >= columns.size()) return internal();
  // This id links the schema records of the table and, in decimal, names its tree.
  uint32_t tableId = file_->NextId();
  char treeName[16];
  std::snprintf(treeName, sizeof treeName, "%u", static_cast<unsigned>(tableId));
  uint32_t tree;
  if (!CreateTree(file_, treeName, &tree)) return internal();
  {
    TreeHandle tables(file_, tablesTree_, kTablesKey);
    // The fields begin after four leading bytes, left zero here as in InsertRecord.
    std::vector<uint8_t> r(4);
    AppendInteger(&r, 0, tableId);
    AppendTextField(&r, 1, kTypeText, table.data(), static_cast<int32_t>(table.size()));
    bool duplicate;
    // Limits the record to 8156 bytes (8174 less 6 and 12), so a table name that is too long is
    // refused here.
    if (r.size() + kItemHeaderSize + 12 > size_t(kItemAreaSize) || !InsertUnique(&tables, r, &duplicate))
      return internal();
  }
  TreeHandle fields(file_, fieldsTree_, kFieldsKey);
  for (size_t i = 0; i < columns.size(); ++i) {
    std::vector<uint8_t> r(4);
    AppendInteger(&r, 0, tableId);
    // The column id is the column's place in the list, which is also what the entries of
    // primaryKey refer to.
    AppendInteger(&r, 1, static_cast<uint32_t>(i));
    AppendTextField(&r, 2, kTypeText, columns[i].name.data(), static_cast<int32_t>(columns[i].name.size()));
    AppendSmall(&r, 3, columns[i].nullable ? 1 : 0);
    AppendSmall(&r, 4, columns[i].type);
    // Positions start at 1 because an absent field reads as 0, outside the key: primaryKey {2, 0}
    // gives column 2 position 1 and column 0 position 2.
    for (int32_t k = 0; k < keyCount; ++k)
      if (primaryKey[k] == i) AppendSmall(&r, 5, static_cast<uint32_t>(k + 1));
    bool duplicate;
    // A second column with the same name has the same key and fails here. That is no file fault,
    // so the general error is reported.
    if (r.size() + kItemHeaderSize + 12 > size_t(kItemAreaSize) || !InsertUnique(&fields, r, &duplicate))
      return internal();
  }
  TableSchema* t = new TableSchema();
  // Added to tables_ first, so the entry is owned there even if loading fails.
  tables_.push_back(t);
  if (!LoadTable(tableId, table, t)) return internal();
  return true;
}

bool EngineDatabase::AddColumn(const char* tableName, const ColumnSpec& column) {
  ClearError();
  TableSchema* t = FindTable(tableName);
  if (!t) {
    SetError(kErrBadInput, "Unable to add column " + column.name + " because table '" + tableName + "' doesn't exist");
    return false;
  }
  int32_t id = 0;
  // Takes the lowest free id: with 0, 1 and 3 in use the new column gets 2. The ids in use lie
  // between 0 and 255, so the loop stops at 256 at the latest, which is refused below.
  for (;; ++id) {
    bool used = false;
    for (const ColumnSchema& c : t->columns) used = used || c.id == id;
    if (!used) break;
  }
  if (!Accepted(column.type)) {
    SetError(kErrUnsupportedType, "Unable to add " + column.name + " because an unsupported  type was used");
    return false;
  }
  auto internal = [&]() {
    if (!NoteFault()) SetError(kErrCreateInternal, "Unable to add " + column.name + " due to an internal error");
    return false;
  };
  if (id > 255) return internal();
  TreeHandle fields(file_, fieldsTree_, kFieldsKey);
  // No key position is written, so an added column is never part of the primary key. Existing
  // records are not rewritten; they lack the field, and cursors report it as NULL.
  std::vector<uint8_t> r(4);
  AppendInteger(&r, 0, t->tableId);
  AppendInteger(&r, 1, static_cast<uint32_t>(id));
  AppendTextField(&r, 2, kTypeText, column.name.data(), static_cast<int32_t>(column.name.size()));
  AppendSmall(&r, 3, column.nullable ? 1 : 0);
  AppendSmall(&r, 4, column.type);
  bool duplicate;
  if (r.size() + kItemHeaderSize + 12 > size_t(kItemAreaSize) || !InsertUnique(&fields, r, &duplicate))
    return internal();
  // An open cursor keeps the columns it was opened with, but its UpdateRow goes through the
  // refreshed list and so carries the new column's values along.
  if (!ReloadTable(t->tableId)) return internal();
  return true;
}

// Turns text into the stored bytes of a type. An empty result with true means there is nothing to
// store, and callers leave the field out. Only the long types write to the file; for them the
// result is the id of a new blob, which the caller must free if the record is not stored.
bool EngineDatabase::ConvertValue(uint8_t type, const std::string& text, std::vector<uint8_t>* stored) {
  stored->clear();
  uint8_t b[8];
  switch (type) {
    case kTypeSmallInt:
      Put16(b, static_cast<uint32_t>(IntegerFromText(text)));
      stored->assign(b, b + 2);
      return true;
    case kTypeInteger:
      Put32(b, static_cast<uint32_t>(IntegerFromText(text)));
      stored->assign(b, b + 4);
      return true;
    case kTypeText:
      Put32(b, static_cast<uint32_t>(text.size()));
      stored->assign(b, b + 4);
      stored->insert(stored->end(), text.begin(), text.end());
      return true;
    case kTypeFloat: {
      float f = static_cast<float>(NumberFromText(text));
      uint32_t bits;
      std::memcpy(&bits, &f, 4);
      Put32(b, bits);
      stored->assign(b, b + 4);
      return true;
    }
    case kTypeDouble: {
      double d = NumberFromText(text);
      uint64_t bits;
      std::memcpy(&bits, &d, 8);
      Put32(b, static_cast<uint32_t>(bits >> 32));
      Put32(b + 4, static_cast<uint32_t>(bits));
      stored->assign(b, b + 8);
      return true;
    }
    case kTypeDate:
    case kTypeTime: {
      std::vector<std::string> parts = Split(text, type == kTypeDate ? '-' : ':');
      // Only the number of parts is checked. "2024-03-05" is stored as 07 E8 00 03 00 05.
      bool shape = type == kTypeDate ? parts.size() == 3 : parts.size() == 2 || parts.size() == 3;
      if (!shape) {
        SetError(kErrBadInput, type == kTypeDate ? "Invalid date format" : "Invalid time format");
        return false;
      }
      // A time without seconds gets 0 for them: "12:30" is stored as 12, 30, 0.
      for (int i = 0; i < 3; ++i)
        Put16(b + 2 * i, i < int(parts.size()) ? static_cast<uint32_t>(IntegerFromText(parts[size_t(i)])) : 0);
      stored->assign(b, b + 6);
      return true;
    }
    case kTypeBoolean:
      // The comparison stops at a zero byte, so the size test keeps out text that goes on after
      // one. "1" is not "true" and gives 0.
      stored->assign(1, str::compareFoldedC(text.c_str(), "true") == 0 && text.size() == 4 ? 1 : 0);
      return true;
    case kTypeLongText:
    case kTypeLongBinary: {
      uint32_t id;
      if (!WriteBlob(file_, blobTree_, reinterpret_cast<const uint8_t*>(text.data()),
                     static_cast<int32_t>(text.size()), &id)) {
        // The general message is used only when the file reports no fault, so a full set of ids or
        // damage keeps its own error.
        if (!NoteFault()) SetError(kErrBlobWrite, "Error writing BLOB");
        return false;
      }
      Put32(b, id);
      stored->assign(b, b + 4);
      return true;
    }
    default:
      return true;
  }
}

// Expects a whole payload with its four leading bytes. Callers that have only a few blob ids, such
// as UpdateRow, build a small record around them.
void EngineDatabase::FreeBlobs(const uint8_t* payload, int32_t length) {
  FieldReader r(payload, length);
  Field f;
  while (r.Next(&f))
    if (f.type == kTypeLongText || f.type == kTypeLongBinary) DeleteBlob(file_, blobTree_, Get32(f.value));
}

bool EngineDatabase::InsertRecord(const char* tableName, const std::vector<ValueSpec>& values) {
  ClearError();
  TableSchema* t = FindTable(tableName);
  if (!t) {
    SetError(kErrBadInput, std::string("Unknown table ") + tableName);
    return false;
  }
  // target[v] is the column that values[v] goes to. All names are settled before anything is
  // converted, so an insert refused for its columns has written no blob.
  std::vector<const ColumnSchema*> target(values.size(), nullptr);
  for (const ColumnSchema& c : t->columns) {
    bool named = false;
    for (size_t v = 0; v < values.size(); ++v) {
      // Each column takes the first matching value not yet used. A second value for the same
      // column therefore finds no target and is reported below as an unknown column.
      if (!target[v] && str::compareFoldedC(values[v].column.c_str(), c.name.c_str()) == 0) {
        target[v] = &c;
        named = true;
        break;
      }
    }
    if (!named && !c.nullable) {
      SetError(kErrBadInput, "NotNull column violation");
      return false;
    }
  }
  for (const ColumnSchema* c : target) {
    if (!c) {
      SetError(kErrBadInput, "Unknown column");
      return false;
    }
  }
  std::vector<uint8_t> record(4), stored;
  for (size_t v = 0; v < values.size(); ++v) {
    if (!ConvertValue(target[v]->type, values[v].text, &stored)) {
      // Frees the blobs of the values converted before this one; the error ConvertValue recorded
      // stays.
      FreeBlobs(record.data(), static_cast<int32_t>(record.size()));
      return false;
    }
    // Fields follow the order of the values given, not that of the column ids. A type without a
    // stored form leaves no field, which reads as NULL.
    if (!stored.empty()) AppendField(&record, target[v]->id, target[v]->type, stored.data(), static_cast<int32_t>(stored.size()));
  }
  TreeHandle tree(file_, t->tree, t->primaryKey);
  return StoreRecord(t, &tree, &record);
}

// Takes charge of the record's blobs: on any failure they are freed here, and the caller must not
// free them again. The handle must belong to the table's tree and be made with its primary key.
bool EngineDatabase::StoreRecord(TableSchema* t, TreeHandle* tree, std::vector<uint8_t>* recordBytes) {
  std::vector<uint8_t>& record = *recordBytes;
  auto fail = [&](int32_t code, const char* message) {
    int32_t keepCode = errorCode_;
    FreeBlobs(record.data(), static_cast<int32_t>(record.size()));
    // An error already recorded is kept, then a file fault counts, and only then the message
    // passed in.
    if (keepCode == 0 && !NoteFault()) SetError(code, message);
    return false;
  };
  // A member, so that a run of inserts reuses its memory.
  std::vector<uint8_t>& key = keyScratch_;
  if (!tree->RecordKeyOf(record.data(), static_cast<int32_t>(record.size()), &key))
    return fail(kErrFileDamaged, "The database file is damaged");
  if (!t->primaryKey.empty()) {
    bool found;
    // Besides looking for a duplicate, this leaves the handle at the key's place, which
    // InsertRecordHere below depends on; nothing between the two may move the handle.
    if (!tree->Seek(key, &found)) return fail(kErrFileDamaged, "The database file is damaged");
    if (found) return fail(kErrPrimaryKey, "Insert failed: primary key violation");
  }
  // The item header counts, and so does the separator a split may make of the key.
  if (record.size() + kItemHeaderSize > size_t(kItemAreaSize) ||
      key.size() + kSeparatorHeaderSize > size_t(kItemAreaSize)) {
    return fail(kErrTooLong, "Insert failed: data too long");
  }
  // Without a primary key there was no seek, so InsertRecord has to find the place itself.
  bool inserted = t->primaryKey.empty() ? tree->InsertRecord(record.data(), static_cast<int32_t>(record.size()))
                                         : tree->InsertRecordHere(record.data(), static_cast<int32_t>(record.size()));
  if (!inserted) return fail(kErrFileWrite, "Unable to write the database file");
  return true;
}

bool EngineDatabase::Commit() {
  ClearError();
  if (!file_->Commit()) {
    NoteFault();
    return false;
  }
  return true;
}

void EngineDatabase::Rollback() {
  ClearError();
  // The file goes back first, as LoadSchema reads from it. A table created since the last commit
  // is then no longer found: its entry is deleted, or marked gone while a cursor holds it.
  file_->Rollback();
  // The schema follows the file back.
  if (!LoadSchema()) NoteFault();
}

DbCursor* EngineDatabase::OpenTable(const char* tableName) {
  ClearError();
  TableSchema* t = FindTable(tableName);
  if (!t) {
    SetError(kErrBadInput, std::string("Unknown table ") + tableName);
    return nullptr;
  }
  std::vector<ResultColumn> columns;
  // Result columns in the table's column id order (CREATE TABLE order).
  columns.reserve(t->columns.size());
  // The names and types are copied, so later schema changes do not alter the columns of an open
  // cursor.
  for (const ColumnSchema& c : t->columns) columns.push_back(ResultColumn{c.name, c.id, c.type});
  // LoadTable reads the columns through a tree keyed by name, so the id order has to be restored
  // here.
  std::sort(columns.begin(), columns.end(), [](const ResultColumn& a, const ResultColumn& b) { return a.id < b.id; });
  return new DbCursor(this, CursorKind::kTable, t, t->tree, t->primaryKey, {}, columns);
}

DbCursor* EngineDatabase::TableSchemaCursor() {
  ClearError();
  // There is no table entry to hold, so the cursor counts itself nowhere.
  return new DbCursor(this, CursorKind::kTableSchema, nullptr, tablesTree_, kTablesKey, {},
                      {ResultColumn{"TableName", 1, kTypeText}});
}

DbCursor* EngineDatabase::FieldSchemaCursor(const char* tableName) {
  ClearError();
  TableSchema* t = FindTable(tableName);
  // Unlike OpenTable, an unknown table returns null here without recording an error.
  if (!t) return nullptr;
  // The records come from "sys$fields", limited by the key prefix to this table's columns, while t
  // is passed so that its entry stays alive. ColumnValue derives the last three columns from
  // stored smallints.
  return new DbCursor(this, CursorKind::kFieldSchema, t, fieldsTree_, kFieldsKey, IntegerKeyPrefix(t->tableId),
                      {ResultColumn{"ColumnName", 2, kTypeText}, ResultColumn{"FieldType", 4, kTypeSmallInt},
                       ResultColumn{"IsPrimary", 5, kTypeBoolean}, ResultColumn{"NotNull", 3, kTypeBoolean}});
}

}  // namespace db
}  // namespace vx
