// JPEG pictures in database columns: a picture's JPEG bytes through a
// temporary file the JPEG writer fills, and a picture from bytes through a
// temporary file the system's image codecs read, whatever its name.
#include <windows.h>

#include <string>

#include "base/strings/string.h"
#include "db/classes/class_support.h"
#include "db/classes/fields/cursor_field.h"
#include "db/classes/rows/database_record.h"
#include "db/tables/record_format.h"
#include "files/folderitem/folder_item.h"
#include "files/folderitem/folder_item_routines.h"
#include "graphics/pictures/files/picture_codecs.h"
#include "graphics/pictures/files/picture_files.h"
#include "graphics/pictures/picture_object.h"
#include "runtime/objects/objects.h"

namespace vx {
namespace db {
namespace {

bool ReadWhole(const std::string& path, std::string* bytes) {
  HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  DWORD size = GetFileSize(h, nullptr), got = 0;
  bool ok = size != INVALID_FILE_SIZE;
  if (ok) {
    bytes->resize(size);
    ok = size == 0 || (ReadFile(h, &(*bytes)[0], size, &got, nullptr) && got == size);
  }
  CloseHandle(h);
  return ok;
}

// The picture's JPEG bytes (one reference), nil when it cannot be written.
RuntimeString* JpegText(RuntimeObject* picture) {
  RuntimeObject* item = getTemporaryFolderItem();
  if (!item) return nullptr;
  const std::string made = FolderItemPath(item);  // the writer may add ".jpg" to it
  RuntimeString* text = nullptr;
  std::string bytes;
  if (FolderItemSaveAsJPEG(item, picture) && ReadWhole(FolderItemPath(item), &bytes)) {
    text = str::make(bytes.data(), int32_t(bytes.size()));
  }
  DeleteFileA(FolderItemPath(item).c_str());
  DeleteFileA(made.c_str());
  ReleaseObject(item);
  return text;
}

// A picture of the bytes, nil for none or what the codecs cannot read.
RuntimeObject* PictureOf(const std::string& bytes) {
  if (bytes.empty()) return nullptr;
  RuntimeObject* item = getTemporaryFolderItem();
  if (!item) return nullptr;
  const std::string path = FolderItemPath(item);
  ReleaseObject(item);
  RuntimeObject* picture = nullptr;
  if (WriteFileReplacing(path, bytes.data(), bytes.size(), nullptr, 0)) {
    if (PictureImage* image = DecodeWithCodecs(path, 1)) picture = NewPictureOver(image);
  }
  DeleteFileA(path.c_str());
  return picture;
}

}  // namespace
}  // namespace db
}  // namespace vx

using namespace vx;
using namespace vx::db;

extern "C" {

RuntimeObject* cursorFieldJPEGGetter(RuntimeObject* field, int32_t) {
  bool changed;
  uint8_t type;
  std::string bytes;
  if (!ReadFieldBytes(field, &changed, &type, &bytes)) return nullptr;
  // A pending change is the picture's bytes; of the engine's values only long ones hold pictures.
  return changed || type == kTypeLongText || type == kTypeLongBinary ? PictureOf(bytes) : nullptr;
}

void cursorFieldJPEGSetter(RuntimeObject* field, int32_t, RuntimeObject* picture) {
  StageFieldChange(field, picture ? JpegText(picture) : nullptr);
}

RuntimeObject* getDatabaseRecordJPEGColumn(RuntimeObject* record, RuntimeString* name) {
  RuntimeString* text = getDatabaseRecordColumn(record, name);
  RuntimeObject* picture = PictureOf(TextOf(text));
  str::release(text);
  return picture;
}

void setDatabaseRecordJPEGColumn(RuntimeObject* record, RuntimeString* name, RuntimeObject* picture) {
  if (!record || !picture) return;
  SetRecordColumn(reinterpret_cast<DatabaseRecordObject*>(record), name, JpegText(picture), kTypeText);
}

}  // extern "C"
