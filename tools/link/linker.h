// The image linker: turns i386 COFF objects into an application image.
//
// - All .text sections (of every object) become the one code section; the
//   initialised data, then the uninitialised data and common symbols, become
//   the data section after its two header words (entry routine, application
//   descriptor).
// - A relative call or jump to an undefined symbol becomes a named import with
//   its call-site chain; an absolute data address in code a data fix-up; a
//   pointer stored in data a relocation run.
// - Import names: a symbol that starts with "!" is taken as it is (assembler
//   code can spell "!Xuser32!MessageBoxA" or "!MClass!Method" directly). C code
//   cannot, so a C symbol "vx$" + kind + parts joined by "$" means "!" + kind +
//   parts joined by "!": vx$Xuser32$MessageBoxA is "!Xuser32!MessageBoxA" (a
//   __stdcall "@N" suffix is dropped). Any other symbol names a runtime routine
//   (C's leading underscore removed).
// - What an image cannot express is refused with the symbol and offset: an
//   absolute code address in code, the address of an import, a relative
//   reference between code and data, executable sections other than .text.
#pragma once
#include <string>
#include <vector>

#include "tools/link/coff.h"
#include "tools/image/image_file.h"

namespace vxtools {

struct LinkOptions {
  std::string entry = "vx_main";              // C name (or the symbol itself)
  std::string descriptor = "vx_application";  // optional: an empty descriptor when absent
};

bool LinkObjects(const std::vector<CoffObject>& objects, const LinkOptions& options, ImageFile* image,
                 std::vector<std::string>* warnings, std::string* error);

// The import name a COFF symbol stands for ("" when it names a runtime routine
// declared __stdcall, which the runtime does not have).
std::string ImportNameOf(const std::string& symbol);

// Encodes the data section's pointers (offset, adds the code base?) as a
// relocation stream that ends with the cursor at dataLength. The offsets must
// be sorted and 4 bytes apart at least.
struct DataPointer {
  uint32_t offset;
  bool toCode;
};
std::vector<uint8_t> EncodeRelocations(const std::vector<DataPointer>& pointers, uint32_t dataLength);

}  // namespace vxtools
