// Inserts rows into one table with typed, bound values: the table and its
// columns are looked up once, numbers are stored without passing through
// text, and one tree handle serves every row.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "db/tables/engine_database.h"

namespace vx {
namespace db {

// A value bound for an insert.
struct BoundValue {
  enum Kind : uint8_t { kNull, kInteger, kReal, kText };
  Kind kind = kNull;
  int64_t integer = 0;
  double real = 0;
  const char* text = nullptr;  // kText: the bytes (not copied; valid during the insert)
  int32_t length = 0;

  static BoundValue Integer(int64_t v) {
    BoundValue b;
    b.kind = kInteger;
    b.integer = v;
    return b;
  }
  static BoundValue Real(double v) {
    BoundValue b;
    b.kind = kReal;
    b.real = v;
    return b;
  }
  static BoundValue Text(const char* p, int32_t n) {
    BoundValue b;
    b.kind = kText;
    b.text = p;
    b.length = n;
    return b;
  }
};

class TableInserter {
 public:
  ~TableInserter();
  TableInserter(const TableInserter&) = delete;
  TableInserter& operator=(const TableInserter&) = delete;
  // columns: the columns the values of each row go to, in order. Ready() is
  // false (with the database's error recorded) for an unknown table or column,
  // or when a NOT NULL column is not among them. The inserter must go before
  // the database does.
  TableInserter(EngineDatabase* db, const char* table, const std::vector<std::string>& columns);
  bool Ready() const { return ready_; }
  // One row: count values, in the order of the columns. False with the error
  // recorded as InsertRecord records it.
  bool Insert(const BoundValue* values, int32_t count);

 private:
  bool Store(const ColumnSchema& column, const BoundValue& v);

  EngineDatabase* db_;
  TableSchema* table_ = nullptr;
  std::vector<const ColumnSchema*> targets_;
  TreeHandle* tree_ = nullptr;
  bool ready_ = false;
  std::vector<uint8_t> record_, stored_;
  std::string text_;
};

}  // namespace db
}  // namespace vx
