// Files: text lines written and read through TextOutputStream and
// TextInputStream against stdio's fputs and fgets, 32-bit integers through
// BinaryStream against fwrite and fread (the writes also against one system
// write per line or integer, as the streams make), and a folder of 10,000 files listed
// with Item(i) against the system's own folder search.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#ifdef VX_WIN32
#include <windows.h>
#else
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "base/strings/string.h"
#include "bench/bench.h"
#include "files/files_layer.h"
#include "files/folderitem/folder_item.h"
#include "files/folderitem/folder_item_routines.h"
#include "files/folderitem/listing_cache.h"
#include "files/streams/stream_routines.h"
#include "runtime/objects/objects.h"

namespace {
#ifdef VX_WIN32
const char kSep = '\\';
// GetTempPathA ends its result with a backslash, so none is added. The process id keeps runs at
// the same time in separate folders.
std::string TempBase() {
  char base[MAX_PATH];
  GetTempPathA(sizeof base, base);
  return std::string(base) + "vxbench-files-" + std::to_string(GetCurrentProcessId());
}
void MakeFolder(const std::string& p) { CreateDirectoryA(p.c_str(), nullptr); }
void RemoveFile(const std::string& p) { DeleteFileA(p.c_str()); }
void RemoveFolder(const std::string& p) { RemoveDirectoryA(p.c_str()); }
// A file written by one system call per write, as the streams write.
// A file read or written with one system call per operation, as the streams do.
struct DirectFile {
  HANDLE h;
  // Reading opens an existing file and shares it; writing creates the file or empties an old one.
  // The destructor closes the handle, so a DirectFile local to a timed function has its close
  // timed too.
  explicit DirectFile(const std::string& p, bool reading = false)
      : h(reading ? CreateFileA(p.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr)
                  : CreateFileA(p.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr)) {}
  void Write(const void* p, size_t n) {
    DWORD done;
    WriteFile(h, p, static_cast<DWORD>(n), &done, nullptr);
  }
  bool Read(void* p, size_t n) {
    DWORD done = 0;
    // ReadFile also succeeds at the end of the file, with 0 bytes, so the count decides whether a
    // whole item was read.
    return ReadFile(h, p, static_cast<DWORD>(n), &done, nullptr) && done == n;
  }
  ~DirectFile() { CloseHandle(h); }
};
#else
const char kSep = '/';
std::string TempBase() {
  const char* t = std::getenv("TMPDIR");
  // A TMPDIR that is unset or empty falls back to /tmp.
  return std::string(t && *t ? t : "/tmp") + "/vxbench-files-" + std::to_string(getpid());
}
void MakeFolder(const std::string& p) { mkdir(p.c_str(), 0700); }
void RemoveFile(const std::string& p) { unlink(p.c_str()); }
void RemoveFolder(const std::string& p) { rmdir(p.c_str()); }
struct DirectFile {
  int fd;
  explicit DirectFile(const std::string& p, bool reading = false)
      : fd(reading ? open(p.c_str(), O_RDONLY) : open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600)) {}
  void Write(const void* p, size_t n) { bench::Keep(write(fd, p, n)); }
  // An error (-1), the end of the file and a short read all compare unequal to n and count as
  // failure.
  bool Read(void* p, size_t n) { return read(fd, p, n) == static_cast<ssize_t>(n); }
  ~DirectFile() { close(fd); }
};
#endif

// 104,857,600 bytes. Lines are added until this is reached, so the file runs over by at most 100
// bytes, one less than the longest line with its CR LF.
constexpr int64_t kTextBytes = 100ll * 1024 * 1024;
// 4,194,304 integers, 16 MiB in the file. Their sum is about 8.8 million million, hence the 64-bit
// sums below.
constexpr int kInts = 4 * 1024 * 1024;
constexpr int kFiles = 10000;

RuntimeObject* Item(const std::string& path) { return FolderItemFromPath(path.c_str()); }

void TextFiles(const std::string& folder) {
  // Lines of 20 to 99 bytes, built before anything is timed.
  std::vector<RuntimeString*> lines;
  std::vector<std::string> plain;
  int64_t total = 0;
  for (int i = 0; total < kTextBytes; ++i) {
    // 37 shares no factor with 80, so any 80 lines in a row have each length from 20 to 99 once:
    // the first are 20, 57, 94 and 51 bytes. The letter runs from a to z and starts again.
    std::string s(20 + (i * 37) % 80, static_cast<char>('a' + i % 26));
    total += static_cast<int64_t>(s.size()) + 2;
    // Holds the text alone, while plain carries the same line with its CR LF, so fputs has nothing
    // to assemble while timed. The references are released at the end of this function.
    lines.push_back(vx::str::make(s.data(), static_cast<int32_t>(s.size())));
    plain.push_back(s + "\r\n");
  }
  std::string ours = folder + kSep + "ours.txt", theirs = folder + kSep + "theirs.txt";
  RuntimeObject* oursItem = Item(ours);

  // Each of the three runs creates the file again and includes closing it. The same figure is then
  // set against both peers.
  double write = bench::Time(
      [&] {
        RuntimeObject* out = FolderItemCreateTextFile(oursItem);
        for (RuntimeString* l : lines) TextOutputStreamWriteLine(out, l);
        TextOutputStreamClose(out);
        vx::ReleaseObject(out);
      },
      3);
  double fputsTime = bench::Time(
      [&] {
        FILE* f = std::fopen(theirs.c_str(), "wb");
        for (const std::string& l : plain) std::fputs(l.c_str(), f);
        std::fclose(f);
      },
      3);
  bench::Report("text write 100 MB by lines", write, "fputs", fputsTime);
  // The streams write each line straight to the file: a peer that makes the
  // same system calls shows how far the design's limit is.
  double directTime = bench::Time(
      [&] {
        DirectFile f(theirs);
        for (const std::string& l : plain) f.Write(l.data(), l.size());
      },
      3);
  bench::Report("text write 100 MB by lines", write, "a system write per line", directTime);

  // Bytes of text without line ends, from the last run of each side. Equal counts show that both
  // read the same amount of text.
  int64_t oursCount = 0, theirCount = 0;
  double read = bench::Time(
      [&] {
        RuntimeObject* in = FolderItemOpenTextFile(oursItem);
        int64_t n = 0;
        while (!TextInputStreamEOF(in, 0)) {
          // ReadLine hands over a reference, so the cost of making and freeing a string for each
          // line is part of the figure.
          RuntimeString* l = TextInputStreamReadLine(in);
          n += vx::str::length(l);
          vx::str::release(l);
        }
        vx::ReleaseObject(in);
        oursCount = n;
      },
      3);
  double fgetsTime = bench::Time(
      [&] {
        FILE* f = std::fopen(theirs.c_str(), "rb");
        // Far longer than the longest line (99 bytes, CR LF and the closing zero), so each fgets
        // returns one whole line. The count depends on this: it takes off 2 bytes for a line end
        // at each call.
        char buf[4096];
        int64_t n = 0;
        while (std::fgets(buf, sizeof buf, f)) n += static_cast<int64_t>(std::strlen(buf)) - 2;
        std::fclose(f);
        theirCount = n;
      },
      3);
  if (oursCount != theirCount) std::printf("bench: text read counts differ (%lld, %lld)\n",
                                           static_cast<long long>(oursCount), static_cast<long long>(theirCount));
  bench::Report("text read 100 MB by lines", read, "fgets", fgetsTime);
  for (RuntimeString* l : lines) vx::str::release(l);
  vx::ReleaseObject(oursItem);
  RemoveFile(ours);
  RemoveFile(theirs);
}

void BinaryFiles(const std::string& folder) {
  std::string ours = folder + kSep + "ours.bin", theirs = folder + kSep + "theirs.bin";
  RuntimeObject* oursItem = Item(ours);
  double write = bench::Time([&] {
    RuntimeObject* b = FolderItemCreateBinaryFile(oursItem, nullptr);
    reinterpret_cast<uint8_t*>(b)[28] = 1;  // machine order, as fwrite writes
    for (int i = 0; i < kInts; ++i) BinaryStreamWriteLong(b, i);
    BinaryStreamClose(b);
    vx::ReleaseObject(b);
  });
  double fwriteTime = bench::Time([&] {
    FILE* f = std::fopen(theirs.c_str(), "wb");
    // Writes the integers in the machine's byte order; the stream is set to the same order above,
    // so both sides do the same work.
    for (int32_t i = 0; i < kInts; ++i) std::fwrite(&i, 4, 1, f);
    std::fclose(f);
  });
  bench::Report("binary WriteLong x 4M", write, "fwrite", fwriteTime);
  double directTime = bench::Time([&] {
    DirectFile f(theirs);
    for (int32_t i = 0; i < kInts; ++i) f.Write(&i, 4);
  });
  bench::Report("binary WriteLong x 4M", write, "a system write per Long", directTime);

  // Both sides should reach the sum of 0 to kInts - 1. A failed fread or direct read adds 0, so
  // lost items show up as differing sums.
  int64_t oursSum = 0, theirSum = 0;
  double read = bench::Time([&] {
    RuntimeObject* b = FolderItemOpenBinaryFile(oursItem, 0);
    // This is a new stream object, so the byte order chosen for writing has to be chosen again, or
    // the values would come back with their bytes reversed.
    reinterpret_cast<uint8_t*>(b)[28] = 1;
    int64_t sum = 0;
    for (int i = 0; i < kInts; ++i) sum += BinaryStreamReadLong(b);
    vx::ReleaseObject(b);
    oursSum = sum;
  });
  double freadTime = bench::Time([&] {
    FILE* f = std::fopen(theirs.c_str(), "rb");
    int64_t sum = 0;
    int32_t v;
    for (int i = 0; i < kInts; ++i) sum += std::fread(&v, 4, 1, f) == 1 ? v : 0;
    std::fclose(f);
    theirSum = sum;
  });
  if (oursSum != theirSum) std::printf("bench: binary sums differ\n");
  bench::Report("binary ReadLong x 4M", read, "fread", freadTime);
  // The same reads with one system call each: what a reader that never
  // returns bytes another writer has since changed must do.
  int64_t directSum = 0;
  double directRead = bench::Time([&] {
    // Reads theirs.bin as the direct writer above left it, which holds the same integers fwrite
    // stored.
    DirectFile f(theirs, true);
    int64_t sum = 0;
    int32_t v;
    for (int i = 0; i < kInts; ++i) sum += f.Read(&v, 4) ? v : 0;
    directSum = sum;
  });
  if (directSum != theirSum) std::printf("bench: binary sums differ\n");
  bench::Report("binary ReadLong x 4M", read, "a system read per Long", directRead);
  vx::ReleaseObject(oursItem);
  RemoveFile(ours);
  RemoveFile(theirs);
}

// Both sides add up the lengths of the full paths. The names file0.dat to file9999.dat come to
// 118,890 bytes, and each of the 10,000 adds the folder's path and a separator.
void Listing(const std::string& folder) {
  std::string dir = folder + kSep + "many";
  MakeFolder(dir);
  for (int i = 0; i < kFiles; ++i) {
    std::string p = dir + kSep + "file" + std::to_string(i) + ".dat";
    // The files stay empty, since only their names are listed.
    if (FILE* f = std::fopen(p.c_str(), "wb")) std::fclose(f);
  }
  RuntimeObject* folderItem = Item(dir);
  int64_t oursBytes = 0, theirBytes = 0;
  double ours = bench::Time([&] {
    vx::SetFolderLister(nullptr);  // nothing cached from the last run
    int64_t n = 0;
    // Items count from 1, and the first null ends the list, so the loop doesn't ask for a count
    // beforehand.
    for (int32_t i = 1;; ++i) {
      RuntimeObject* item = FolderItemItem(folderItem, i);
      if (!item) break;
      // The path field is read in place and borrowed from the item, so it is measured before the
      // item is released.
      n += vx::str::length(reinterpret_cast<vx::FolderItemObject*>(item)->path);
      vx::ReleaseObject(item);
    }
    oursBytes = n;
  });
  double theirs = bench::Time([&] {
    int64_t n = 0;
#ifdef VX_WIN32
    WIN32_FIND_DATAA found;
    HANDLE h = FindFirstFileA((dir + "\\*.*").c_str(), &found);
    if (h != INVALID_HANDLE_VALUE) {
      do {
        // The system's search also returns the folder itself and its parent, which would add to
        // the sum; the host's loop below skips them too.
        if (std::strcmp(found.cFileName, ".") && std::strcmp(found.cFileName, ".."))
          n += static_cast<int64_t>(dir.size() + 1 + std::strlen(found.cFileName));
      } while (FindNextFileA(h, &found));
      FindClose(h);
    }
#else
    if (DIR* d = opendir(dir.c_str())) {
      while (dirent* e = readdir(d)) {
        if (std::strcmp(e->d_name, ".") && std::strcmp(e->d_name, ".."))
          n += static_cast<int64_t>(dir.size() + 1 + std::strlen(e->d_name));
      }
      closedir(d);
    }
#endif
    theirBytes = n;
  });
  if (oursBytes != theirBytes) std::printf("bench: listing sizes differ\n");
#ifdef VX_WIN32
  bench::Report("list 10,000 files by Item(i)", ours, "FindFirstFile/FindNextFile", theirs);
#else
  bench::Report("list 10,000 files by Item(i)", ours, "opendir/readdir", theirs);
#endif
  vx::ReleaseObject(folderItem);
  // A folder can be removed only when empty, so the files are deleted one by one first.
  for (int i = 0; i < kFiles; ++i) RemoveFile(dir + kSep + "file" + std::to_string(i) + ".dat");
  RemoveFolder(dir);
}
}  // namespace

int main() {
  // Comes before the first folder item or stream is made.
  vx::InstallFiles();
  std::string folder = TempBase();
  MakeFolder(folder);
  TextFiles(folder);
  BinaryFiles(folder);
  Listing(folder);
  // Works because each of the three benchmarks has deleted what it put in the folder.
  RemoveFolder(folder);
  return 0;
}
