// Read-ahead over a FileStream. The buffer holds bytes [bufferStart_,
// bufferStart_ + bufferCount_) of the file as of change count generation_.
#include "files/streams/read_ahead_file.h"

#include <cstring>

#include "base/memory/memory.h"

namespace vx {

namespace {
// One count for the whole process; each ReadAheadFile compares it for inequality with the value it
// last saw.
uint32_t gChanges = 0;
}  // namespace

void NoteFilesChanged() { ++gChanges; }

ReadAheadFile* ReadAheadFile::Over(FileStream* file) { return file ? new ReadAheadFile(file) : nullptr; }

ReadAheadFile::ReadAheadFile(FileStream* file) : file_(file), generation_(gChanges), lastFill_(gChanges) {
  position_ = filePointer_ = file->GetPosition();
}

ReadAheadFile::~ReadAheadFile() {
  Close();
  delete file_;
  if (buffer_) MemFree(buffer_);
}

// Forgets the length too, since another stream may have changed it; position_ stays as it was.
void ReadAheadFile::DropIfStale() {
  if (generation_ == gChanges) return;
  generation_ = gChanges;
  bufferCount_ = 0;
  length_ = -1;
}

bool ReadAheadFile::SeekFile(int32_t position) {
  if (filePointer_ == position) return true;
  if (!file_->SetPosition(position)) return false;
  filePointer_ = position;
  return true;
}

bool ReadAheadFile::Read(void* out, int32_t count, int32_t* got) {
  int32_t total = 0;
  bool ok = file_->IsOpen() && count >= 0;
  if (ok) DropIfStale();
  unsigned char* to = static_cast<unsigned char*>(out);
  while (ok && total < count) {
    // After a 4-byte read at 0 in a long file, position_ is 4 and filePointer_ 32768, so the next
    // read takes offset 4 from memory.
    int32_t offset = position_ - bufferStart_;
    if (bufferCount_ > 0 && offset >= 0 && offset < bufferCount_) {
      int32_t n = bufferCount_ - offset;
      if (n > count - total) n = count - total;
      std::memcpy(to + total, buffer_ + offset, static_cast<size_t>(n));
      total += n;
      position_ += n;
      continue;
    }
    int32_t want = count - total;
    if (!SeekFile(position_)) {
      ok = false;
      break;
    }
    int32_t n = 0;
    // With lastFill_ at 5 and a write raising gChanges to 6, this read goes direct and sets
    // lastFill_ to 6; a small read after it, with no write between, fills the buffer again.
    bool writesBetween = lastFill_ != gChanges;
    lastFill_ = gChanges;
    if (want >= kBufferSize || writesBetween) {
      // A large read goes straight to the caller; so does a read while writes
      // keep making the buffer stale.
      ok = file_->Read(to + total, want, &n);
      filePointer_ += n;
      position_ += n;
      total += n;
      break;
    }
    if (!buffer_) buffer_ = static_cast<unsigned char*>(MemAllocate(kBufferSize, false));
    bufferCount_ = 0;
    ok = file_->Read(buffer_, kBufferSize, &n);
    filePointer_ += n;
    bufferStart_ = position_;
    bufferCount_ = n;
    // The end of the file leaves ok true, so a short read shows in got and not in the result.
    if (n == 0) break;
  }
  if (got) *got = total;
  return ok;
}

bool ReadAheadFile::Write(const void* bytes, int32_t count) {
  if (!file_->IsOpen() || count < 0) return false;
  if (count == 0) return true;
  NoteFilesChanged();
  generation_ = gChanges;
  bufferCount_ = 0;
  // Read-ahead can leave the file's pointer beyond position_; without this seek the bytes would
  // land too far on.
  if (!SeekFile(position_)) return false;
  bool ok = file_->Write(bytes, count);
  if (ok) {
    position_ += count;
    filePointer_ = position_;
    // With length 100, position 90 and 20 bytes written, the length becomes 110 without asking the
    // file.
    if (length_ >= 0 && position_ > length_) length_ = position_;
  } else {
    // How much reached the file is unknown: ask.
    filePointer_ = position_ = file_->GetPosition();
    length_ = -1;
  }
  return ok;
}

bool ReadAheadFile::Close() {
  bufferCount_ = 0;
  return file_->Close();
}

bool ReadAheadFile::AtEnd() {
  if (!file_->IsOpen()) return true;
  DropIfStale();
  if (length_ >= 0 && position_ < length_) return false;
  // An apparent end is checked against the file itself, which may have grown since length_ was
  // taken.
  return position_ >= GetLength();
}

// Records the position and keeps the buffer; SeekFile moves the file's pointer when a later read
// or write needs it.
bool ReadAheadFile::SetPosition(int32_t position) {
  if (!file_->IsOpen() || position < 0) return false;
  position_ = position;
  return true;
}

int32_t ReadAheadFile::GetLength() {
  if (!file_->IsOpen()) return 0;
  DropIfStale();
  length_ = file_->GetLength();
  return length_;
}

bool ReadAheadFile::SetLength(int32_t length) {
  if (!file_->IsOpen()) return false;
  NoteFilesChanged();
  generation_ = gChanges;
  bufferCount_ = 0;
  length_ = -1;
  bool ok = file_->SetLength(length);
  // Asked again rather than assumed; position_ is left alone, even beyond a shortened end.
  filePointer_ = file_->GetPosition();
  return ok;
}

bool ReadAheadFile::Flush() { return file_->Flush(); }

}  // namespace vx
