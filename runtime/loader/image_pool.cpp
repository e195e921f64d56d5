// The resource pool appended after the image: its offset table and entries.
#include "runtime/loader/image_pool.h"

#include <cstdio>

#include "runtime/loader/image_format.h"
#include "runtime/loader/image_loader.h"
#include "runtime/loader/image_os.h"

namespace vx {

namespace {

struct Pool {
  bool located = false;  // offset and path taken (from the loader or a test)
  uint32_t offset = 0;
  char path[512] = {0};
  OsFile file = kNoFile;
  uint32_t start = 0;    // file position of the pool's count
};
Pool gPool;

bool ReadWordAt(OsFile f, uint64_t position, uint32_t* value) {
  unsigned char b[4];
  int32_t got = 0;
  if (!OsSeek(f, int64_t(position)) || !OsRead(f, b, 4, &got) || got != 4) return false;
  *value = image::ReadU32BigEndian(b);
  return true;
}

}  // namespace

// Marking the pool as located keeps FindPoolEntry from replacing this location with the loader's.
void SetPoolLocation(uint32_t poolOffset, const char* executablePath) {
  if (gPool.file != kNoFile) OsClose(gPool.file);
  gPool.file = kNoFile;
  gPool.offset = poolOffset;
  std::snprintf(gPool.path, sizeof gPool.path, "%s", executablePath ? executablePath : "");
  gPool.located = true;
}

bool FindPoolEntry(int32_t number, OsFile* file, uint32_t* position) {
  if (!gPool.located) {
    char path[512];
    SetPoolLocation(ImagePoolOffset(), OwnExecutablePath(path, sizeof path) ? path : "");
  }
  if (number < 1 || gPool.offset == image::kNoPool) return false;
  if (gPool.file == kNoFile) {
    // A pool offset of zero means the loose file, whose count is at position 0.
    bool loose = gPool.offset == 0;
    gPool.file = OsOpenFile(loose ? image::kPoolFile : gPool.path, OsOpen::Read);
    if (gPool.file == kNoFile) return false;
    gPool.start = loose ? 0 : gPool.offset;
  }
  uint32_t count, offset;
  if (!ReadWordAt(gPool.file, gPool.start, &count) || uint32_t(number) > count) return false;
  if (!ReadWordAt(gPool.file, uint64_t(gPool.start) + 4u * uint64_t(number), &offset)) return false;
  // Offsets count from the end of the table. With start 1000, count 3 and number 2, the offset
  // word is at 1008 and the table ends at 1016, so an offset of 20 gives 1036. The 64-bit sum lets
  // the next line reject positions beyond 32 bits.
  uint64_t at = uint64_t(gPool.start) + 4 + 4 * uint64_t(count) + offset;
  if (at > 0xFFFFFFFFu) return false;
  *file = gPool.file;
  *position = uint32_t(at);
  return true;
}

}  // namespace vx
