// The group cursor: one row per run of consecutive source rows with the same
// group column value (all rows when there is no group column), plain columns
// from the group's first row, aggregates over the whole group. No source
// row, no result row (COUNT(*) of nothing is no row at all).
#pragma once
#include <memory>
#include <vector>

#include "db/query/row_cursor.h"
#include "db/sql/sql_statement.h"

namespace vx {
namespace query {

class GroupCursor final : public RowCursor {
 public:
  // functions: per source column, its function code (kPlain for plain);
  // groupColumn -1 for none. visible: the result columns.
  GroupCursor(std::unique_ptr<RowCursor> source, std::vector<int32_t> functions, int32_t groupColumn);
  int32_t ColumnCount() override { return visible_; }
  std::string ColumnName(int32_t index) override { return source_->ColumnName(index); }
  ValueView Value(int32_t index) override;
  bool NextRow() override;
  std::string NotOneTable() override { return "a grouped result"; }

 private:
  struct Column {
    int32_t function;
    std::vector<uint8_t> plain;  // plain: the value's bytes from the first row
    uint8_t type = 0;
    int32_t count = 0;
    double value = 0;
    bool first = true;
    alignas(8) uint8_t out[8] = {};
  };

  std::unique_ptr<RowCursor> source_;
  std::vector<Column> columns_;
  int32_t groupColumn_;
  int32_t visible_;
  bool started_ = false, onSource_ = false;
};

}  // namespace query
}  // namespace vx

namespace vx {
namespace query {

// The same groups found by hashing instead of sorting, for the queries whose
// result does not depend on the order of rows within a group: every plain
// column is the group column, an integer; the aggregates are COUNT(*), MIN,
// MAX, and SUM of integers (exact in a double). Groups come out in the order
// of their value, as sorted groups do.
class HashGroupCursor final : public RowCursor {
 public:
  HashGroupCursor(std::unique_ptr<RowCursor> source, std::vector<int32_t> functions, int32_t groupColumn);
  // Reads the whole source; false with Error() set when that failed.
  bool Prepare();
  int32_t ColumnCount() override { return visible_; }
  std::string ColumnName(int32_t index) override { return names_[size_t(index)]; }
  ValueView Value(int32_t index) override;
  bool NextRow() override;
  std::string NotOneTable() override { return "a grouped result"; }

 private:
  struct Group {
    uint8_t type;
    std::vector<uint8_t> key;
    std::vector<int32_t> count;
    std::vector<double> value;
    std::vector<char> first;
  };
  std::unique_ptr<RowCursor> source_;
  std::vector<int32_t> functions_;
  int32_t groupColumn_;
  int32_t visible_;
  std::vector<std::string> names_;
  std::vector<Group> groups_;
  size_t next_ = 0;
  alignas(8) uint8_t out_[8] = {};
};

}  // namespace query
}  // namespace vx
