// Fuzzes vxlink with one object: the COFF reader, then the linker over what it
// read. Damaged objects must end in an error message, never a crash or an
// allocation of a size the object made up.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/link/coff.h"
#include "tools/link/linker.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes(data, data + size);
  vxtools::CoffObject object;
  std::string error;
  if (!vxtools::ParseCoffObject(bytes, &object, &error)) return 0;
  // Sizes the linker accepts are allocated for real; keep the runs fast by
  // linking only objects that declare little (the refusal of huge ones is
  // tested on its own).
  uint64_t declared = 0;
  for (const vxtools::CoffSection& s : object.sections) declared += s.size;
  for (const vxtools::CoffSymbol& s : object.symbols) declared += s.section == 0 ? s.value : 0;
  if (declared > (16u << 20) && declared <= (256u << 20)) return 0;
  vxtools::ImageFile image;
  std::vector<std::string> warnings;
  vxtools::LinkObjects({object}, vxtools::LinkOptions(), &image, &warnings, &error);
  return 0;
}
