// Pictures and files: OpenAsPicture reads Windows bitmap files (checked
// whole before anything is made of them) and hands other files to the image
// codecs; SaveAsPicture writes a bitmap file through a temporary file in the
// same folder, so an existing file is replaced only by a complete one.
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "base/bytestream/os_file.h"
#include "base/strings/string.h"
#include "files/folderitem/folder_item.h"
#include "files/folderitem/folder_item_routines.h"
#include "graphics/pictures/files/bmp_format.h"
#include "graphics/pictures/files/picture_codecs.h"
#include "graphics/pictures/files/picture_files.h"
#include "graphics/pictures/files/picture_paths.h"
#include "graphics/pictures/images/packed_bitmap_image.h"
#include "graphics/pictures/picture_object.h"
#include "runtime/exceptions/exceptions.h"
#include "runtime/objects/objects.h"

namespace vx {

namespace {
bool EndsWithBmp(const std::string& path) {
  if (path.size() < 4) return false;
  std::string tail = path.substr(path.size() - 4);
  for (char& c : tail) c = char(c >= 'A' && c <= 'Z' ? c + 32 : c);
  return tail == ".bmp";
}
}  // namespace

namespace {
bool ReadExactly(OsFile f, void* buffer, int64_t n) {
  int32_t got = 0;
  return n >= 0 && n <= INT32_MAX && OsRead(f, buffer, int32_t(n), &got) && got == n;
}

// The packed form's header, masks and palette from the file's first bytes.
PackedBitmapImage* MakeImage(const uint8_t* head, const BmpLayout& layout) {
  uint8_t* info = nullptr;
  HGLOBAL block = AllocPacked(size_t(layout.InfoSize()), &info);
  if (block == nullptr) return nullptr;
  WritePackedHeader(head, layout, info);
  GlobalUnlock(block);
  return PackedBitmapImage::Make(block, layout);
}

// The rows copied from a read-only view of the file, which spares the
// system a copy of its own; a plain read where no view can be made.
bool ReadRows(OsFile f, const BmpLayout& layout, uint8_t* rows) {
  HANDLE mapping = CreateFileMappingA(reinterpret_cast<HANDLE>(f), nullptr, PAGE_READONLY, 0, 0, nullptr);
  if (mapping) {
    const uint8_t* view = static_cast<const uint8_t*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0));
    if (view) {
      std::memcpy(rows, view + layout.pixelOffset, size_t(layout.imageBytes));
      UnmapViewOfFile(view);
    }
    CloseHandle(mapping);
    if (view) return true;
  }
  return OsSeek(f, layout.pixelOffset) && ReadExactly(f, rows, layout.imageBytes);
}

// A compressed file is read whole (within the limit) and its rows expanded.
PictureImage* ReadCompressed(OsFile f, int64_t size) {
  std::vector<uint8_t> file;
  BmpLayout layout;
  if (!OsSeek(f, 0)) return nullptr;
  file.resize(size_t(size));
  if (!ReadExactly(f, file.data(), size) || !CheckBmpFile(file.data(), file.size(), &layout)) return nullptr;
  PackedBitmapImage* image = MakeImage(file.data(), layout);
  if (image) WritePackedRows(file.data(), layout, image->Rows());
  return image;
}
}  // namespace

// Only the headers are read first and checked against the file's real size;
// plain rows are then copied straight into the picture's bitmap. The file is
// shared for reading only, so no one shortens it under the view.
PictureImage* ReadBmpFile(const char* path) {
  HANDLE h = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return nullptr;
  OsFile f = reinterpret_cast<OsFile>(h);
  int64_t size = OsSize(f);
  // Nothing past the largest picture's pixels is ever read, however long
  // the file is.
  constexpr int64_t kMostRead = kBmpMaxPixelBytes + (1 << 16);
  if (size > kMostRead) size = kMostRead;
  uint8_t head[2048];
  int64_t have = size < int64_t(sizeof head) ? size : int64_t(sizeof head);
  BmpLayout layout;
  PictureImage* result = nullptr;
  if (size >= kBmpFileHeaderSize && ReadExactly(f, head, have) && CheckBmpHead(head, size_t(have), size_t(size), &layout)) {
    if (layout.Compressed()) {
      result = ReadCompressed(f, size);
    } else if (PackedBitmapImage* image = MakeImage(head, layout)) {
      if (ReadRows(f, layout, image->Rows())) {
        result = image;
      } else {
        image->Release();
      }
    }
  }
  OsClose(f);
  return result;
}

bool WriteFileReplacing(const std::string& path, const void* a, size_t na, const void* b, size_t nb) {
  char temp[MAX_PATH];
  if (GetTempFileNameA(FolderOfPath(path).c_str(), "vxt", 0, temp) == 0) return false;
  HANDLE h = CreateFileA(temp, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  bool ok = h != INVALID_HANDLE_VALUE;
  DWORD written = 0;
  ok = ok && (na == 0 || (WriteFile(h, a, DWORD(na), &written, nullptr) && written == na));
  ok = ok && (nb == 0 || (WriteFile(h, b, DWORD(nb), &written, nullptr) && written == nb));
  ok = ok && FlushFileBuffers(h);
  if (h != INVALID_HANDLE_VALUE && !CloseHandle(h)) ok = false;
  ok = ok && MoveFileExA(temp, path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
  if (!ok) DeleteFileA(temp);
  return ok;
}

bool WriteBmpFile(const std::string& path, HGLOBAL packed) {
  size_t size = GlobalSize(packed);
  const uint8_t* p = static_cast<const uint8_t*>(GlobalLock(packed));
  if (p == nullptr) return false;
  BmpLayout layout;
  bool ok = CheckPackedBitmap(p, size, &layout);
  if (ok) {
    uint8_t header[kBmpFileHeaderSize];
    WriteBmpFileHeader(layout, header);
    ok = WriteFileReplacing(path, header, sizeof header, p, size_t(layout.PackedSize()));
  }
  GlobalUnlock(packed);
  return ok;
}

// The path a save writes to; the FolderItem takes it as its own when an
// extension was added.
std::string SavePathOf(RuntimeObject* f, const char* extensions, const char* defaultExtension) {
  std::string path = FolderItemPath(f);
  std::string fixed = PathWithExtension(path, extensions, defaultExtension);
  if (fixed != path) {
    FolderItemObject* item = reinterpret_cast<FolderItemObject*>(f);
    str::build(&item->path, fixed.data(), int32_t(fixed.size()));
    item->pathKnown = 1;
  }
  return fixed;
}

PictureImage* LoadPictureImage(const std::string& path, int32_t index) {
  if (EndsWithBmp(path)) return ReadBmpFile(path.c_str());
  return DecodeWithCodecs(path, index);
}

}  // namespace vx

extern "C" {

RuntimeObject* FolderItemOpenImage(RuntimeObject* f) {
  if (f == nullptr) return nullptr;
  return vx::NewPictureOver(vx::LoadPictureImage(vx::FolderItemPath(f), 1));
}

// True when the file was written whole; on false an existing file is as it
// was. A nil item or picture, or a picture without pixels, writes nothing.
int32_t FolderItemSaveAsPicture(RuntimeObject* f, RuntimeObject* p) {
  if (f == nullptr) return 0;
  HGLOBAL packed = vx::PicturePackedBitmap(p);
  if (packed == nullptr) return 0;
  bool ok = vx::WriteBmpFile(vx::SavePathOf(f, "bmp", "bmp"), packed);
  GlobalFree(packed);
  return ok ? 1 : 0;
}


// True when the file was written whole (the extension ".jpg" is added when
// none of "jpg", "jpeg" and "jpe" ends the name).
int32_t FolderItemSaveAsJPEG(RuntimeObject* f, RuntimeObject* p) {
  vx::PictureObject* picture = vx::AsPicture(p);
  if (f == nullptr || picture == nullptr || picture->image == nullptr) return 0;
  picture->image->export24 = true;
  return vx::EncodeJpeg(picture->image, vx::SavePathOf(f, "jpg;jpeg;jpe", "jpg")) ? 1 : 0;
}

// The save dialog chooses the file; a name ending in ".bmp" is written as a
// bitmap file, any other as JPEG.
int32_t exportPicture(RuntimeObject* p) {
  if (p == nullptr) vx::RaiseBuiltInException(vx::BuiltInException::NilObject);
  vx::PictureObject* picture = vx::AsPicture(p);
  if (picture == nullptr || picture->image == nullptr || !picture->image->HasBitmap()) return 0;
  RuntimeString* name = vx::str::makeC("Picture.jpg");
  RuntimeObject* f = RuntimeGetSaveFolderItem(nullptr, name);
  vx::str::release(name);
  if (f == nullptr) return 0;
  std::string path = vx::FolderItemPath(f);
  int32_t ok = path.size() >= 4 && vx::EndsWithBmp(path) ? FolderItemSaveAsPicture(f, p) : FolderItemSaveAsJPEG(f, p);
  vx::ReleaseObject(f);
  return ok;
}

}
