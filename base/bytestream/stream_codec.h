// The encodings written and read through a Stream: fixed-width little-endian
// integers, the compact integer, the counted string and the CR line writer.
// Reads of outside input are bounded: a compact integer takes at most 5 bytes,
// and a counted string's length is checked against the bytes left before
// anything is allocated.
#pragma once
#include <cstdint>

#include "base/bytestream/stream.h"

struct RuntimeString;

namespace vx {

bool ReadU8(Stream& s, uint8_t* v);
bool ReadU16(Stream& s, uint16_t* v);
bool ReadU32(Stream& s, uint32_t* v);
bool ReadI16(Stream& s, int16_t* v);
bool ReadI32(Stream& s, int32_t* v);
bool WriteU8(Stream& s, uint8_t v);
bool WriteU16(Stream& s, uint16_t v);
bool WriteU32(Stream& s, uint32_t v);

constexpr int kCompactMaxBytes = 5;
// Encodes v into out (at least kCompactMaxBytes); returns the byte count.
int EncodeCompact(int32_t v, uint8_t* out);
bool WriteCompact(Stream& s, int32_t v);
bool ReadCompact(Stream& s, int32_t* v);

// The empty string is written as the length 0. On a failed read *out is nil.
bool WriteCountedString(Stream& s, const RuntimeString* text);
bool ReadCountedString(Stream& s, RuntimeString** out);

// The text followed by a single carriage return.
bool WriteLine(Stream& s, const char* text, int32_t length);
bool WriteLine(Stream& s, const RuntimeString* text);

}  // namespace vx
