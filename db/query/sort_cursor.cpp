// Sorting rows in batches, runs in a temporary file, and their merge.
#include "db/query/sort_cursor.h"

#include <algorithm>
#include <cstring>

#include "base/bytestream/stream.h"
#include "db/query/value_rules.h"
#include "runtime/loop/event_loop.h"

namespace vx {
namespace query {
namespace {

// Rows of a source cursor are packed into self-contained byte strings, sorted in batches and
// handed out in order. Prepare has to succeed before NextRow is called: it leaves either one
// sorted batch in memory or sorted runs in a temporary file with a heap over their first rows.
// NextRow picks between those two by whether runs_ is empty and points current_ at a packed row,
// which Value then decodes. Failures are recorded in error_ and reported as false.
uint32_t Read32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

// Finds a column through the offset table at the row's start. With two columns the table takes 8
// bytes, so column 0 lies at 8; if it holds a 4-byte integer, column 1 lies at 8 + 5 + 4 = 17. The
// view points into the row and lasts only as long as those bytes.
ValueView ColumnOf(const uint8_t* base, int32_t i) {
  uint32_t at = Read32(base + 4 * size_t(i));
  ValueView v;
  v.type = base[at];
  v.length = static_cast<int32_t>(Read32(base + at + 1));
  v.bytes = base + at + 5;
  return v;
}

}  // namespace

SortCursor::SortCursor(std::unique_ptr<RowCursor> source, std::vector<sql::OrderTerm> terms, int32_t budget,
                       TemporaryMaker makeTemporary)
    : source_(std::move(source)), terms_(std::move(terms)), budget_(budget), makeTemporary_(std::move(makeTemporary)) {
  // The source parameter has been moved from by now, so the counts must come from the member.
  visible_ = source_->ColumnCount();
  columns_ = source_->AllColumnCount();
}

SortCursor::~SortCursor() { delete temp_; }

// Keeps the first error, and returns false so that a caller can fail in one statement.
bool SortCursor::Fail(const char* message) {
  if (!error_) error_ = sql::SqlError{sql::kErrInternal, message};
  return false;
}

// The direction of a term applies to that term alone; the tie-break over all columns is ascending.
// Equal rows give false both ways, as the standard sort and heap functions require.
bool SortCursor::Less(const uint8_t* a, const uint8_t* b) const {
  for (const sql::OrderTerm& t : terms_) {
    int c = SortCompare(ColumnOf(a, t.column), ColumnOf(b, t.column));
    if (c) return t.descending ? c > 0 : c < 0;
  }
  for (int32_t i = 0; i < columns_; ++i) {
    int c = SortCompare(ColumnOf(a, i), ColumnOf(b, i));
    if (c) return c < 0;
  }
  return false;
}

// Gathers output into blocks of at least 64 KiB. tempLength_ counts what was handed to the file,
// so tempLength_ plus the size of writeBuffer_ is the logical end of the data.
bool SortCursor::WriteBytes(const void* p, size_t n) {
  const uint8_t* b = static_cast<const uint8_t*>(p);
  writeBuffer_.insert(writeBuffer_.end(), b, b + n);
  if (writeBuffer_.size() < (1u << 16)) return true;
  bool ok = temp_->Write(writeBuffer_.data(), static_cast<int32_t>(writeBuffer_.size()));
  tempLength_ += int64_t(writeBuffer_.size());
  writeBuffer_.clear();
  return ok || Fail("Unable to write a temporary file for sorting");
}

// n log n, over the rows' places; rows equal in every column keep their order.
void SortCursor::SortBatch() {
  const uint8_t* base = batch_.data();
  const bool descending = !terms_.empty() && terms_[0].descending;
  std::stable_sort(batchRows_.begin(), batchRows_.end(), [this, base, descending](const Slot& a, const Slot& b) {
    // Differing prefixes settle the order without touching the rows; equal ones prove nothing and
    // fall through to Less. The prefix covers the first term only, so only that term's direction
    // counts here.
    if (!(a.first == b.first)) return descending ? b.first < a.first : a.first < b.first;
    return Less(base + a.at, base + b.at);
  });
}

// Sorts the batch and appends it to the temporary file as one run.
bool SortCursor::Spill() {
  if (!temp_) {
    temp_ = makeTemporary_ ? makeTemporary_() : FileStream::CreateTemporary();
    if (!temp_) return Fail("Unable to create a temporary file for sorting");
  }
  SortBatch();
  Run run;
  // Bytes still in the buffer count too: with 65536 written and 100 waiting, the run starts at
  // 65636.
  run.start = tempLength_ + int64_t(writeBuffer_.size());
  for (const Slot& r : batchRows_) {
    // Each record is a 4-byte length and then the row, the layout FillRow reads back.
    if (!WriteBytes(&r.length, 4) || !WriteBytes(batch_.data() + r.at, r.length)) return false;
  }
  run.end = run.at = tempLength_ + int64_t(writeBuffer_.size());
  run.at = run.start;
  // FillRow passes positions to the stream as 32-bit integers, so a run may not end beyond that
  // range.
  if (run.end > INT32_MAX) return Fail("Unable to write a temporary file for sorting");
  runs_.push_back(std::move(run));
  batch_.clear();
  batchRows_.clear();
  return true;
}

bool SortCursor::Prepare() {
  if (columns_ > kMaxSortColumns) {
    error_ = sql::SqlError{sql::kErrInvalid, "Too many columns to sort"};
    return false;
  }
  const size_t header = 4 * size_t(columns_);
  Row row;
  while (source_->NextRow()) {
    // Reserves the offset table; each entry is filled in as its column is appended. Offsets stay
    // right when the vector reallocates, where pointers would not.
    row.assign(header, 0);
    for (int32_t i = 0; i < columns_; ++i) {
      ValueView v = source_->Value(i);
      uint32_t at = static_cast<uint32_t>(row.size());
      std::memcpy(row.data() + 4 * size_t(i), &at, 4);
      row.push_back(v.type);
      uint32_t n = static_cast<uint32_t>(v.length);
      const uint8_t* len = reinterpret_cast<const uint8_t*>(&n);
      row.insert(row.end(), len, len + 4);
      if (v.length > 0) row.insert(row.end(), v.bytes, v.bytes + v.length);
    }
    // Tested before the row is added: with a budget of 1048576, a batch of 1000000 bytes and a row
    // of 60000, the batch is spilled first. An empty batch takes a row of whatever size.
    if (!batchRows_.empty() && int64_t(batch_.size() + row.size()) > budget_ && !Spill()) return false;
    SortPrefix first;
    if (!terms_.empty()) first = SortPrefixOf(ColumnOf(row.data(), terms_[0].column));
    batchRows_.push_back(Slot{static_cast<uint32_t>(batch_.size()), static_cast<uint32_t>(row.size()), first});
    batch_.insert(batch_.end(), row.begin(), row.end());
    if ((batchRows_.size() & 255) == 0) RuntimeBackgroundTask();  // long sorts keep the application responsive
  }
  // NextRow gives false both at the end and on failure, so only the error tells a complete read
  // from a broken one.
  if (source_->Error()) {
    error_ = source_->Error();
    return false;
  }
  if (runs_.empty()) {
    SortBatch();
    return true;
  }
  // Once a run exists the last batch becomes one as well, so that the merge has a single kind of
  // input.
  if (!batchRows_.empty() && !Spill()) return false;
  // The tail of the last run may still be in memory; it must reach the file before FillRow reads
  // there.
  if (!writeBuffer_.empty()) {
    bool ok = temp_->Write(writeBuffer_.data(), static_cast<int32_t>(writeBuffer_.size()));
    tempLength_ += int64_t(writeBuffer_.size());
    writeBuffer_.clear();
    writeBuffer_.shrink_to_fit();
    if (!ok) return Fail("Unable to write a temporary file for sorting");
  }
  // Each run's first row, then a heap over them.
  for (size_t i = 0; i < runs_.size(); ++i) {
    bool got;
    if (!FillRow(&runs_[i], &got)) return false;
    if (got) heap_.push_back(i);
  }
  // The standard heap keeps its greatest element in front, so the reversed order puts the least
  // row there. Between equal rows the lower run number wins, which keeps source order, as runs are
  // spilled in that order.
  auto greater = [this](size_t a, size_t b) {
    return Less(runs_[b].row.data(), runs_[a].row.data()) || (!Less(runs_[a].row.data(), runs_[b].row.data()) && a > b);
  };
  std::make_heap(heap_.begin(), heap_.end(), greater);
  return true;
}

// Reads the next row of a run; *got false at its end.
bool SortCursor::FillRow(Run* run, bool* got) {
  *got = false;
  // Makes n unread bytes available: the unread tail moves to the front and at least 16 KiB is
  // asked for, but never past the run's end. It loops because a read may return less than asked.
  auto need = [&](size_t n) -> bool {
    while (run->buffer.size() - run->used < n) {
      if (run->at >= run->end) return Fail("The temporary file for sorting is short");
      std::vector<uint8_t> rest(run->buffer.begin() + long(run->used), run->buffer.end());
      size_t want = size_t(std::min<int64_t>(run->end - run->at, std::max<int64_t>(16384, int64_t(n))));
      size_t have = rest.size();
      rest.resize(have + want);
      int32_t read = 0;
      // All runs share one file position, so each read has to set it first.
      if (!temp_->SetPosition(static_cast<int32_t>(run->at)) ||
          !temp_->Read(rest.data() + have, static_cast<int32_t>(want), &read) || read <= 0)
        return Fail("Unable to read a temporary file for sorting");
      rest.resize(have + size_t(read));
      run->at += read;
      run->buffer.swap(rest);
      run->used = 0;
    }
    return true;
  };
  // A run ends properly only between records; running out inside one makes need fail instead.
  if (run->used == run->buffer.size() && run->at >= run->end) return true;
  if (!need(4)) return false;
  uint32_t n = Read32(run->buffer.data() + run->used);
  run->used += 4;
  if (!need(n)) return false;
  run->row.assign(run->buffer.begin() + long(run->used), run->buffer.begin() + long(run->used + n));
  run->used += n;
  *got = true;
  return true;
}

bool SortCursor::NextRow() {
  current_ = nullptr;
  if (runs_.empty()) {
    if (next_ >= batchRows_.size()) return false;
    current_ = batch_.data() + batchRows_[next_++].at;
    return true;
  }
  auto greater = [this](size_t a, size_t b) {
    return Less(runs_[b].row.data(), runs_[a].row.data()) || (!Less(runs_[a].row.data(), runs_[b].row.data()) && a > b);
  };
  // The first call delivers the front that Prepare left. Later calls first move on from the row
  // delivered before, so current_ stays valid between calls. The run leaves the heap before
  // FillRow overwrites its row, because the comparator reads that row.
  if (!heap_.empty() && next_ > 0) {
    // Advance the run whose row was delivered last.
    std::pop_heap(heap_.begin(), heap_.end(), greater);
    size_t r = heap_.back();
    heap_.pop_back();
    bool got;
    if (!FillRow(&runs_[r], &got)) return false;
    if (got) {
      heap_.push_back(r);
      std::push_heap(heap_.begin(), heap_.end(), greater);
    }
  }
  if (heap_.empty()) return false;
  ++next_;
  current_ = runs_[heap_.front()].row.data();
  return true;
}

// Columns beyond the visible ones can be read too; with no current row the result is an empty
// view.
ValueView SortCursor::Value(int32_t index) {
  if (!current_ || index < 0 || index >= columns_) return ValueView();
  return ColumnOf(current_, index);
}

}  // namespace query
}  // namespace vx
