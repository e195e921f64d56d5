// The stream routines of the entry-point table (cdecl; borrowed arguments,
// results carry one reference). The writers answer whether the bytes reached
// the file; Boolean arguments are read from the low byte of their slot.
#pragma once
#include <cstdint>

#include "runtime/objects/object_layout.h"

extern "C" {
RuntimeObject* FolderItemOpenTextFile(RuntimeObject* self);
RuntimeObject* FolderItemCreateTextFile(RuntimeObject* self);
// Opens for reading and writing and moves to the end; if that open fails, it goes through
// FolderItemCreateTextFile instead.
RuntimeObject* FolderItemAppendTextFile(RuntimeObject* self);
RuntimeObject* FolderItemOpenBinaryFile(RuntimeObject* self, int32_t readWrite);
RuntimeObject* FolderItemCreateBinaryFile(RuntimeObject* self, RuntimeString* type);

// At the end of the file this gives the same result as an empty line, so a read loop has to test
// EOF first.
RuntimeString* TextInputStreamReadLine(RuntimeObject* self);
// Starts with the bytes ReadLine left unread in the buffer, then reads on until a refill brings
// nothing.
RuntimeString* TextInputStreamReadAll(RuntimeObject* self);
uint32_t TextInputStreamEOF(RuntimeObject* self, int32_t);
void TextInputStreamClose(RuntimeObject* self);

uint32_t TextOutputStreamWrite(RuntimeObject* self, RuntimeString* text);
// Line and delimiter go out in one write up to 512 bytes together, otherwise in two, the second
// skipped if the first fails.
uint32_t TextOutputStreamWriteLine(RuntimeObject* self, RuntimeString* line);
void TextOutputStreamClose(RuntimeObject* self);

int32_t BinaryStreamReadByte(RuntimeObject* self);
// Sign-extended: the bytes FF FE give -2 in the default byte order.
int32_t BinaryStreamReadShort(RuntimeObject* self);
int32_t BinaryStreamReadLong(RuntimeObject* self);
double BinaryStreamReadFloat(RuntimeObject* self);
double BinaryStreamReadDouble(RuntimeObject* self);
RuntimeString* BinaryStreamReadPString(RuntimeObject* self);
RuntimeString* BinaryStreamRead(RuntimeObject* self, int32_t count);
// Keeps the low 8 bits, so 300 is written as 44.
uint32_t BinaryStreamWriteByte(RuntimeObject* self, int32_t value);
uint32_t BinaryStreamWriteShort(RuntimeObject* self, int32_t value);
uint32_t BinaryStreamWriteLong(RuntimeObject* self, int32_t value);
uint32_t BinaryStreamWriteFloat(RuntimeObject* self, double value);
uint32_t BinaryStreamWriteDouble(RuntimeObject* self, double value);
// Cuts the text at 255 bytes, the most the length byte can tell; a 300-byte string takes 256 bytes
// in the file.
uint32_t BinaryStreamWritePString(RuntimeObject* self, RuntimeString* value);
uint32_t BinaryStreamWrite(RuntimeObject* self, RuntimeString* value);
void BinaryStreamClose(RuntimeObject* self);
uint32_t BinaryStreamEOF(RuntimeObject* self, int32_t);
int32_t BinaryStreamGetLength(RuntimeObject* self, int32_t);
void BinaryStreamSetLength(RuntimeObject* self, int32_t, int32_t length);
// An offset of 3,000,000,000 reads as -1,294,967,296, which BinaryStreamSetPosition turns back
// into the same offset.
int32_t BinaryStreamGetPosition(RuntimeObject* self, int32_t);
void BinaryStreamSetPosition(RuntimeObject* self, int32_t, int32_t position);
}
