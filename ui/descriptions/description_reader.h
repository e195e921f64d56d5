// Reading a window description: the 4-byte length and the stream of compact
// integers and counted strings (window pairs, control records, bindings). The
// description is outside input: the stream must be consumed exactly, and every
// count is checked against the bytes left before anything is allocated, so a
// damaged description is refused with a message, never looped over.
#pragma once
#include <cstdint>

struct RuntimeString;

namespace vx {
namespace ui {

struct DescriptionPair {
  RuntimeString* name;
  RuntimeString* value;
};

struct DescriptionControl {
  int32_t classIndex;
  int32_t pairCount;
  DescriptionPair* pairs;
};

struct DescriptionBinding {
  int32_t source;
  RuntimeString* sourceArgument;
  int32_t target;
  RuntimeString* targetArgument;
  int32_t binderClass;
  RuntimeString* sourcePart;
  RuntimeString* targetPart;
};

struct WindowDescription {
  int32_t classIndex;
  int32_t pairCount;
  DescriptionPair* pairs;
  int32_t controlCount;
  DescriptionControl* controls;
  int32_t bindingCount;
  DescriptionBinding* bindings;
};

// Reads the stream of `length` bytes. On damage returns false with *problem
// set to a static message; *out is then empty.
bool ReadDescriptionStream(const void* stream, int32_t length, WindowDescription* out, const char** problem);
// Reads a description as stored (the length word first) from `available` bytes.
bool ReadWindowDescription(const void* description, uint32_t available, WindowDescription* out, const char** problem);
void FreeWindowDescription(WindowDescription* d);

}  // namespace ui
}  // namespace vx
