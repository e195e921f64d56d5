// The row store over its two temporary files.
#include "db/classes/rows/row_store.h"

#include "base/bytestream/stream_codec.h"

namespace vx {
namespace db {

// Stores rows of texts in a data file and finds them again through an index file of offsets.
// AddRow notes where a row begins, then WriteValue appends its values; SeekRow and repeated
// ReadValue calls return them in the order written. Create gives a store only when both files
// exist, closing the first if the second fails.
RowStore* RowStore::Create() {
  FileStream* index = FileStream::CreateTemporary();
  FileStream* data = index ? FileStream::CreateTemporary() : nullptr;
  if (!data) {
    if (index) {
      index->Close();
      delete index;
    }
    return nullptr;
  }
  return new RowStore(index, data);
}

RowStore::~RowStore() {
  index_->Close();
  delete index_;
  data_->Close();
  delete data_;
}

bool RowStore::AddRow() {
  if (failed_) return false;
  int32_t end = data_->GetLength();
  uint32_t offset = static_cast<uint32_t>(end);
  // With two rows stored, the third row's offset goes to index byte 8. Moving the data file to its
  // end lets values be appended even after a SeekRow, but none may come between AddRow and the
  // row's writes.
  if (end < 0 || !index_->SetPosition(4 * count_) || !index_->Write(&offset, 4) || !data_->SetPosition(end)) {
    failed_ = true;
    return false;
  }
  ++count_;
  return true;
}

bool RowStore::WriteValue(const RuntimeString* text) {
  if (failed_ || !WriteCountedString(*data_, text)) {
    // A failure is final: later AddRow and WriteValue calls are refused, while rows already
    // counted can still be sought.
    failed_ = true;
    return false;
  }
  return true;
}

bool RowStore::SeekRow(int32_t n) {
  if (n < 0 || n >= count_) return false;
  uint32_t offset = 0;
  int32_t got = 0;
  return index_->SetPosition(4 * n) && index_->Read(&offset, 4, &got) && got == 4 &&
         data_->SetPosition(static_cast<int32_t>(offset));
}

bool RowStore::ReadValue(RuntimeString** text) { return ReadCountedString(*data_, text); }

}  // namespace db
}  // namespace vx
