// The product's side of the file seam: Win32 file handles.
#include <windows.h>

#include <cstdio>

#include "base/bytestream/os_file.h"

namespace vx {

namespace {
HANDLE H(OsFile f) { return reinterpret_cast<HANDLE>(f); }
OsFile F(HANDLE h) { return h == INVALID_HANDLE_VALUE ? kNoFile : reinterpret_cast<OsFile>(h); }
}  // namespace

OsFile OsOpenFile(const char* path, OsOpen mode) {
  DWORD access = mode == OsOpen::Read ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE;
  DWORD share = mode == OsOpen::ReadWriteOwn ? 0 : FILE_SHARE_READ | FILE_SHARE_WRITE;
  return F(CreateFileA(path, access, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

OsFile OsCreateFile(const char* path) {
  return F(CreateFileA(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                       nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
}

OsFile OsCreateTemporaryFile(char* path, uint32_t pathSize) {
  char folder[1024];
  DWORD n = GetTempPathA(sizeof folder, folder);
  if (n == 0 || n >= sizeof folder) return kNoFile;
  // A name nobody can have made already: CREATE_NEW fails on a clash (another
  // file or a planted link), and then another name is tried.
  static LONG counter = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    LONG k = InterlockedIncrement(&counter);
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    unsigned noise = static_cast<unsigned>(t.LowPart ^ (GetCurrentProcessId() << 16)) ^
                     static_cast<unsigned>(k * 2654435761u);
    int len = std::snprintf(path, pathSize, "%svxt%08x%04lx.tmp", folder, noise,
                            static_cast<unsigned long>(k & 0xFFFF));
    if (len < 0 || static_cast<uint32_t>(len) >= pathSize) return kNoFile;
    HANDLE h = CreateFileA(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (h != INVALID_HANDLE_VALUE) return F(h);
    DWORD err = GetLastError();
    if (err != ERROR_FILE_EXISTS && err != ERROR_ALREADY_EXISTS) return kNoFile;
  }
  return kNoFile;
}

bool OsRead(OsFile f, void* buffer, int32_t count, int32_t* got) {
  DWORD n = 0;
  BOOL ok = ReadFile(H(f), buffer, static_cast<DWORD>(count), &n, nullptr);
  *got = static_cast<int32_t>(n);
  return ok != 0;
}

bool OsWrite(OsFile f, const void* buffer, int32_t count) {
  DWORD n = 0;
  return WriteFile(H(f), buffer, static_cast<DWORD>(count), &n, nullptr) && n == static_cast<DWORD>(count);
}

bool OsSeek(OsFile f, int64_t position) {
  LARGE_INTEGER to;
  to.QuadPart = position;
  return position >= 0 && SetFilePointerEx(H(f), to, nullptr, FILE_BEGIN);
}

int64_t OsTell(OsFile f) {
  LARGE_INTEGER zero, at;
  zero.QuadPart = 0;
  return SetFilePointerEx(H(f), zero, &at, FILE_CURRENT) ? at.QuadPart : -1;
}

int64_t OsSize(OsFile f) {
  LARGE_INTEGER size;
  return GetFileSizeEx(H(f), &size) ? size.QuadPart : -1;
}

bool OsTruncate(OsFile f, int64_t length) {
  return OsSeek(f, length) && SetEndOfFile(H(f));
}

bool OsFlush(OsFile f) { return FlushFileBuffers(H(f)) != 0; }
bool OsClose(OsFile f) { return CloseHandle(H(f)) != 0; }
bool OsDeleteFile(const char* path) { return DeleteFileA(path) != 0; }

bool OsFileExists(const char* path) {
  DWORD a = GetFileAttributesA(path);
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace vx
