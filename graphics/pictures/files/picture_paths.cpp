// Picture file names: extensions checked and added, folders of paths.
#include "graphics/pictures/files/picture_paths.h"

#include <cctype>
#include <cstring>

namespace vx {

namespace {
// Bytes go through unsigned char because tolower is undefined for negative values, which a plain
// char above 127 can give.
bool EndsWithFolded(const std::string& s, const std::string& tail) {
  if (tail.size() > s.size()) return false;
  for (size_t i = 0; i < tail.size(); ++i) {
    unsigned char a = static_cast<unsigned char>(s[s.size() - tail.size() + i]);
    unsigned char b = static_cast<unsigned char>(tail[i]);
    if (std::tolower(a) != std::tolower(b)) return false;
  }
  return true;
}
}  // namespace

std::string PathWithExtension(const std::string& path, const char* extensions, const char* defaultExtension) {
  const char* p = extensions;
  while (*p) {
    const char* end = std::strchr(p, ';');
    size_t n = end ? size_t(end - p) : std::strlen(p);
    // The dot is part of the compared tail, so "a.JPG" matches "jpg" but "ajpg" does not.
    if (EndsWithFolded(path, "." + std::string(p, n))) return path;
    p += n + (end ? 1 : 0);
  }
  // With a three-letter extension the longest result is 1020 + 1 + 3 = 1024 characters.
  return path.substr(0, 1024 - 4) + "." + defaultExtension;
}

std::string FolderOfPath(const std::string& path) {
  size_t cut = path.find_last_of("\\/");
  if (cut == std::string::npos) return ".";
  // A separator at position 0 is kept, so "\a.bmp" gives "\" and not an empty folder.
  return path.substr(0, cut == 0 ? 1 : cut);
}

}  // namespace vx
