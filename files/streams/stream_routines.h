// The stream routines of the entry-point table (cdecl; borrowed arguments,
// results carry one reference). The writers answer whether the bytes reached
// the file; Boolean arguments are read from the low byte of their slot.
#pragma once
#include <cstdint>

#include "runtime/objects/object_layout.h"

extern "C" {
RuntimeObject* FolderItemOpenTextFile(RuntimeObject* self);
RuntimeObject* FolderItemCreateTextFile(RuntimeObject* self);
// Opens for reading and writing and moves to the end; if that open fails, it goes on as
// FolderItemCreateTextFile.
RuntimeObject* FolderItemAppendTextFile(RuntimeObject* self);
RuntimeObject* FolderItemOpenBinaryFile(RuntimeObject* self, int32_t readWrite);
RuntimeObject* FolderItemCreateBinaryFile(RuntimeObject* self, RuntimeString* type);

RuntimeString* TextInputStreamReadLine(RuntimeObject* self);
RuntimeString* TextInputStreamReadAll(RuntimeObject* self);
bool TextInputStreamEOF(RuntimeObject* self, int32_t);
void TextInputStreamClose(RuntimeObject* self);

bool TextOutputStreamWrite(RuntimeObject* self, RuntimeString* text);
bool TextOutputStreamWriteLine(RuntimeObject* self, RuntimeString* line);
void TextOutputStreamClose(RuntimeObject* self);

// A byte comes back as 0 to 255, while Short and Long are signed: the bytes FF FE read as a Short
// give -2, or -257 with LittleEndian set. A 0 may also mean too few bytes were left, so test EOF
// first.
int32_t BinaryStreamReadByte(RuntimeObject* self);
int32_t BinaryStreamReadShort(RuntimeObject* self);
int32_t BinaryStreamReadLong(RuntimeObject* self);
double BinaryStreamReadFloat(RuntimeObject* self);
double BinaryStreamReadDouble(RuntimeObject* self);
// One length byte, then that many bytes; nil when the length is 0 or the bytes run out.
RuntimeString* BinaryStreamReadPString(RuntimeObject* self);
RuntimeString* BinaryStreamRead(RuntimeObject* self, int32_t count);
// Keeps only the low 8 bits, so 300 is written as 44; WriteShort likewise keeps the low 16.
bool BinaryStreamWriteByte(RuntimeObject* self, int32_t value);
bool BinaryStreamWriteShort(RuntimeObject* self, int32_t value);
bool BinaryStreamWriteLong(RuntimeObject* self, int32_t value);
bool BinaryStreamWriteFloat(RuntimeObject* self, double value);
bool BinaryStreamWriteDouble(RuntimeObject* self, double value);
// Cuts the text at 255 bytes, the most its length byte can tell, and sends length and text in one
// write.
bool BinaryStreamWritePString(RuntimeObject* self, RuntimeString* value);
// Stores no length, so the reader must know the count.
bool BinaryStreamWrite(RuntimeObject* self, RuntimeString* value);
void BinaryStreamClose(RuntimeObject* self);
// True as well for a nil or closed stream, so a read loop ends.
bool BinaryStreamEOF(RuntimeObject* self, int32_t);
int32_t BinaryStreamGetLength(RuntimeObject* self, int32_t);
void BinaryStreamSetLength(RuntimeObject* self, int32_t, int32_t length);
int32_t BinaryStreamGetPosition(RuntimeObject* self, int32_t);
// A negative position is refused without a report and the old one stays.
void BinaryStreamSetPosition(RuntimeObject* self, int32_t, int32_t position);
}
