// The file names pictures are saved under: a path keeps its extension when it
// ends in one of a list, else it is cut to fit and given the default one.
#pragma once
#include <string>

namespace vx {

// extensions is a ';'-separated list ("jpg;jpeg;jpe"); the comparison
// ignores case. Answers the path to write, cut to at most 1020 characters
// before "." and the default extension are appended.
std::string PathWithExtension(const std::string& path, const char* extensions, const char* defaultExtension);

// The folder part of a path (up to its last '\' or '/'), "." when it has none.
std::string FolderOfPath(const std::string& path);

}  // namespace vx
