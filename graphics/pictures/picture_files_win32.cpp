// Pictures and files: OpenAsPicture reads Windows bitmap files (checked
// whole before anything is made of them) and hands other files to the image
// codecs; SaveAsPicture writes a bitmap file through a temporary file in the
// same folder, so an existing file is replaced only by a complete one.
#include <windows.h>

#include <cstring>
#include <string>

#include "base/bytestream/os_file.h"
#include "base/strings/string.h"
#include "files/folderitem/folder_item.h"
#include "files/folderitem/folder_item_routines.h"
#include "graphics/pictures/bmp_format.h"
#include "graphics/pictures/packed_bitmap_image.h"
#include "graphics/pictures/picture_codecs.h"
#include "graphics/pictures/picture_files.h"
#include "graphics/pictures/picture_object.h"
#include "graphics/pictures/picture_paths.h"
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

PictureImage* ReadBmpFile(const char* path) {
  OsFile f = OsOpenFile(path, OsOpen::Read);
  if (f == kNoFile) return nullptr;
  int64_t size = OsSize(f);
  // Nothing past the largest picture's pixels is ever read, however long
  // the file says it is.
  constexpr int64_t kMostRead = kBmpMaxPixelBytes + (1 << 16);
  if (size > kMostRead) size = kMostRead;
  uint8_t* bytes = nullptr;
  HGLOBAL block = size >= kBmpFileHeaderSize ? AllocPacked(size_t(size), &bytes) : nullptr;
  int32_t got = 0;
  bool read = block && OsRead(f, bytes, int32_t(size), &got) && got == size;
  OsClose(f);
  BmpLayout layout;
  if (!read || !CheckBmpFile(bytes, size_t(size), &layout)) {
    if (block) {
      GlobalUnlock(block);
      GlobalFree(block);
    }
    return nullptr;
  }
  if (BmpIsPackedInPlace(layout)) {
    NormalisePackedHeader(bytes + kBmpFileHeaderSize, layout);
    GlobalUnlock(block);
    return PackedBitmapImage::Adopt(block, kBmpFileHeaderSize, layout);
  }
  uint8_t* packed = nullptr;
  HGLOBAL out = AllocPacked(size_t(layout.PackedSize()), &packed);
  if (out) {
    WritePackedBitmap(bytes, size_t(size), layout, packed);
    GlobalUnlock(out);
  }
  GlobalUnlock(block);
  GlobalFree(block);
  return out ? PackedBitmapImage::Adopt(out, 0, layout) : nullptr;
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
