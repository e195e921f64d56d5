// A row store: rows of counted strings in a temporary data file, reached by
// row number through a temporary index file of 32-bit offsets (row n's at
// byte 4 × n, in the processor's byte order). Both files are deleted with
// the store.
#pragma once
#include <cstdint>

#include "base/bytestream/stream.h"

namespace vx {
namespace db {

class RowStore {
 public:
  // nil when a temporary file cannot be made.
  static RowStore* Create();
  ~RowStore();
  RowStore(const RowStore&) = delete;
  RowStore& operator=(const RowStore&) = delete;

  // Starts a row at the end of the data file; its values follow.
  bool AddRow();
  bool WriteValue(const RuntimeString* text);
  int32_t Count() const { return count_; }
  // Positions reading at row n; false outside 0 .. Count() - 1.
  bool SeekRow(int32_t n);
  // The next value of the row (one reference, nil for an empty one).
  bool ReadValue(RuntimeString** text);

  RuntimeString* IndexPath() const { return index_->Path(); }
  RuntimeString* DataPath() const { return data_->Path(); }

 private:
  RowStore(FileStream* index, FileStream* data) : index_(index), data_(data) {}
  FileStream* index_;
  FileStream* data_;
  int32_t count_ = 0;
  bool failed_ = false;
};

}  // namespace db
}  // namespace vx
