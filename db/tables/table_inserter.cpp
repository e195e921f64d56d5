#include "db/tables/table_inserter.h"

#include <cstdio>
#include <cstring>

#include "values/strings/string.h"

namespace vx {
namespace db {

TableInserter::TableInserter(EngineDatabase* db, const char* table, const std::vector<std::string>& columns) : db_(db) {
  db_->ClearError();
  table_ = db_->FindTable(table);
  if (!table_) {
    db_->SetError(kErrBadInput, std::string("Unknown table ") + table);
    return;
  }
  for (const std::string& name : columns) {
    const ColumnSchema* found = nullptr;
    for (const ColumnSchema& c : table_->columns)
      if (str::compareFoldedC(name.c_str(), c.name.c_str()) == 0) found = &c;
    if (!found) {
      db_->SetError(kErrBadInput, "Unknown column");
      return;
    }
    targets_.push_back(found);
  }
  for (const ColumnSchema& c : table_->columns) {
    bool named = false;
    for (const ColumnSchema* t : targets_) named = named || t == &c;
    if (!named && !c.nullable) {
      db_->SetError(kErrBadInput, "NotNull column violation");
      return;
    }
  }
  tree_ = new TreeHandle(db_->File(), table_->tree, table_->primaryKey);
  ready_ = true;
}

TableInserter::~TableInserter() { delete tree_; }

bool TableInserter::Store(const ColumnSchema& column, const BoundValue& v) {
  stored_.clear();
  uint8_t b[8];
  bool number = v.kind == BoundValue::kInteger || v.kind == BoundValue::kReal;
  double real = v.kind == BoundValue::kReal ? v.real : static_cast<double>(v.integer);
  int32_t integer = v.kind == BoundValue::kInteger ? static_cast<int32_t>(v.integer) : static_cast<int32_t>(v.real);
  switch (column.type) {
    case kTypeSmallInt:
    case kTypeInteger:
      if (!number) break;
      if (column.type == kTypeSmallInt) Put16(b, static_cast<uint32_t>(integer));
      else Put32(b, static_cast<uint32_t>(integer));
      stored_.assign(b, b + (column.type == kTypeSmallInt ? 2 : 4));
      return true;
    case kTypeFloat:
    case kTypeDouble:
      if (!number) break;
      if (column.type == kTypeFloat) {
        float f = static_cast<float>(real);
        uint32_t bits;
        std::memcpy(&bits, &f, 4);
        Put32(b, bits);
        stored_.assign(b, b + 4);
      } else {
        uint64_t bits;
        std::memcpy(&bits, &real, 8);
        Put32(b, static_cast<uint32_t>(bits >> 32));
        Put32(b + 4, static_cast<uint32_t>(bits));
        stored_.assign(b, b + 8);
      }
      return true;
    case kTypeText:
      if (v.kind != BoundValue::kText) break;
      Put32(b, static_cast<uint32_t>(v.length));
      stored_.assign(b, b + 4);
      stored_.insert(stored_.end(), v.text, v.text + v.length);
      return true;
    case kTypeBoolean:
      if (!number) break;
      stored_.assign(1, real != 0 ? 1 : 0);
      return true;
    default:
      break;
  }
  // Every other pairing goes through the value's text, as InsertRecord's do.
  if (v.kind == BoundValue::kText) {
    text_.assign(v.text, size_t(v.length));
  } else if (v.kind == BoundValue::kInteger) {
    text_ = std::to_string(v.integer);
  } else {
    char t[32];
    std::snprintf(t, sizeof t, "%.17g", v.real);
    text_ = t;
  }
  return db_->ConvertValue(column.type, text_, &stored_);
}

bool TableInserter::Insert(const BoundValue* values, int32_t count) {
  db_->ClearError();
  if (!ready_ || table_->gone || count != static_cast<int32_t>(targets_.size())) {
    db_->SetError(kErrBadInput, "Unknown table or column");
    return false;
  }
  record_.assign(4, 0);
  for (int32_t i = 0; i < count; ++i) {
    const ColumnSchema& c = *targets_[size_t(i)];
    if (values[i].kind == BoundValue::kNull) {
      if (!c.nullable) {
        db_->FreeBlobs(record_.data(), static_cast<int32_t>(record_.size()));
        db_->SetError(kErrBadInput, "NotNull column violation");
        return false;
      }
      continue;
    }
    if (!Store(c, values[i])) {
      db_->FreeBlobs(record_.data(), static_cast<int32_t>(record_.size()));
      return false;
    }
    if (!stored_.empty()) AppendField(&record_, c.id, c.type, stored_.data(), static_cast<int32_t>(stored_.size()));
  }
  return db_->StoreRecord(table_, tree_, &record_);
}

}  // namespace db
}  // namespace vx
