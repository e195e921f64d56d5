// Embedding plug-in DLLs into an image: each becomes a plug-in record at the
// end of the data section (its link relocated like every image pointer), and
// the application's plug-in list (VX_PLUGIN_LIST in vxapp.h) is made to lead
// to the first.
#pragma once
#include <string>
#include <vector>

#include "tools/image/image_file.h"

namespace vxtools {

struct PluginFile {
  std::string name;            // the file name the runtime writes (no folder)
  std::vector<uint8_t> bytes;  // the DLL
};

// False, with the reason, when the image has no plug-in list or more than
// one, a name is not a plain file name of 1 to 255 bytes, or the data section
// would grow too long.
bool EmbedPlugins(ImageFile* image, const std::vector<PluginFile>& plugins, std::string* error);

}  // namespace vxtools
