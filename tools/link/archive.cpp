// Static libraries: the members of ar archives of COFF objects.
#include "tools/link/archive.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>

namespace vxtools {

namespace {
constexpr size_t kHeader = 60;

bool Defines(const CoffSymbol& s) { return !s.auxiliary && s.storage == kClassExternal && s.section > 0; }
// An undefined external with a nonzero value is a common symbol whose value is its size, so it
// pulls in no member.
bool Needs(const CoffSymbol& s) {
  return !s.auxiliary && s.storage == kClassExternal && s.section == 0 && s.value == 0;
}
}  // namespace

bool ReadArchive(const std::string& path, std::vector<CoffObject>* members, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = "cannot read " + path;
    return false;
  }
  std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return ParseArchive(file, path, members, error);
}

bool ParseArchive(const std::vector<uint8_t>& f, const std::string& path, std::vector<CoffObject>* members,
                  std::string* error) {
  if (f.size() < 8 || std::memcmp(f.data(), "!<arch>\n", 8) != 0) {
    *error = path + ": not an archive";
    return false;
  }
  std::string longNames;
  for (size_t at = 8; at < f.size();) {
    if (f.size() - at < kHeader || f[at + 58] != '`' || f[at + 59] != '\n') {
      *error = path + ": a member header is damaged at byte " + std::to_string(at);
      return false;
    }
    std::string name(reinterpret_cast<const char*>(&f[at]), 16);
    std::string sizeText(reinterpret_cast<const char*>(&f[at + 48]), 10);
    char* end = nullptr;
    unsigned long long size = std::strtoull(sizeText.c_str(), &end, 10);
    at += kHeader;
    if (end == sizeText.c_str() || size > f.size() - at) {
      *error = path + ": a member runs past the end of the archive";
      return false;
    }
    std::vector<uint8_t> bytes(f.begin() + long(at), f.begin() + long(at + size));
    // Members start on even offsets: one of 5 bytes advances by 6.
    at += size + (size & 1);
    name.erase(name.find_last_not_of(' ') + 1);
    if (name == "/" || name == "/SYM64/") continue;  // the symbol index
    if (name == "//") {
      longNames.assign(bytes.begin(), bytes.end());
      continue;
    }
    // A name such as /25 is a decimal offset into the name table, which must therefore come
    // earlier in the archive.
    if (name.size() > 1 && name[0] == '/') {
      size_t offset = std::strtoul(name.c_str() + 1, nullptr, 10);
      if (offset >= longNames.size()) {
        *error = path + ": a member name lies outside the name table";
        return false;
      }
      // Without a terminator the search gives npos, and substr stops at the table's end.
      name = longNames.substr(offset, longNames.find_first_of("/\n", offset) - offset);
    } else if (!name.empty() && name.back() == '/') {
      name.pop_back();
    }
    CoffObject object;
    std::string why;
    if (!ParseCoffObject(bytes, &object, &why)) {
      *error = path + "(" + name + "): " + why;
      return false;
    }
    object.path = path + "(" + name + ")";
    members->push_back(std::move(object));
  }
  return true;
}

void AddNeededMembers(std::vector<CoffObject>* objects, const std::vector<CoffObject>& members) {
  std::set<std::string> defined, needed;
  auto take = [&](const CoffObject& o) {
    for (const CoffSymbol& s : o.symbols) {
      if (Defines(s)) defined.insert(s.name);
    }
    // Definitions go in first, so an object's own symbols do not count as needed.
    for (const CoffSymbol& s : o.symbols) {
      if (Needs(s) && !defined.count(s.name)) needed.insert(s.name);
    }
  };
  for (const CoffObject& o : *objects) take(o);
  std::vector<bool> used(members.size(), false);
  // A member may need one earlier in the list, so passes repeat. If member 1 defines a wanted
  // symbol and needs member 0, the first pass adds 1, the second 0, the third nothing.
  for (bool added = true; added;) {
    added = false;
    for (size_t m = 0; m < members.size(); ++m) {
      if (used[m]) continue;
      bool wanted = false;
      for (const CoffSymbol& s : members[m].symbols) {
        if (Defines(s) && needed.count(s.name) && !defined.count(s.name)) wanted = true;
      }
      if (!wanted) continue;
      used[m] = added = true;
      objects->push_back(members[m]);
      take(members[m]);
    }
  }
}

}  // namespace vxtools
