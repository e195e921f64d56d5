// BinaryStream: bytes, integers, floating-point numbers and strings read and
// written straight through the file, multi-byte values most significant byte
// first unless LittleEndian is set. A short read gives the neutral value and
// still consumes what it read; a refused write is reported.
#include <cstring>
#include <string>

#include "base/strings/string.h"
#include "files/streams/stream_objects.h"
#include "files/streams/stream_routines.h"

using vx::BinaryStreamObject;

namespace {
BinaryStreamObject* Fields(RuntimeObject* o) { return reinterpret_cast<BinaryStreamObject*>(o); }
vx::FileStream* FileOf(RuntimeObject* o) { return o ? Fields(o)->file : nullptr; }

// Position and Length are 32-bit Integers. Past 2 GB they read as the low 32
// bits of the file's offset (negative from 2 GB to 4 GB), and a value set is
// taken as those 32 bits unsigned, so a position read back can be set again
// and Position = Length reaches the end of a file up to 4 GB.
int32_t LowBits(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }
int64_t Offset(int32_t v) { return static_cast<int64_t>(static_cast<uint32_t>(v)); }

// The value's bytes in memory order (this machine's, least significant first)
// turned into the stream's order, or back.
void ToStreamOrder(RuntimeObject* self, unsigned char* bytes, int n) {
  if (Fields(self)->littleEndian) return;
  for (int i = 0, j = n - 1; i < j; ++i, --j) {
    unsigned char t = bytes[i];
    bytes[i] = bytes[j];
    bytes[j] = t;
  }
}

// Reads exactly n bytes of a value into out (in memory order); false when
// fewer were there (those are consumed all the same).
bool ReadValue(RuntimeObject* self, void* out, int n) {
  vx::FileStream* f = FileOf(self);
  if (!f) return false;
  int32_t got = 0;
  if (!f->Read(out, n, &got) || got != n) return false;
  ToStreamOrder(self, static_cast<unsigned char*>(out), n);
  return true;
}

bool Put(RuntimeObject* self, const void* bytes, int32_t n) {
  vx::FileStream* f = FileOf(self);
  if (!f) return false;
  if (n <= 0 || f->Write(bytes, n)) return true;
  vx::ReportFailedWrite(self);
  return false;
}

bool WriteValue(RuntimeObject* self, const void* value, int n) {
  if (!FileOf(self)) return false;
  unsigned char bytes[8];
  std::memcpy(bytes, value, static_cast<size_t>(n));
  ToStreamOrder(self, bytes, n);
  return Put(self, bytes, n);
}
}  // namespace

extern "C" {

int32_t BinaryStreamReadByte(RuntimeObject* self) {
  uint8_t v;
  return ReadValue(self, &v, 1) ? v : 0;
}

int32_t BinaryStreamReadShort(RuntimeObject* self) {
  int16_t v;
  return ReadValue(self, &v, 2) ? v : 0;
}

int32_t BinaryStreamReadLong(RuntimeObject* self) {
  int32_t v;
  return ReadValue(self, &v, 4) ? v : 0;
}

double BinaryStreamReadFloat(RuntimeObject* self) {
  float v;
  return ReadValue(self, &v, 4) ? static_cast<double>(v) : 0.0;
}

double BinaryStreamReadDouble(RuntimeObject* self) {
  double v;
  return ReadValue(self, &v, 8) ? v : 0.0;
}

RuntimeString* BinaryStreamReadPString(RuntimeObject* self) {
  uint8_t n;
  if (!ReadValue(self, &n, 1) || n == 0) return nullptr;
  unsigned char bytes[255];
  int32_t got = 0;
  if (!FileOf(self)->Read(bytes, n, &got) || got != n) return nullptr;
  return vx::str::make(bytes, n);
}

// Up to count bytes; the count is capped at the bytes left, so a count taken
// from a damaged file cannot ask for more memory than the file holds.
RuntimeString* BinaryStreamRead(RuntimeObject* self, int32_t count) {
  vx::FileStream* f = FileOf(self);
  if (!f || count < 1) return nullptr;
  int64_t left = f->Length64() - f->Position64();
  if (count > left) count = static_cast<int32_t>(left < 0 ? 0 : left);
  if (count < 1) return nullptr;
  std::string bytes(static_cast<size_t>(count), '\0');
  int32_t got = 0;
  if (!f->Read(&bytes[0], count, &got) || got < 1) return nullptr;
  return vx::str::make(bytes.data(), got);
}

uint32_t BinaryStreamWriteByte(RuntimeObject* self, int32_t value) {
  uint8_t v = static_cast<uint8_t>(value);
  return WriteValue(self, &v, 1);
}

uint32_t BinaryStreamWriteShort(RuntimeObject* self, int32_t value) {
  uint16_t v = static_cast<uint16_t>(value);
  return WriteValue(self, &v, 2);
}

uint32_t BinaryStreamWriteLong(RuntimeObject* self, int32_t value) { return WriteValue(self, &value, 4); }

uint32_t BinaryStreamWriteFloat(RuntimeObject* self, double value) {
  float v = static_cast<float>(value);
  return WriteValue(self, &v, 4);
}

uint32_t BinaryStreamWriteDouble(RuntimeObject* self, double value) { return WriteValue(self, &value, 8); }

uint32_t BinaryStreamWritePString(RuntimeObject* self, RuntimeString* value) {
  if (!FileOf(self)) return false;
  int32_t n = vx::str::length(value);
  if (n > 255) n = 255;
  unsigned char bytes[256];
  bytes[0] = static_cast<unsigned char>(n);
  if (n) std::memcpy(bytes + 1, vx::str::text(value), static_cast<size_t>(n));
  return Put(self, bytes, n + 1);
}

uint32_t BinaryStreamWrite(RuntimeObject* self, RuntimeString* value) {
  return Put(self, vx::str::text(value), vx::str::length(value));
}

void BinaryStreamClose(RuntimeObject* self) {
  if (self) vx::CloseOwnedFile(&Fields(self)->file);
}

// By the file's real offsets, so a read loop ends at the end of any file.
uint32_t BinaryStreamEOF(RuntimeObject* self, int32_t) {
  vx::FileStream* f = FileOf(self);
  return !f || f->AtEnd();
}

int32_t BinaryStreamGetLength(RuntimeObject* self, int32_t) {
  vx::FileStream* f = FileOf(self);
  return f ? LowBits(f->Length64()) : 0;
}

void BinaryStreamSetLength(RuntimeObject* self, int32_t, int32_t length) {
  if (vx::FileStream* f = FileOf(self)) f->SetLength64(Offset(length));
}

int32_t BinaryStreamGetPosition(RuntimeObject* self, int32_t) {
  vx::FileStream* f = FileOf(self);
  return f ? LowBits(f->Position64()) : 0;
}

void BinaryStreamSetPosition(RuntimeObject* self, int32_t, int32_t position) {
  if (vx::FileStream* f = FileOf(self)) f->SetPosition64(Offset(position));
}

}  // extern "C"
