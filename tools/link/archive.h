// Static libraries (ar archives of COFF objects), such as the cross compiler's
// libgcc.a with the helper routines of 64-bit arithmetic, and the choice of
// the members a link needs.
#pragma once
#include <string>
#include <vector>

#include "tools/link/coff.h"

namespace vxtools {

// Every COFF member of the archive (the symbol index and long-name table are
// read for names only); each member's path is "archive(member)".
bool ReadArchive(const std::string& path, std::vector<CoffObject>* members, std::string* error);
bool ParseArchive(const std::vector<uint8_t>& file, const std::string& path, std::vector<CoffObject>* members,
                  std::string* error);

// Appends to `objects` the members that define a symbol the objects leave
// undefined, then those the added members need, until nothing more is needed.
void AddNeededMembers(std::vector<CoffObject>* objects, const std::vector<CoffObject>& members);

}  // namespace vxtools
