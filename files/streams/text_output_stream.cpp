// TextOutputStream: bytes and lines written straight to the file. The line
// end is Delimiter, or CR LF when it is empty. A refused write is reported.
#include <cstring>

#include "base/strings/string.h"
#include "files/streams/stream_objects.h"
#include "files/streams/stream_routines.h"

using vx::TextOutputStreamObject;

namespace {
TextOutputStreamObject* Fields(RuntimeObject* o) { return reinterpret_cast<TextOutputStreamObject*>(o); }

bool Put(RuntimeObject* self, const void* bytes, int32_t n) {
  if (n <= 0) return true;
  if (Fields(self)->file->Write(bytes, n)) return true;
  vx::ReportFailedWrite(self);
  return false;
}
}  // namespace

extern "C" {

// Both writers answer whether the bytes reached the file.
uint32_t TextOutputStreamWrite(RuntimeObject* self, RuntimeString* text) {
  if (!self || !Fields(self)->file) return false;
  return Put(self, vx::str::text(text), vx::str::length(text));
}

uint32_t TextOutputStreamWriteLine(RuntimeObject* self, RuntimeString* line) {
  if (!self || !Fields(self)->file) return false;
  RuntimeString* delimiter = Fields(self)->delimiter;
  const char* end = delimiter ? vx::str::text(delimiter) : "\r\n";
  int32_t endLength = delimiter ? vx::str::length(delimiter) : 2;
  int32_t n = vx::str::length(line);
  // A short line goes to the file in one write with its line end.
  char joined[512];
  if (n + endLength <= static_cast<int32_t>(sizeof joined)) {
    if (n) std::memcpy(joined, vx::str::text(line), static_cast<size_t>(n));
    std::memcpy(joined + n, end, static_cast<size_t>(endLength));
    return Put(self, joined, n + endLength);
  }
  return Put(self, vx::str::text(line), n) && Put(self, end, endLength);
}

void TextOutputStreamClose(RuntimeObject* self) {
  if (self) vx::CloseOwnedFile(&Fields(self)->file);
}

}  // extern "C"
