// Loading and saving an edit pane's text through EM_STREAMIN and EM_STREAMOUT:
// plain text in the system code page. A save goes to a new file beside the
// old one, which it replaces only once every byte is written.
#include <windows.h>

#include <string>

#include "base/bytestream/os_file.h"
#include "base/bytestream/stream.h"
#include "base/strings/string.h"
#include "ui/controls/edit/edit_pane.h"

namespace vx {
namespace ui {

namespace {
struct StreamCookie {
  FileStream* file;
  bool failed;
};

DWORD CALLBACK ReadChunk(DWORD_PTR cookie, LPBYTE buffer, LONG count, LONG* got) {
  StreamCookie* c = reinterpret_cast<StreamCookie*>(cookie);
  int32_t n = 0;
  if (!c->file->Read(buffer, count, &n) && n == 0) {
    *got = 0;
    return 0;  // the end of the file
  }
  *got = n;
  return 0;
}

DWORD CALLBACK WriteChunk(DWORD_PTR cookie, LPBYTE buffer, LONG count, LONG* written) {
  StreamCookie* c = reinterpret_cast<StreamCookie*>(cookie);
  if (!c->file->Write(buffer, count)) {
    c->failed = true;
    *written = 0;
    return 1;  // stops the stream
  }
  *written = count;
  return 0;
}

// The folder part of a path ("." when it has none).
std::string FolderOf(const char* path) {
  std::string p(path);
  size_t cut = p.find_last_of("\\/");
  if (cut == std::string::npos) return ".";
  if (cut == 0 || (cut == 2 && p[1] == ':')) return p.substr(0, cut + 1);
  return p.substr(0, cut);
}
}  // namespace

void EditPane::LoadFromFile(const char* path) {
  HWND h = Handle();
  if (!h) return;
  FileStream* file = FileStream::Open(path, FileStream::kReadOnly);
  if (!file) return;
  StreamCookie cookie = {file, false};
  EDITSTREAM stream = {DWORD_PTR(&cookie), 0, ReadChunk};
  SendMessageA(h, EM_STREAMIN, SF_TEXT, LPARAM(&stream));
  file->Close();
  delete file;
  if (password_) {
    // The control shows what it read: that is the new real text, masked.
    ActualFromWindow();
    ShowMasked();
  }
}

bool EditPane::SaveToFile(const char* path) {
  HWND h = Handle();
  if (!h || !path || !path[0]) return false;
  char temporary[MAX_PATH];
  if (!GetTempFileNameA(FolderOf(path).c_str(), "vxt", 0, temporary)) return false;
  FileStream* file = FileStream::Create(temporary);
  if (!file) {
    OsDeleteFile(temporary);
    return false;
  }
  StreamCookie cookie = {file, false};
  EDITSTREAM stream = {DWORD_PTR(&cookie), 0, WriteChunk};
  SendMessageA(h, EM_STREAMOUT, SF_TEXT, LPARAM(&stream));
  bool ok = !cookie.failed && stream.dwError == 0 && file->Flush();
  ok = file->Close() && ok;
  delete file;
  if (ok) ok = MoveFileExA(temporary, path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
  if (!ok) OsDeleteFile(temporary);
  return ok;
}

}  // namespace ui
}  // namespace vx
