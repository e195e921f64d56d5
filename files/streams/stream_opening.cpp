// The FolderItem methods that open and create files as stream objects. Each
// stream object owns the file stream it is given; a file that cannot be
// opened or created gives nil.
#include "files/folderitem/folder_item.h"
#include "files/streams/stream_objects.h"
#include "files/streams/stream_routines.h"

using vx::FileStream;

namespace {
std::string PathOf(RuntimeObject* item) { return vx::FolderItemPath(item); }
}  // namespace

extern "C" {

RuntimeObject* FolderItemOpenTextFile(RuntimeObject* self) {
  if (!self) return nullptr;
  return vx::NewTextInputStream(FileStream::Open(PathOf(self).c_str(), FileStream::kReadOnly));
}

RuntimeObject* FolderItemCreateTextFile(RuntimeObject* self) {
  if (!self) return nullptr;
  return vx::NewTextOutputStream(FileStream::Create(PathOf(self).c_str()));
}

RuntimeObject* FolderItemAppendTextFile(RuntimeObject* self) {
  if (!self) return nullptr;
  FileStream* f = FileStream::Open(PathOf(self).c_str(), FileStream::kReadWrite);
  if (!f) return FolderItemCreateTextFile(self);
  f->SetPosition(f->GetLength());
  return vx::NewTextOutputStream(f);
}

// readWrite is a Boolean: its slot's low byte.
RuntimeObject* FolderItemOpenBinaryFile(RuntimeObject* self, int32_t readWrite) {
  if (!self) return nullptr;
  int mode = (readWrite & 0xFF) ? FileStream::kReadWrite : FileStream::kReadOnly;
  return vx::NewBinaryStream(FileStream::Open(PathOf(self).c_str(), mode));
}

// The type argument has no meaning on Windows.
RuntimeObject* FolderItemCreateBinaryFile(RuntimeObject* self, RuntimeString* /*type*/) {
  if (!self) return nullptr;
  return vx::NewBinaryStream(FileStream::Create(PathOf(self).c_str()));
}

}  // extern "C"
