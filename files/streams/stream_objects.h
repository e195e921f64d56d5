// The instance layouts of the language's stream classes TextInputStream,
// TextOutputStream and BinaryStream, and the helpers their routines share.
// Compiled code reads Delimiter and LittleEndian at their fixed offsets.
#pragma once
#include <cstddef>
#include <cstdint>

#include "base/bytestream/stream.h"
#include "runtime/objects/object_layout.h"

namespace vx {

constexpr int32_t kTextBufferSize = 1024;

struct TextInputStreamObject {
  RuntimeObject header;
  FileStream* file;  // owned; nil after Close
  unsigned char buffer[kTextBufferSize];
  int32_t bufferPosition;
  int32_t bufferCount;  // valid bytes in the buffer
};
static_assert(sizeof(TextInputStreamObject) == 1060, "TextInputStream instance size");
static_assert(offsetof(TextInputStreamObject, file) == 24, "TextInputStream: file");
static_assert(offsetof(TextInputStreamObject, buffer) == 28, "TextInputStream: buffer");
static_assert(offsetof(TextInputStreamObject, bufferPosition) == 1052, "TextInputStream: buffer position");
static_assert(offsetof(TextInputStreamObject, bufferCount) == 1056, "TextInputStream: buffer count");

struct TextOutputStreamObject {
  RuntimeObject header;
  FileStream* file;          // owned; nil after Close
  RuntimeString* delimiter;  // empty: CR LF
};
static_assert(sizeof(TextOutputStreamObject) == 32, "TextOutputStream instance size");
static_assert(offsetof(TextOutputStreamObject, file) == 24, "TextOutputStream: file");
static_assert(offsetof(TextOutputStreamObject, delimiter) == 28, "TextOutputStream: delimiter");

struct BinaryStreamObject {
  RuntimeObject header;
  FileStream* file;      // owned; nil after Close
  uint8_t littleEndian;  // false: most significant byte first
};
static_assert(sizeof(BinaryStreamObject) == 32, "BinaryStream instance size");
static_assert(offsetof(BinaryStreamObject, file) == 24, "BinaryStream: file");
static_assert(offsetof(BinaryStreamObject, littleEndian) == 28, "BinaryStream: little-endian flag");

// New stream objects (one reference) over file, which they take over; every
// read and write goes straight to the file, so a stream sees what any other
// writer (another program, a plug-in, a declared DLL) put there. Nil for a nil
// file, and nil (the file closed and freed) when the class is missing.
RuntimeObject* NewTextInputStream(FileStream* file);
RuntimeObject* NewTextOutputStream(FileStream* file);
RuntimeObject* NewBinaryStream(FileStream* file);

// Closes and frees the stream's file; the slot becomes nil.
void CloseOwnedFile(FileStream** file);

// A write the file system refused: the user is told once per stream object
// (however many streams fail, each is told of once), so no data is lost
// silently.
void ReportFailedWrite(RuntimeObject* stream);

// Attaches the destructors (which close as Close would) to the three classes.
void InstallStreamClasses();

}  // namespace vx
