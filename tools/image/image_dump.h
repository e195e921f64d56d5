// vxdump's report of an image: sections, imports with their call-site counts,
// data fix-ups and relocation runs, read with the engine's own decoders.
#pragma once
#include <cstdint>
#include <cstdio>
#include <vector>

namespace vxtools {

// bytes: an image file, or a packed executable whose locator resource points
// at one. Prints the report to out and problems to err (naming `name`);
// returns the exit status: 0 intact, 1 damaged or unreadable.
int DumpImageBytes(const std::vector<uint8_t>& bytes, const char* name, FILE* out, FILE* err);

}  // namespace vxtools
