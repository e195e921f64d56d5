// The sort cursor: reads its source whole, sorts it by the ORDER BY terms
// (then by every column from the first) and delivers the rows in order.
// Rows are gathered in batches against a byte budget; a batch that fills is
// sorted and written to a temporary file as a run, and the runs are merged
// once, as the rows are read. A row larger than the budget is its own batch
// and is kept whole. A failed temporary write ends the select with an error.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "db/query/row_cursor.h"
#include "db/query/value_rules.h"
#include "db/sql/sql_statement.h"

namespace vx {
class Stream;
namespace query {

constexpr int32_t kSortBudget = 1 << 20;
constexpr int32_t kMaxSortColumns = 128;

class SortCursor final : public RowCursor {
 public:
  // The temporary file for runs; by default a FileStream::CreateTemporary.
  using TemporaryMaker = std::function<Stream*()>;

  SortCursor(std::unique_ptr<RowCursor> source, std::vector<sql::OrderTerm> terms, int32_t budget = kSortBudget,
             TemporaryMaker makeTemporary = nullptr);
  ~SortCursor() override;
  // Reads and sorts the source; false with Error() set when that failed.
  bool Prepare();
  int32_t ColumnCount() override { return visible_; }
  int32_t AllColumnCount() override { return columns_; }
  std::string ColumnName(int32_t index) override { return source_->ColumnName(index); }
  ValueView Value(int32_t index) override;
  bool NextRow() override;
  std::string NotOneTable() override { return "a sorted result"; }
  // How many runs went to the temporary file (0: sorted in memory).
  int32_t RunCount() const { return static_cast<int32_t>(runs_.size()); }

  // A row as stored: u32 offsets of the columns from the row's start, then
  // per column u8 type, u32 length, the bytes.
  using Row = std::vector<uint8_t>;

 private:
  struct Run {
    int64_t start, end;  // byte range in the temporary file
    int64_t at;          // next unread byte
    std::vector<uint8_t> buffer;
    size_t used = 0;
    Row row;             // the current row
  };
  bool Spill();
  bool WriteBytes(const void* p, size_t n);
  bool FillRow(Run* run, bool* got);
  bool Less(const uint8_t* a, const uint8_t* b) const;
  void SortBatch();
  bool Fail(const char* message);

  std::unique_ptr<RowCursor> source_;
  std::vector<sql::OrderTerm> terms_;
  int32_t budget_;
  TemporaryMaker makeTemporary_;
  int32_t visible_ = 0, columns_ = 0;
  // The batch: its rows one after another in one block, and where each starts.
  struct Slot {
    uint32_t at, length;
    SortPrefix first;  // of the first term's value: most comparisons end here
  };
  std::vector<uint8_t> batch_;
  std::vector<Slot> batchRows_;
  Stream* temp_ = nullptr;
  int64_t tempLength_ = 0;
  std::vector<uint8_t> writeBuffer_;
  std::vector<Run> runs_;
  std::vector<size_t> heap_;  // runs by their current row, least first
  size_t next_ = 0;           // in-memory: the next row of batchRows_
  const uint8_t* current_ = nullptr;
};

}  // namespace query
}  // namespace vx
