// Finding a resource's bytes inside a PE executable file: the packer fills the
// engine's locator resource in place and the dump tool reads it back.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace vxtools {

// The file offset and size of the first language of resource (named type, id).
bool FindPeResource(const std::vector<uint8_t>& file, const std::string& type, uint32_t id, uint32_t* offset,
                    uint32_t* size, std::string* error);

}  // namespace vxtools
