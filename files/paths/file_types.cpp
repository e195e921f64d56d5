// File types are matched by extension without regard to case. Empty entries
// of an extension list (".txt;" or ";;") are skipped everywhere: an empty
// extension would match every path.
#include "files/paths/file_types.h"

#include <vector>

#include "base/strings/string.h"
#include "runtime/startup/startup_settings.h"

namespace vx {

namespace {
std::string Text(const RuntimeString* s) { return std::string(str::text(s), static_cast<size_t>(str::length(s))); }

// The non-empty pieces of a ";"-separated list. A NUL byte would end a
// dialog filter item early, so it is dropped.
std::vector<std::string> Pieces(const std::string& list) {
  std::vector<std::string> out;
  std::string piece;
  for (size_t i = 0; i <= list.size(); ++i) {
    if (i == list.size() || list[i] == ';') {
      if (!piece.empty()) out.push_back(piece);
      piece.clear();
    } else if (list[i] != '\0') {
      piece += list[i];
    }
  }
  return out;
}

bool EndsWithFolded(const std::string& path, const std::string& suffix) {
  if (suffix.size() > path.size()) return false;
  return str::compareFolded(path.data() + path.size() - suffix.size(), static_cast<int32_t>(suffix.size()),
                            suffix.data(), static_cast<int32_t>(suffix.size())) == 0;
}

bool SameNameFolded(const std::string& a, const std::string& b) {
  return str::compareFolded(a.data(), static_cast<int32_t>(a.size()), b.data(), static_cast<int32_t>(b.size())) == 0;
}

// A four-character code as read for use: empty reads as "????", longer is cut,
// shorter padded with blanks.
std::string FourCharCode(const RuntimeString* code) {
  std::string c = Text(code);
  if (c.empty()) return "????";
  c.resize(4, ' ');
  return c;
}

std::string WithoutNuls(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c != '\0') out += c;
  }
  return out;
}
}  // namespace

std::string FileTypeNameFor(const std::string& path) {
  int32_t best = -1;
  int bestScore = 0;
  for (int32_t i = 0; i < FileTypeCount(); ++i) {
    const FileTypeEntry* e = FileTypeAt(i);
    int score = 1;
    for (const std::string& ext : Pieces(Text(e->extensions))) {
      if (EndsWithFolded(path, ext)) {
        score = 2;
        break;
      }
    }
    if (score > bestScore) {
      bestScore = score;
      best = i;
    }
  }
  return best < 0 ? std::string() : Text(FileTypeAt(best)->name);
}

bool FileTypeNamedMatches(const std::string& typeName, const std::string& path) {
  for (int32_t i = 0; i < FileTypeCount(); ++i) {
    const FileTypeEntry* e = FileTypeAt(i);
    if (!SameNameFolded(Text(e->name), typeName)) continue;
    for (const std::string& ext : Pieces(Text(e->extensions))) {
      if (EndsWithFolded(path, ext)) return true;
    }
  }
  return false;
}

void BuildDialogFilter(const std::string& typeNames, std::string* filter, std::string* defaultExtension) {
  filter->clear();
  defaultExtension->clear();
  for (const std::string& name : Pieces(typeNames)) {
    std::string pattern;
    for (int32_t i = 0; i < FileTypeCount(); ++i) {
      const FileTypeEntry* e = FileTypeAt(i);
      if (!SameNameFolded(Text(e->name), name)) continue;
      std::vector<std::string> extensions = Pieces(Text(e->extensions));
      if (extensions.empty()) {
        if (FourCharCode(e->secondCode) == "????" && pattern.empty()) pattern = "*.*";
        continue;
      }
      for (const std::string& ext : extensions) {
        if (pattern.empty()) {
          pattern = "*" + ext;
          if (defaultExtension->empty()) *defaultExtension = ext.substr(1);
        } else {
          pattern += ";*" + ext;
        }
      }
    }
    *filter += WithoutNuls(name);
    *filter += '\0';
    *filter += pattern;
    *filter += '\0';
  }
  *filter += '\0';
  *filter += '\0';
}

}  // namespace vx
