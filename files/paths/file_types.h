// Matching paths against the application's file-type list: the name that
// FolderItem.Type reports and the filter text of the open and save dialogs.
#pragma once
#include <string>

namespace vx {

// The name of the first best-matching file type ("" when there are none).
std::string FileTypeNameFor(const std::string& path);

// Some file type of that name (compared folded) lists an extension the path
// ends with.
bool FileTypeNamedMatches(const std::string& typeName, const std::string& path);

// The dialog filter for a ";"-separated list of file-type names: for each name
// the name, NUL, its patterns, NUL; then two more NULs. *defaultExtension is
// the first extension found, without its dot.
void BuildDialogFilter(const std::string& typeNames, std::string* filter, std::string* defaultExtension);

}  // namespace vx
