// Splits and combines arbitrary paths, as names typed by users and chosen in
// dialogs reach the FolderItem routines: nothing crashes, a relative name
// stays below the folder it is combined with, and walking up by Parent ends.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "files/paths/path_triple.h"

using namespace vx::paths;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string input(reinterpret_cast<const char*>(data), size);
  size_t cut = input.find('\0');
  std::string base = input.substr(0, cut);
  std::string name = cut == std::string::npos ? std::string() : input.substr(cut + 1);

  for (const std::string& p : {base, name}) {
    PathTriple t = Split(p);
    if (t.drive.size() > p.size() || t.name.size() > p.size() || t.directory.size() > p.size()) std::abort();
    if (KindOf(p) != PathKind::Relative && p.compare(0, RootOf(p).size(), RootOf(p)) != 0) std::abort();
    // Each step up is shorter, until the top (where the parent is the path).
    std::string at = p;
    for (size_t steps = 0;; ++steps) {
      std::string parent = ParentPath(at);
      if (parent == StripTrailingBackslash(at) || parent.empty()) break;
      if (parent.size() >= at.size() || steps > p.size()) std::abort();
      at = parent;
    }
  }

  std::string child = Combine(base, name, CombineMode::Child);
  std::string sibling = Combine(base, name, CombineMode::Sibling);
  if (KindOf(name) == PathKind::Relative && (name.empty() || name[0] != '\\')) {
    if (child != base + "\\" + name) std::abort();
  }
  if (KindOf(name) != PathKind::Relative && (child != name || sibling != name)) std::abort();
  return 0;
}
