// TextInputStream: lines and the rest of a file, read through a 1,024-byte
// buffer. A line ends at CR, LF or CR LF (also when the pair straddles two
// buffer fills); a long line is gathered in one growing buffer.
#include <cstring>
#include <string>

#include "base/strings/string.h"
#include "files/streams/stream_objects.h"
#include "files/streams/stream_routines.h"

using vx::TextInputStreamObject;

namespace {
TextInputStreamObject* Fields(RuntimeObject* o) { return reinterpret_cast<TextInputStreamObject*>(o); }

// Reads the next chunk; false when nothing more could be read (the end, or an
// error, which would otherwise be retried for ever).
bool Refill(TextInputStreamObject* s) {
  int32_t got = 0;
  if (!s->file->Read(s->buffer, vx::kTextBufferSize, &got)) got = 0;
  s->bufferPosition = 0;
  s->bufferCount = got;
  return got > 0;
}

// The first CR or LF in [start, end), or end.
const unsigned char* LineEnd(const unsigned char* start, const unsigned char* end) {
  size_t n = static_cast<size_t>(end - start);
  const void* lf = std::memchr(start, 10, n);
  if (lf) n = static_cast<size_t>(static_cast<const unsigned char*>(lf) - start);
  const void* cr = std::memchr(start, 13, n);
  if (cr) return static_cast<const unsigned char*>(cr);
  return lf ? static_cast<const unsigned char*>(lf) : end;
}

RuntimeString* MakeString(const std::string& s) {
  return vx::str::make(s.data(), static_cast<int32_t>(s.size()));
}
}  // namespace

extern "C" {

RuntimeString* TextInputStreamReadLine(RuntimeObject* self) {
  if (!self || !Fields(self)->file) return nullptr;
  TextInputStreamObject* s = Fields(self);
  std::string line;
  for (;;) {
    const unsigned char* start = s->buffer + s->bufferPosition;
    const unsigned char* end = s->buffer + s->bufferCount;
    const unsigned char* p = LineEnd(start, end);
    s->bufferPosition = static_cast<int32_t>(p - s->buffer);
    if (p == end) {
      line.append(reinterpret_cast<const char*>(start), static_cast<size_t>(p - start));
      if (!Refill(s)) return MakeString(line);
      continue;
    }
    RuntimeString* result = line.empty() ? vx::str::make(start, static_cast<int32_t>(p - start))
                                         : (line.append(reinterpret_cast<const char*>(start),
                                                        static_cast<size_t>(p - start)),
                                            MakeString(line));
    unsigned char ending = *p;
    ++s->bufferPosition;
    if (ending == 13) {
      if (s->bufferPosition >= s->bufferCount) Refill(s);
      if (s->bufferPosition < s->bufferCount && s->buffer[s->bufferPosition] == 10) ++s->bufferPosition;
    }
    return result;
  }
}

RuntimeString* TextInputStreamReadAll(RuntimeObject* self) {
  if (!self || !Fields(self)->file) return nullptr;
  TextInputStreamObject* s = Fields(self);
  std::string all;
  do {
    all.append(reinterpret_cast<const char*>(s->buffer + s->bufferPosition),
               static_cast<size_t>(s->bufferCount - s->bufferPosition));
    s->bufferPosition = s->bufferCount;
  } while (Refill(s));
  return MakeString(all);
}

uint32_t TextInputStreamEOF(RuntimeObject* self, int32_t) {
  if (!self || !Fields(self)->file) return false;
  TextInputStreamObject* s = Fields(self);
  if (s->bufferPosition < s->bufferCount) return false;
  return s->file->AtEnd();
}

void TextInputStreamClose(RuntimeObject* self) {
  if (!self) return;
  TextInputStreamObject* s = Fields(self);
  vx::CloseOwnedFile(&s->file);
  s->bufferPosition = s->bufferCount = 0;
}

}  // extern "C"
