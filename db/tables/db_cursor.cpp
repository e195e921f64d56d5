// Cursors of the built-in engine over a table's records and over the schema.
#include "db/tables/db_cursor.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "db/tables/bound_value.h"

#include "db/storage/blob_store.h"

namespace vx {
namespace db {

// Walks the records of a table or of a schema tree through a TreeHandle, hands out their columns,
// and seeks, deletes and updates table rows. NextRow or a seek must land on a row first; onRow_
// remembers that, and both drop the last blob read. Moves and changes clear the database's error
// on entry and leave their own there. Rows that an update makes the handle defer return to the
// tree in Finish. A cursor with a table counts itself in useCount, which keeps that schema entry
// alive across a schema reload.
DbCursor::DbCursor(EngineDatabase* db, CursorKind kind, TableSchema* table, uint32_t tree,
                   std::vector<uint8_t> keyColumns, std::vector<uint8_t> filter, std::vector<ResultColumn> columns)
    : db_(db),
      kind_(kind),
      table_(table),
      handle_(db->File(), tree, std::move(keyColumns), std::move(filter)),
      columns_(std::move(columns)) {
  if (table_) ++table_->useCount;
}

DbCursor::~DbCursor() {
  // This only lowers the count. An entry marked gone is deleted by a later LoadSchema, or with the
  // database.
  if (table_) --table_->useCount;
}

bool DbCursor::NextRow() {
  db_->ClearError();
  ReleaseValue();
  onRow_ = handle_.NextMatching();
  // NextMatching returns false both at the end and on a fault; only a fault leaves an error here.
  if (!onRow_) db_->NoteFault();
  return onRow_;
}

void DbCursor::ReleaseValue() {
  blob_.clear();
  // clear() alone would keep the capacity, so a large blob would hold its memory for the rest of
  // the scan.
  blob_.shrink_to_fit();
}

void DbCursor::ColumnValue(int32_t index, const uint8_t** bytes, uint8_t* type, int32_t* length) {
  *bytes = nullptr;
  *type = kTypeNull;
  *length = 0;
  // Off a row or outside the columns, the outputs keep the NULL set above.
  if (!onRow_ || index < 0 || index >= ColumnCount()) return;
  const ResultColumn& col = columns_[static_cast<size_t>(index)];
  const uint8_t* payload = handle_.CurrentPayload();
  int32_t n = handle_.CurrentPayloadLength();
  Field f;
  bool damaged = false;
  bool present = FindField(payload, n, col.id, &f, &damaged);
  // The name column falls through to the ordinary path; the other schema columns are computed
  // here.
  if (kind_ == CursorKind::kFieldSchema && col.type != kTypeText) {
    // FieldType, IsPrimary and NotNull are derived from the stored smallints.
    uint32_t stored = present && f.type == kTypeSmallInt ? Get16(f.value) : 0;
    // A field type that is absent or not a smallint is reported as 255.
    if (col.id == 4) {
      int16_t v = static_cast<int16_t>(present && f.type == kTypeSmallInt ? stored : 255);
      std::memcpy(number_, &v, 2);
      *type = kTypeSmallInt;
      *length = 2;
    } else {
      // Column 5 holds the position in the key, so any nonzero value means primary. Column 3 holds
      // 1 for a column that may be null, so NotNull is its reverse, and an absent field gives
      // false.
      number_[0] = col.id == 5 ? stored != 0 : present && stored == 0;
      *type = kTypeBoolean;
      *length = 1;
    }
    *bytes = number_;
    return;
  }
  // A field the record lacks is NULL. Damage gives NULL too, but with an error recorded.
  if (!present) {
    if (damaged) db_->SetError(kErrFileDamaged, "The database file is damaged");
    return;
  }
  *type = f.type;
  switch (f.type) {
    case kTypeSmallInt: {
      int16_t v = static_cast<int16_t>(Get16(f.value));
      // number_ is aligned and shared by all numeric columns, so the next numeric value overwrites
      // this one.
      std::memcpy(number_, &v, 2);
      *bytes = number_;
      *length = 2;
      return;
    }
    case kTypeInteger:
    case kTypeFloat: {
      uint32_t v = Get32(f.value);
      std::memcpy(number_, &v, 4);
      *bytes = number_;
      *length = 4;
      return;
    }
    case kTypeDouble: {
      uint64_t v = uint64_t(Get32(f.value)) << 32 | Get32(f.value + 4);
      std::memcpy(number_, &v, 8);
      *bytes = number_;
      *length = 8;
      return;
    }
    case kTypeDate:
    case kTypeTime: {
      // The three 16-bit parts are converted one by one; swapping the six bytes as a whole would
      // reverse the order of the parts.
      for (int i = 0; i < 3; ++i) {
        uint16_t v = Get16(f.value + 2 * i);
        std::memcpy(number_ + 2 * i, &v, 2);
      }
      *bytes = number_;
      *length = 6;
      return;
    }
    case kTypeLongText:
    case kTypeLongBinary:
      // The record holds only the blob's id. A blob that cannot be read comes out with its type
      // and length 0, and the fault is dropped instead of becoming an error.
      if (!ReadBlob(db_->File(), db_->BlobTree(), Get32(f.value), &blob_)) {
        blob_.clear();
        db_->File()->ClearFault();
      }
      *bytes = blob_.data();
      *length = static_cast<int32_t>(blob_.size());
      return;
    default:  // text, the boolean byte
      *bytes = f.value;
      *length = f.size;
      return;
  }
}

bool DbCursor::SeekPrimaryKey(const std::vector<std::string>& values) {
  db_->ClearError();
  ReleaseValue();
  onRow_ = false;
  // The kind is tested first because a table schema cursor has no table_. The whole key is
  // required; a leading part of it is refused.
  if (kind_ != CursorKind::kTable || values.size() != table_->primaryKey.size() || values.empty()) return false;
  std::vector<uint8_t> key, stored;
  for (size_t i = 0; i < values.size(); ++i) {
    const ColumnSchema* column = nullptr;
    for (const ColumnSchema& c : table_->columns)
      if (c.id == table_->primaryKey[i]) column = &c;
    // Refused before ConvertValue, which would write a blob for these types.
    if (!column || column->type == kTypeLongText || column->type == kTypeLongBinary) return false;
    if (!db_->ConvertValue(column->type, values[i], &stored)) return false;
    Field f{column->id, column->type, stored.data(), static_cast<int32_t>(stored.size())};
    // The stored form of text begins with its 4-byte length, but a Field points at the characters
    // alone: "abc" takes 7 stored bytes and gives a field of size 3.
    if (column->type == kTypeText) {
      f.value += 4;
      f.size -= 4;
    }
    if (!AppendKeyComponent(&key, &f)) return false;
  }
  return SeekKey(key);
}

bool DbCursor::SeekPrimaryKey(const BoundValue* values, int32_t count) {
  db_->ClearError();
  ReleaseValue();
  onRow_ = false;
  if (kind_ != CursorKind::kTable || size_t(count) != table_->primaryKey.size() || count == 0) return false;
  // key_, stored_ and text_ are members so that repeated seeks reuse their memory.
  key_.clear();
  for (int32_t i = 0; i < count; ++i) {
    const ColumnSchema* column = nullptr;
    for (const ColumnSchema& c : table_->columns)
      if (c.id == table_->primaryKey[size_t(i)]) column = &c;
    if (!column || column->type == kTypeLongText || column->type == kTypeLongBinary) return false;
    // StoreBound has no case for null, so a null goes into the key as a component without a field.
    if (values[i].kind == BoundValue::kNull) {
      AppendKeyComponent(&key_, nullptr);
      continue;
    }
    if (!StoreBound(db_, *column, values[i], &stored_, &text_)) return false;
    Field f{column->id, column->type, stored_.data(), static_cast<int32_t>(stored_.size())};
    if (column->type == kTypeText) {
      f.value += 4;
      f.size -= 4;
    }
    if (!AppendKeyComponent(&key_, &f)) return false;
  }
  return SeekKey(key_);
}

// Both callers set onRow_ to false beforehand, so the early returns leave the cursor off any row.
// A key that is not there returns false with no error; a fault records one.
bool DbCursor::SeekKey(const std::vector<uint8_t>& key) {
  bool found;
  if (!handle_.Seek(key, &found)) {
    db_->NoteFault();
    return false;
  }
  if (!found) return false;
  // The live row with the key is here or just after dead versions of it.
  onRow_ = handle_.CurrentOrNextMatching();
  return onRow_;
}

namespace {

// A number as the language writes it: fixed with up to 7 decimals between
// 0.00001 and 1,000,000 (trailing zeros dropped), else scientific.
std::string NumberText(double d) {
  // Negative zero compares equal to 0 and is replaced by plain zero, so it is not written as "-0".
  if (d == 0) d = 0;  // both zeros
  double a = std::fabs(d);
  char buf[64];
  bool fixed = a == 0 || (a >= 0.00001 && a <= 1000000);
  // 0.5 is printed as "0.5000000" and cut to "0.5"; 3 is cut to "3.", then "3". In scientific form
  // 2500000 stays "2.5000000e+06", as its zeros stand before the exponent.
  std::snprintf(buf, sizeof buf, fixed ? "%.7f" : "%.7e", d);
  std::string s = buf;
  if (fixed) {
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
  }
  return s;
}

// A key value as condition text; false when it has none.
bool ConditionValue(const Field& f, std::string* out) {
  char buf[48];
  switch (f.type) {
    case kTypeSmallInt: *out = std::to_string(static_cast<int16_t>(Get16(f.value))); return true;
    case kTypeInteger: *out = std::to_string(static_cast<int32_t>(Get32(f.value))); return true;
    case kTypeBoolean: *out = std::to_string(int(f.value[0])); return true;
    case kTypeFloat: {
      uint32_t bits = Get32(f.value);
      float v;
      std::memcpy(&v, &bits, 4);
      *out = NumberText(v);
      return true;
    }
    case kTypeDouble: {
      uint64_t bits = uint64_t(Get32(f.value)) << 32 | Get32(f.value + 4);
      double v;
      std::memcpy(&v, &bits, 8);
      *out = NumberText(v);
      return true;
    }
    case kTypeText:
      *out = "'";
      for (int32_t i = 0; i < f.size; ++i) {
        // A quote inside the text is doubled, or it would end the literal early.
        char c = static_cast<char>(f.value[i]);
        *out += c == '\'' ? std::string("''") : std::string(1, c);
      }
      *out += "'";
      return true;
    case kTypeDate:
    case kTypeTime:
      // Parts are not padded: 2024, 3, 5 gives '2024-3-5', a shape ConvertValue splits back into
      // the same three parts.
      std::snprintf(buf, sizeof buf, f.type == kTypeDate ? "'%u-%u-%u'" : "'%u:%u:%u'", unsigned(Get16(f.value)),
                    unsigned(Get16(f.value + 2)), unsigned(Get16(f.value + 4)));
      *out = buf;
      return true;
    default:
      return false;
  }
}

}  // namespace

bool DbCursor::UpdateInformation(int32_t index, std::string** tableAndColumn, std::string** condition) {
  if (kind_ != CursorKind::kTable || !onRow_ || index < 0 || index >= ColumnCount()) return false;
  std::string where;
  for (uint8_t id : table_->primaryKey) {
    const ResultColumn* column = nullptr;
    for (const ResultColumn& c : columns_)
      if (c.id == id) column = &c;
    if (!column) return false;
    Field f;
    bool damaged = false;
    std::string value;
    // A NULL key value is absent from the record, so the call fails here; an equality could not
    // select it.
    if (!FindField(handle_.CurrentPayload(), handle_.CurrentPayloadLength(), id, &f, &damaged) ||
        !ConditionValue(f, &value))
      return false;
    if (!where.empty()) where += " and ";
    where += column->name + "=" + value;
  }
  // Both texts are replaced only once the whole condition is built, so a failed call leaves the
  // earlier ones as they were.
  updateTarget_ = table_->name + "!" + columns_[size_t(index)].name;
  updateCondition_ = where;
  *tableAndColumn = &updateTarget_;
  *condition = &updateCondition_;
  return true;
}

bool DbCursor::DeleteRow() {
  db_->ClearError();
  if (kind_ != CursorKind::kTable || !onRow_) return false;
  // Copied because the blob ids are needed after the kill. The blobs are freed last, so a failed
  // kill leaves a row whose blobs still exist.
  std::vector<uint8_t> old(handle_.CurrentPayload(), handle_.CurrentPayload() + handle_.CurrentPayloadLength());
  if (!handle_.KillCurrent()) {
    db_->NoteFault();
    return false;
  }
  db_->FreeBlobs(old.data(), static_cast<int32_t>(old.size()));
  return true;
}

bool DbCursor::UpdateRow(const std::vector<ChangeSpec>& changes) {
  db_->ClearError();
  // A row this cursor has already deleted is no longer live and is refused, with no error
  // recorded.
  if (kind_ != CursorKind::kTable || !onRow_ || !handle_.CurrentIsLive()) return false;
  std::vector<uint8_t> old(handle_.CurrentPayload(), handle_.CurrentPayload() + handle_.CurrentPayloadLength());
  std::vector<uint8_t> record(4), stored, written, replaced;
  // Every failure from here on goes through abandon, which frees the blobs written for the new
  // values; the old row still refers to its own.
  auto abandon = [&]() {
    db_->FreeBlobs(written.data(), static_cast<int32_t>(written.size()));
    return false;
  };
  // written and replaced take the shape of a record, four leading bytes and then fields, because
  // FreeBlobs reads whole payloads.
  written.resize(4);
  replaced.resize(4);
  for (const ColumnSchema& c : table_->columns) {
    // A change names a result column by index, and those are sorted by id, so the match goes
    // through the id. The loop has no break: of two changes to one column, the later wins.
    const ChangeSpec* change = nullptr;
    for (const ChangeSpec& ch : changes)
      if (ch.column >= 0 && ch.column < ColumnCount() && columns_[size_t(ch.column)].id == c.id) change = &ch;
    Field f;
    bool damaged = false;
    bool present = FindField(old.data(), static_cast<int32_t>(old.size()), c.id, &f, &damaged);
    if (change) {
      // New values (and blobs) first; the old blobs go only once the row is replaced.
      if (!db_->ConvertValue(c.type, change->text, &stored)) return abandon();
      // Leaving the field out makes the column NULL. Empty text does not end here, since its
      // stored form still has four length bytes.
      if (stored.empty()) continue;
      AppendField(&record, c.id, c.type, stored.data(), static_cast<int32_t>(stored.size()));
      if (c.type == kTypeLongText || c.type == kTypeLongBinary) {
        AppendField(&written, c.id, c.type, stored.data(), 4);
        if (present && (f.type == kTypeLongText || f.type == kTypeLongBinary))
          AppendField(&replaced, c.id, f.type, f.value, 4);
      }
    } else if (present && f.type == c.type) {
      // An unchanged text field has lost its length prefix and needs it added again. An unchanged
      // blob column keeps its id, and so its blob, which is why it is not listed in replaced.
      if (f.type == kTypeText) AppendTextField(&record, c.id, f.type, f.value, f.size);
      else AppendField(&record, c.id, f.type, f.value, f.size);
    }
  }
  std::vector<uint8_t> oldKey, newKey;
  if (!handle_.RecordKeyOf(old.data(), static_cast<int32_t>(old.size()), &oldKey) ||
      !handle_.RecordKeyOf(record.data(), static_cast<int32_t>(record.size()), &newKey)) {
    db_->SetError(kErrFileDamaged, "The database file is damaged");
    return abandon();
  }
  // The payload may have at most 8168 bytes (8174 less 6) and the key 8162 (8174 less 12), checked
  // before the tree is touched.
  if (record.size() + kItemHeaderSize > size_t(kItemAreaSize) ||
      newKey.size() + kSeparatorHeaderSize > size_t(kItemAreaSize)) {
    db_->SetError(kErrTooLong, "Insert failed: data too long");
    return abandon();
  }
  // An unchanged key is not looked up, as the row would find itself. The probe is a separate
  // handle so that the cursor keeps its place.
  if (!table_->primaryKey.empty() && newKey != oldKey) {
    TreeHandle probe(db_->File(), handle_.Tree(), handle_.KeyColumns());
    bool found = false;
    if (!probe.Seek(newKey, &found)) {
      db_->NoteFault();
      return abandon();
    }
    // Rows this scan has moved may not be in the tree yet, so their keys are checked as well.
    if (found || handle_.DeferredHasKey(newKey)) {
      db_->SetError(kErrPrimaryKey, "Insert failed: primary key violation");
      return abandon();
    }
  }
  if (!handle_.UpdateCurrent(record.data(), static_cast<int32_t>(record.size()))) {
    if (!db_->NoteFault()) db_->SetError(kErrFileDamaged, "The database file is damaged");
    return abandon();
  }
  db_->FreeBlobs(replaced.data(), static_cast<int32_t>(replaced.size()));
  return true;
}

// Deferred rows are outside the tree until this runs, so it has to come before a Commit that is
// meant to include them.
bool DbCursor::Finish() {
  db_->ClearError();
  if (!handle_.FlushDeferred()) {
    if (!db_->NoteFault()) db_->SetError(kErrFileDamaged, "The database file is damaged");
    return false;
  }
  return true;
}

}  // namespace db
}  // namespace vx
