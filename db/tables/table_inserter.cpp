// Inserting rows into one table with typed, bound values.
#include "db/tables/table_inserter.h"

#include "base/strings/string.h"

namespace vx {
namespace db {

// Resolves the table and column names once, so that each Insert only has to turn bound values into
// a record and hand it to StoreRecord. Construction reports failure through the database's error
// and leaves before ready_ is set, and Insert then refuses to run. The values of Insert are
// matched to the constructor's columns by position.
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
    // Compares addresses, which works because targets_ points into table_->columns itself.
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

bool TableInserter::Insert(const BoundValue* values, int32_t count) {
  db_->ClearError();
  // ready_ is tested first because table_ is null after a failed lookup.
  if (!ready_ || table_->gone || count != static_cast<int32_t>(targets_.size())) {
    db_->SetError(kErrBadInput, "Unknown table or column");
    return false;
  }
  // Reserves the four row id bytes, which FieldReader skips, so even a partly built record can be
  // passed to FreeBlobs.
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
    if (!StoreBound(db_, c, values[i], &stored_, &text_)) {
      // Fields already appended may refer to blobs that no stored record will own.
      db_->FreeBlobs(record_.data(), static_cast<int32_t>(record_.size()));
      return false;
    }
    // AppendField adds no length, so a text's stored form must carry its own. An empty form adds
    // no field and so reads back as NULL.
    if (!stored_.empty()) AppendField(&record_, c.id, c.type, stored_.data(), static_cast<int32_t>(stored_.size()));
  }
  // StoreRecord frees the record's blobs itself on failure, so no cleanup follows here.
  return db_->StoreRecord(table_, tree_, &record_);
}

}  // namespace db
}  // namespace vx
