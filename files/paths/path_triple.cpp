// Splitting and combining Windows paths. A drive is recognised only as a
// letter and a colon at the start, and a network path only by two leading
// backslashes: "a\b.txt" is relative and stays below the base it is combined
// with. A network path's share ("\\server\share") plays the part of a drive.
#include "files/paths/path_triple.h"

namespace vx {
namespace paths {

namespace {
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Splits the part after the drive: rest is what follows fullDrive, with one
// trailing backslash removed; a rest without a backslash sits directly on the
// drive, whose part is then cut back to shortDrive.
PathTriple SplitRest(const std::string& fullDrive, const std::string& shortDrive, std::string rest) {
  PathTriple t;
  rest = StripTrailingBackslash(rest);
  size_t last = rest.rfind('\\');
  if (last == std::string::npos) {
    t.drive = shortDrive;
    t.name = rest;
    return t;
  }
  t.drive = fullDrive;
  t.directory = rest.substr(0, last + 1);
  t.name = rest.substr(last + 1);
  return t;
}

// The end of the share in a network path: the index of the backslash after
// the share name, or npos when the path is the share (or server) itself.
size_t ShareEnd(const std::string& path) {
  size_t server = path.find('\\', 2);
  if (server == std::string::npos) return std::string::npos;
  size_t share = path.find('\\', server + 1);
  if (share == std::string::npos || share + 1 >= path.size()) return std::string::npos;
  return share;
}
}  // namespace

PathKind KindOf(const std::string& path) {
  if (path.size() >= 2 && IsLetter(path[0]) && path[1] == ':') return PathKind::DriveLetter;
  if (path.size() >= 2 && path[0] == '\\' && path[1] == '\\') return PathKind::Network;
  return PathKind::Relative;
}

std::string StripTrailingBackslash(const std::string& path) {
  if (!path.empty() && path.back() == '\\') return path.substr(0, path.size() - 1);
  return path;
}

PathTriple Split(const std::string& path) {
  PathTriple t;
  switch (KindOf(path)) {
    case PathKind::Relative:
      t.directory = path;
      t.name = path;
      return t;
    case PathKind::DriveLetter: {
      std::string letter = path.substr(0, 2);
      if (path.size() == 2 || (path.size() == 3 && path[2] == '\\')) {
        t.drive = letter;
        t.name = letter;
        return t;
      }
      // "C:name" (relative to the drive's current folder) has no backslash
      // after the colon: its drive part is the letter and colon alone.
      if (path[2] != '\\') return SplitRest(letter, letter, path.substr(2));
      return SplitRest(path.substr(0, 3), letter, path.substr(3));
    }
    case PathKind::Network: {
      size_t share = ShareEnd(path);
      if (share == std::string::npos) {
        t.drive = StripTrailingBackslash(path);
        t.name = t.drive;
        return t;
      }
      return SplitRest(path.substr(0, share + 1), path.substr(0, share), path.substr(share + 1));
    }
  }
  return t;
}

std::string ParentPath(const std::string& path) {
  PathTriple t = Split(path);
  if (t.directory.empty()) return t.drive;
  return t.drive + StripTrailingBackslash(t.directory);
}

std::string RootOf(const std::string& path) {
  switch (KindOf(path)) {
    case PathKind::DriveLetter:
      return path.substr(0, 2);
    case PathKind::Network: {
      size_t share = ShareEnd(path);
      return share == std::string::npos ? StripTrailingBackslash(path) : path.substr(0, share);
    }
    case PathKind::Relative:
      break;
  }
  return std::string();
}

std::string Combine(const std::string& base, const std::string& name, CombineMode mode) {
  if (KindOf(name) != PathKind::Relative) return name;
  PathTriple a = Split(base);
  PathTriple b = Split(name);
  if (b.directory.empty()) {
    if (mode == CombineMode::Child) return base + "\\" + name;
    return a.drive + a.directory + b.name;
  }
  // A rooted name ("\dir\file") lies on the base's drive.
  if (b.directory[0] == '\\') return RootOf(base) + name;
  if (mode == CombineMode::Child) return base + "\\" + name;
  if (KindOf(base) == PathKind::Relative) {
    // A relative base: the name replaces its last component.
    size_t last = StripTrailingBackslash(base).rfind('\\');
    return last == std::string::npos ? name : base.substr(0, last + 1) + name;
  }
  // A base directly on its drive (C:\a.txt): the new name goes on the root.
  if (a.directory.empty()) return RootOf(base) + "\\" + name;
  return a.drive + a.directory + b.name;
}

}  // namespace paths
}  // namespace vx
