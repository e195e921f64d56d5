// The application settings read from the image at start-up.
#include "runtime/startup/startup_settings.h"

#include <cstring>

#include "base/bytestream/stream.h"
#include "base/bytestream/stream_codec.h"
#include "base/memory/memory.h"
#include "base/strings/string.h"

namespace vx {

namespace {
// ReadApplicationSettings parses the stream into a local Settings and replaces the process-wide
// one only when the whole read succeeded. Clear serves both outcomes, freeing either the half-read
// set or the one being replaced. The struct is copied by plain assignment and has no destructor,
// so just one copy may be treated as owner of the strings and arrays. The accessors read the
// process-wide copy.
struct Settings {
  uint8_t paneLayout = 0;
  uint32_t scriptCode = 0;
  bool mdi = false;
  RuntimeString* title = nullptr;
  RuntimeString** strings = nullptr;
  int32_t stringCount = 0;
  FileTypeEntry* fileTypes = nullptr;
  int32_t fileTypeCount = 0;
};
// Until settings are read the defaults hold: both counts are 0, MDI is off and the title is nil.
Settings gSettings;

void Clear(Settings& s) {
  for (int32_t i = 0; i < s.stringCount; ++i) str::release(s.strings[i]);
  MemFree(s.strings);
  for (int32_t i = 0; i < s.fileTypeCount; ++i) {
    str::release(s.fileTypes[i].name);
    str::release(s.fileTypes[i].firstCode);
    str::release(s.fileTypes[i].secondCode);
    str::release(s.fileTypes[i].extensions);
  }
  MemFree(s.fileTypes);
  str::release(s.title);
  // Back to defaults, so clearing the same settings twice releases nothing a second time.
  s = Settings();
}

// The first byte is the highest: 00 00 01 02 gives 258. A read that comes up short fails and
// leaves *v alone.
bool ReadBigEndian32(Stream& in, uint32_t* v) {
  uint8_t b[4];
  int32_t got = 0;
  if (!in.Read(b, 4, &got) || got != 4) return false;
  *v = (uint32_t{b[0]} << 24) | (uint32_t{b[1]} << 16) | (uint32_t{b[2]} << 8) | b[3];
  return true;
}

// A count read from the stream, refused when it cannot fit in what is left
// (every entry takes at least `minBytes`). *count is only set for a count that
// fits, so the cleanup of a half-read list never walks entries it lacks.
bool ReadCount(Stream& in, int32_t minBytes, int32_t* count) {
  int32_t n;
  if (!ReadCompact(in, &n) || n < 0) return false;
  int32_t left = in.GetLength() - in.GetPosition();
  // Multiplied in 64 bits, because in 32 bits a count of 0x40000000 with 4 bytes each would wrap
  // to 0 and pass.
  if (static_cast<int64_t>(n) * minBytes > left) return false;
  *count = n;
  return true;
}

bool Read(Stream& in, Settings& s) {
  // These four bytes are read only to reach the script code behind them.
  uint32_t ignored;
  if (!ReadU8(in, &s.paneLayout) || !ReadBigEndian32(in, &ignored) || !ReadBigEndian32(in, &s.scriptCode)) {
    return false;
  }
  // A file type is four counted strings of at least one byte each, hence the minimum of 4.
  if (!ReadCount(in, 4, &s.fileTypeCount)) return false;
  if (s.fileTypeCount > 0) {
    size_t bytes = static_cast<size_t>(s.fileTypeCount) * sizeof(FileTypeEntry);
    s.fileTypes = static_cast<FileTypeEntry*>(MemAllocate(bytes, false));
    // Zeroed so that, if a later string fails, Clear finds nil in the entries not reached instead
    // of stray pointers.
    std::memset(s.fileTypes, 0, bytes);
  }
  for (int32_t i = 0; i < s.fileTypeCount; ++i) {
    FileTypeEntry& e = s.fileTypes[i];
    if (!ReadCountedString(in, &e.name) || !ReadCountedString(in, &e.firstCode) ||
        !ReadCountedString(in, &e.secondCode) || !ReadCountedString(in, &e.extensions)) {
      return false;
    }
  }
  int32_t count;
  if (!ReadCount(in, 1, &count)) return false;
  if (count > 0) {
    size_t bytes = static_cast<size_t>(count) * sizeof(RuntimeString*);
    s.strings = static_cast<RuntimeString**>(MemAllocate(bytes, false));
    std::memset(s.strings, 0, bytes);
  }
  // Set only once the zeroed array exists, because Clear walks as many entries as this says.
  s.stringCount = count;
  for (int32_t i = 0; i < count; ++i) {
    if (!ReadCountedString(in, &s.strings[i])) return false;
  }
  uint8_t mdi;
  if (!ReadU8(in, &mdi)) return false;
  s.mdi = mdi != 0;
  return ReadCountedString(in, &s.title);
}
}  // namespace

bool ReadApplicationSettings(const void* bytes, int32_t length) {
  ReadOnlyMemoryStream in(bytes, length);
  Settings s;
  if (!Read(in, s)) {
    Clear(s);
    return false;
  }
  // The old strings are freed before the assignment overwrites the pointers to them. Pointers
  // borrowed earlier from ApplicationTitle or FileTypeAt are invalid from here on.
  Clear(gSettings);
  gSettings = s;
  return true;
}

RuntimeString* ApplicationString(int32_t n) {
  if (n < 0 || n >= gSettings.stringCount) return nullptr;
  // The caller gets its own reference, so the string outlives a later replacement of the settings.
  str::retain(gSettings.strings[n]);
  return gSettings.strings[n];
}

int32_t ApplicationStringCount() { return gSettings.stringCount; }
uint8_t PaneLayoutFlag() { return gSettings.paneLayout; }
uint32_t ApplicationScriptCode() { return gSettings.scriptCode; }
bool MdiMode() { return gSettings.mdi; }
RuntimeString* ApplicationTitle() { return gSettings.title; }
int32_t FileTypeCount() { return gSettings.fileTypeCount; }
const FileTypeEntry* FileTypeAt(int32_t index) {
  return index >= 0 && index < gSettings.fileTypeCount ? &gSettings.fileTypes[index] : nullptr;
}

void ResetApplicationSettings() { Clear(gSettings); }

}  // namespace vx
