// The path triple (drive, directory and name parts) every FolderItem path
// operation rests on, the parent of a path and the combination of a base path
// with a name in child or sibling mode.
#pragma once
#include <string>

namespace vx {
namespace paths {

struct PathTriple {
  std::string drive;
  std::string directory;
  std::string name;
};

// A drive-letter path ("C:", "C:\dir"), a network path (two leading
// backslashes) or anything else, which is relative (a single leading
// backslash makes it rooted on the base's drive when combined).
enum class PathKind { Relative, DriveLetter, Network };
PathKind KindOf(const std::string& path);

PathTriple Split(const std::string& path);

// The drive part when the directory part is empty, else the drive and the
// directory without its trailing backslash.
std::string ParentPath(const std::string& path);

// Removes one trailing backslash, if there is one.
std::string StripTrailingBackslash(const std::string& path);

// The top of the drive or share the path lies on: "C:" or "\\server\share";
// empty for a relative path.
std::string RootOf(const std::string& path);

enum class CombineMode { Child, Sibling };
std::string Combine(const std::string& base, const std::string& name, CombineMode mode);

}  // namespace paths
}  // namespace vx
