// The image linker: i386 COFF objects to an application image.
#include "tools/link/linker.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <strings.h>

#include "runtime/loader/image_format.h"

namespace vxtools {

namespace {

using vx::image::ReadU32;
using vx::image::WriteU32;

// The runtime's routine names and whether each is built, to warn about imports
// it does not have or does not have yet. Applications run on the product, so
// what only the product builds counts as built.
struct RuntimeName {
  const char* name;
  bool built;
};
// The .def file is expanded in place, so the table follows its list. Missing routines stay in with
// built set to false, which lets LinkObjects tell a routine that is not built yet from a name the
// runtime does not know.
const RuntimeName kRuntimeNames[] = {
#define VX_FAMILY(title)
#define VX_BUILT(name, ...) {#name, true},
#define VX_BUILT_WIN32(name, ...) {#name, true},
#define VX_MISSING(name) {#name, false},
#include "runtime/entry/entry_points.def"
#undef VX_FAMILY
#undef VX_BUILT
#undef VX_BUILT_WIN32
#undef VX_MISSING
};

// A linear search that ignores case. The result points into the static table and is null when no
// entry matches.
const RuntimeName* FindRuntimeName(const std::string& name) {
  for (const RuntimeName& n : kRuntimeNames) {
    if (strcasecmp(n.name, name.c_str()) == 0) return &n;
  }
  return nullptr;
}

// The instance sizes of the runtime's classes that applications subclass.
struct BuiltInClass {
  const char* name;
  uint32_t size;
};
const BuiltInClass kBuiltInClasses[] = {
#define VX_BUILTIN_CLASS(identifier, name, size) {name, size},
#define VX_BUILTIN_CONTROL_CLASS(identifier, name, size) {name, size},
#include "tools/include/vx_builtin_classes.def"
#undef VX_BUILTIN_CLASS
#undef VX_BUILTIN_CONTROL_CLASS
};

// An application class smaller than its superclass would put its fields over
// the superclass's: the class entries of the descriptor are read back from the
// linked data (every pointer in them is a data offset by now) and each size is
// compared with its superclass's. Entries that cannot be read are left to the
// engine, which checks the descriptor when it starts.
void CheckInstanceSizes(const std::vector<uint8_t>& data, const std::set<uint32_t>& dataPointers,
                        uint32_t descriptor, std::vector<std::string>* warnings) {
  // Reads one word of the linked data and fails if it would run past the end. Offsets are 64 bits
  // wide so that adding a field offset to a damaged 32-bit value cannot wrap back into range.
  auto word = [&](uint64_t at, uint32_t* v) {
    if (at + 4 > data.size()) return false;
    *v = ReadU32(&data[size_t(at)]);
    return true;
  };
  // Follows a word only if the linker recorded a data relocation there. A plain number that
  // happens to look like an offset is therefore not taken for a pointer.
  auto pointer = [&](uint64_t at, uint32_t* v) { return dataPointers.count(uint32_t(at)) && word(at, v); };
  // A text record holds a pointer to its buffer at +4 and the length at +12; the characters start
  // one byte into the buffer. An unreadable record gives an empty name.
  auto name = [&](uint32_t record) {
    uint32_t buffer, length;
    if (!pointer(record + 4ull, &buffer) || !word(record + 12ull, &length) || buffer + 1ull + length > data.size())
      return std::string();
    return std::string(reinterpret_cast<const char*>(&data[buffer + 1]), length);
  };
  struct Entry {
    bool known = false;
    uint32_t size = 0;
    int32_t super = -1;
    bool application = false;
    std::string name;
  };
  uint32_t count;
  // The count is followed by one pointer word per class, so a count above a quarter of the data
  // cannot be real. Stopping here also bounds the allocation of entries.
  if (!word(descriptor, &count) || count > data.size() / 4) return;
  std::vector<Entry> entries(count);
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t at, kind, text;
    Entry& e = entries[i];
    if (!pointer(descriptor + 4ull + 4ull * i, &at) || !word(at, &kind)) continue;
    // Kind 1 names a class of the runtime, whose size comes from kBuiltInClasses. If the name is
    // not in that table the entry stays unknown, and its subclasses are not checked.
    if (kind == 1 && pointer(at + 4ull, &text)) {
      e.name = name(text);
      for (const BuiltInClass& b : kBuiltInClasses) {
        if (e.name == b.name) {
          e.known = true;
          e.size = b.size;
        }
      }
    } else if (kind == 0 && word(at + 4ull, &e.size) && word(at + 12ull, reinterpret_cast<uint32_t*>(&e.super))) {
      // Kind 0 is a class of the application: instance size at +4, name pointer at +8, superclass
      // index at +12. The name only serves the message, so a missing one does not stop the check.
      e.known = e.application = true;
      if (pointer(at + 8ull, &text)) e.name = name(text);
    }
  }
  // A second pass, because a superclass may stand later in the table than its subclass. A negative
  // or out-of-range index, or an unknown superclass, skips the comparison.
  for (uint32_t i = 0; i < count; ++i) {
    const Entry& e = entries[i];
    if (!e.application || e.super < 0 || uint32_t(e.super) >= count || !entries[size_t(e.super)].known) continue;
    const Entry& super = entries[size_t(e.super)];
    if (e.size >= super.size) continue;
    warnings->push_back("the class " + (e.name.empty() ? "at index " + std::to_string(i) : e.name) + " declares " +
                        std::to_string(e.size) + " bytes per instance, less than the " + std::to_string(super.size) +
                        " of its superclass " + super.name + ": its fields would lie over the superclass's");
  }
}

enum class Space { None, Code, Data };
enum class Role { Skip, Code, Data, Bss };

// Where a section or symbol landed: an offset within the code or the data. Space::None marks a
// section that was left out of the image.
struct Place {
  Space space = Space::None;
  uint32_t offset = 0;
};

// What a relocation refers to. It starts as Bad, so each path of resolve that finds no usable
// place is refused without further work.
struct Target {
  enum Kind { Bad, Code, Data, Import } kind = Bad;
  uint32_t offset = 0;
  std::string import;   // the import name
  std::string symbol;   // for messages
};

std::string Hex(uint32_t v) {
  char b[16];
  std::snprintf(b, sizeof b, "0x%x", v);
  return b;
}

bool StartsWith(const std::string& s, const char* p) { return s.compare(0, std::char_traits<char>::length(p), p) == 0; }

Role RoleOf(const CoffSection& s, std::string* refusal) {
  if ((s.characteristics & (kScnLinkRemove | kScnLinkInfo)) || StartsWith(s.name, ".debug") ||
      s.name == ".rdata$zzz" || StartsWith(s.name, ".eh_frame") || s.name == ".drectve") {
    return Role::Skip;  // linker directives, debug data, the compiler's identification
  }
  if (s.name == ".text" || StartsWith(s.name, ".text$") || StartsWith(s.name, ".text.")) return Role::Code;
  if (s.characteristics & (kScnCode | kScnExecute)) {
    *refusal = "the code section " + s.name + " cannot be expressed in an image (only .text sections are code)";
    return Role::Skip;
  }
  if (s.characteristics & kScnUninitializedData) return Role::Bss;
  if (s.characteristics & kScnInitializedData) return Role::Data;
  return Role::Skip;
}

// Rounds up by division, so 10 aligned to 4 is 13 / 4 * 4 = 12. An alignment of 0 or 1 returns the
// value unchanged, which also avoids dividing by zero.
uint64_t AlignUp(uint64_t v, uint32_t a) { return a <= 1 ? v : (v + a - 1) / a * a; }

// Sizes come from the objects, which may be damaged: lengths are summed in 64
// bits and a section longer than an image can hold is refused before anything
// of that size is allocated.
constexpr uint64_t kMaxSectionLength = 256u << 20;

// Returns true on failure, with the message set. The layout calls it after each addition, so a
// damaged size is caught before the next section is placed.
bool TooLong(uint64_t length, const char* what, std::string* error) {
  if (length <= kMaxSectionLength) return false;
  *error = std::string("the ") + what + " section would be " + std::to_string(length) +
           " bytes; an image section holds at most " + std::to_string(kMaxSectionLength >> 20) +
           " MiB (is an object damaged?)";
  return true;
}

}  // namespace

// For example _vx$Xuser32$MessageBoxA@16 loses the underscore, the vx$ and the @16, then each $
// becomes !, giving !Xuser32!MessageBoxA.
std::string ImportNameOf(const std::string& symbol) {
  if (StartsWith(symbol, "!")) return symbol;
  std::string name = StartsWith(symbol, "_") ? symbol.substr(1) : symbol;
  if (StartsWith(name, "vx$") && name.size() > 3) {
    std::string rest = name.substr(3);
    size_t at = rest.rfind('@');
    // Only an @ followed by nothing but digits up to the end is a __stdcall suffix; any other @
    // stays part of the name.
    if (at != std::string::npos && at + 1 < rest.size() &&
        rest.find_first_not_of("0123456789", at + 1) == std::string::npos) {
      rest.resize(at);
    }
    std::replace(rest.begin(), rest.end(), '$', '!');
    return "!" + rest;
  }
  // A runtime routine with an @ in its name gives the empty string, which LinkObjects turns into
  // the __stdcall error.
  if (name.find('@') != std::string::npos) return "";
  return name;
}

// For example, pointers at 0 (code), 4, 12 and 16 (data) with a length of 24 give a code run of 1,
// a data run of 1, a skip of 4 bytes, a data run of 2 and a skip of 4.
std::vector<uint8_t> EncodeRelocations(const std::vector<DataPointer>& pointers, uint32_t dataLength) {
  std::vector<uint8_t> out;
  auto word = [&](uint16_t w) {
    out.push_back(uint8_t(w));
    out.push_back(uint8_t(w >> 8));
  };
  // Splits a long gap into several skip words of at most kMaxSkip bytes. The count is stored less
  // one, so a gap of zero must write no word at all.
  auto skipTo = [&](uint32_t& cursor, uint32_t to) {
    while (cursor < to) {
      uint32_t n = std::min<uint32_t>(to - cursor, vx::image::kMaxSkip);
      word(uint16_t(vx::image::kSkipWord | (n - 1)));
      cursor += n;
    }
  };
  uint32_t cursor = 0;
  for (size_t i = 0; i < pointers.size();) {
    skipTo(cursor, pointers[i].offset);
    size_t run = 1;
    // A run goes on while the pointers have the same target section and lie exactly 4 bytes apart.
    // kMaxRun ends it early, and the next run then starts without a skip between them.
    while (i + run < pointers.size() && run < vx::image::kMaxRun && pointers[i + run].toCode == pointers[i].toCode &&
           pointers[i + run].offset == pointers[i].offset + 4 * run) {
      ++run;
    }
    uint16_t kind = pointers[i].toCode ? vx::image::kCodeRunWord : vx::image::kDataRunWord;
    word(uint16_t(kind | (run - 1)));
    cursor += uint32_t(4 * run);
    i += run;
  }
  skipTo(cursor, dataLength);
  return out;
}

// The steps depend on each other: symbols need the layout, the buffers need the final lengths, and
// relocations need both. The image is filled only at the very end, so on failure it is left as it
// was, although warnings may already have been added.
bool LinkObjects(const std::vector<CoffObject>& objects, const LinkOptions& options, ImageFile* image,
                 std::vector<std::string>* warnings, std::string* error) {
  // 1. Which sections go where.
  std::vector<std::vector<Role>> roles(objects.size());
  std::vector<std::vector<Place>> places(objects.size());
  for (size_t o = 0; o < objects.size(); ++o) {
    for (const CoffSection& s : objects[o].sections) {
      std::string refusal;
      roles[o].push_back(RoleOf(s, &refusal));
      if (!refusal.empty()) {
        *error = objects[o].path + ": " + refusal;
        return false;
      }
    }
    // Sized like the section list, so that a symbol's section number can index it; discarded
    // sections keep Space::None.
    places[o].resize(objects[o].sections.size());
  }

  // 2. Layout: code first; data after the two header words, uninitialised last.
  uint64_t codeLength = 0, dataLength = vx::image::kMinDataLength;
  for (size_t o = 0; o < objects.size(); ++o) {
    for (size_t i = 0; i < objects[o].sections.size(); ++i) {
      if (roles[o][i] != Role::Code) continue;
      codeLength = AlignUp(codeLength, objects[o].sections[i].alignment);
      places[o][i] = {Space::Code, uint32_t(codeLength)};
      codeLength += objects[o].sections[i].size;
      if (TooLong(codeLength, "code", error)) return false;
    }
  }
  // Two passes over all objects put every initialised section before the first uninitialised one,
  // whatever the order of the objects.
  for (Role pass : {Role::Data, Role::Bss}) {
    for (size_t o = 0; o < objects.size(); ++o) {
      for (size_t i = 0; i < objects[o].sections.size(); ++i) {
        if (roles[o][i] != pass) continue;
        dataLength = AlignUp(dataLength, objects[o].sections[i].alignment);
        places[o][i] = {Space::Data, uint32_t(dataLength)};
        dataLength += objects[o].sections[i].size;
        if (TooLong(dataLength, "data", error)) return false;
      }
    }
  }

  // 3. Global definitions, then common symbols that nothing defines.
  std::map<std::string, Place> globals;
  std::map<std::string, std::string> definedIn;
  for (size_t o = 0; o < objects.size(); ++o) {
    for (const CoffSymbol& s : objects[o].symbols) {
      // Static symbols are left out, so two objects may each have a private symbol of the same
      // name. Their own relocations reach those through the section number instead.
      if (s.auxiliary || s.storage != kClassExternal || s.section <= 0) continue;
      size_t i = size_t(s.section - 1);
      if (i >= places[o].size() || places[o][i].space == Space::None) continue;
      if (globals.count(s.name)) {
        *error = "the symbol " + s.name + " is defined in " + definedIn[s.name] + " and in " + objects[o].path;
        return false;
      }
      // The symbol's value is relative to its section: with the section placed at 0x40 and a value
      // of 0x10, the symbol lies at 0x50.
      globals[s.name] = {places[o][i].space, places[o][i].offset + s.value};
      definedIn[s.name] = objects[o].path;
    }
  }
  std::map<std::string, uint32_t> commons;
  for (const CoffObject& object : objects) {
    for (const CoffSymbol& s : object.symbols) {
      // An external symbol in section 0 with a nonzero value is a common symbol, and the value is
      // its size. With value 0 it is merely undefined. A real definition in any object wins, hence
      // the separate pass after all definitions are known.
      if (!s.auxiliary && s.storage == kClassExternal && s.section == 0 && s.value > 0 && !globals.count(s.name)) {
        // Objects may declare different sizes; the largest is reserved, so 4 in one and 8 in
        // another give 8 bytes.
        commons[s.name] = std::max(commons[s.name], s.value);
      }
    }
  }
  for (const auto& c : commons) {
    // Commons carry no alignment here, so it is chosen by size: 16 for 16 bytes or more, otherwise
    // 4.
    dataLength = AlignUp(dataLength, c.second >= 16 ? 16 : 4);
    globals[c.first] = {Space::Data, uint32_t(dataLength)};
    dataLength += c.second;
    if (TooLong(dataLength, "data", error)) return false;
  }
  auto findGlobal = [&](const std::string& name, Place* p) {
    // The name as given is tried first, then with C's leading underscore, so vx_main finds
    // _vx_main.
    for (const std::string& n : {name, "_" + name}) {
      auto it = globals.find(n);
      if (it != globals.end()) {
        *p = it->second;
        return true;
      }
    }
    return false;
  };
  Place entry, descriptor;
  if (!findGlobal(options.entry, &entry) || entry.space != Space::Code) {
    *error = "the entry routine " + options.entry + " is not defined in code";
    return false;
  }
  // A symbol's value comes from the object and is not limited by its section's size, so the final
  // offset is checked against the whole code.
  if (entry.offset >= codeLength) {
    *error = "the entry routine " + options.entry + " lies outside the code (is an object damaged?)";
    return false;
  }
  // This must come before the buffers are allocated, since it may still lengthen the data. The 8
  // bytes keep their zero fill, so the descriptor's first word, the class count, is 0.
  if (!findGlobal(options.descriptor, &descriptor)) {
    dataLength = AlignUp(dataLength, 4);
    descriptor = {Space::Data, uint32_t(dataLength)};  // an application with no classes and no project items
    dataLength += 8;
    // Code that passes the descriptor to RuntimeInit refers to it by name.
    globals["_" + options.descriptor] = descriptor;
  } else if (descriptor.space != Space::Data) {
    *error = "the application descriptor " + options.descriptor + " is not data";
    return false;
  } else if (descriptor.offset >= dataLength) {
    *error = "the application descriptor " + options.descriptor + " lies outside the data (is an object damaged?)";
    return false;
  }

  // 4. The bytes.
  std::vector<uint8_t> code(size_t(codeLength), 0x90), data(size_t(dataLength), 0);
  for (size_t o = 0; o < objects.size(); ++o) {
    for (size_t i = 0; i < objects[o].sections.size(); ++i) {
      const CoffSection& s = objects[o].sections[i];
      const Place& p = places[o][i];
      if (p.space == Space::None || s.bytes.empty()) continue;
      std::copy(s.bytes.begin(), s.bytes.end(), (p.space == Space::Code ? code : data).begin() + p.offset);
    }
  }
  WriteU32(&data[vx::image::kEntryWord], entry.offset);
  WriteU32(&data[vx::image::kDescriptorWord], descriptor.offset);

  // 5. Relocations.
  std::vector<std::string> importOrder;
  std::map<std::string, std::vector<uint32_t>> importSites;
  std::vector<uint32_t> fixups;
  // The two header words hold offsets like any stored pointer, so they need relocations too: the
  // entry routine into the code, the descriptor into the data.
  std::vector<DataPointer> pointers = {{vx::image::kEntryWord, true}, {vx::image::kDescriptorWord, false}};
  for (size_t o = 0; o < objects.size(); ++o) {
    const CoffObject& object = objects[o];
    // A symbol with a section number resolves within this object, which covers statics. An
    // undefined external goes through globals, where commons already are, and becomes an import
    // only if it is not there. Absolute and debug symbols, and those in discarded sections, stay
    // Bad.
    auto resolve = [&](uint32_t index) {
      Target t;
      if (index >= object.symbols.size() || object.symbols[index].auxiliary) return t;
      const CoffSymbol& s = object.symbols[index];
      t.symbol = s.name;
      Place p;
      if (s.section > 0) {
        size_t i = size_t(s.section - 1);
        if (i >= places[o].size() || places[o][i].space == Space::None) return t;
        p = {places[o][i].space, places[o][i].offset + s.value};
      } else if (s.section == 0 && s.storage == kClassExternal) {
        if (!globals.count(s.name)) {
          t.kind = Target::Import;
          t.import = ImportNameOf(s.name);
          return t;
        }
        p = globals[s.name];
      } else {
        return t;
      }
      t.kind = p.space == Space::Code ? Target::Code : Target::Data;
      t.offset = p.offset;
      return t;
    };
    for (size_t i = 0; i < object.sections.size(); ++i) {
      const CoffSection& s = object.sections[i];
      const Place& p = places[o][i];
      if (p.space == Space::None) continue;
      bool inCode = p.space == Space::Code;
      std::vector<uint8_t>& bytes = inCode ? code : data;
      const char* where = inCode ? "code offset " : "data offset ";
      for (const CoffRelocation& r : s.relocations) {
        // The offset is compared with the size first, so that the subtraction cannot wrap. The
        // test on bytes refuses relocations in a section that has no contents to patch.
        if (r.offset > s.size || s.size - r.offset < 4 || s.bytes.empty()) {
          *error = object.path + ": a relocation in " + s.name + " lies outside its section";
          return false;
        }
        uint32_t site = p.offset + r.offset;
        // i386 COFF keeps the addend in the patched word itself, so it must be read before
        // anything is written there.
        uint32_t addend = ReadU32(&bytes[site]);
        Target t = resolve(r.symbol);
        std::string at = " at " + std::string(where) + Hex(site);
        if (t.kind == Target::Bad) {
          *error = object.path + ": a reference to " + (t.symbol.empty() ? "a discarded section" : t.symbol) + at +
                   " cannot be expressed in an image";
          return false;
        }
        if (inCode && r.type == kRelRel32) {
          if (t.kind == Target::Code) {
            // The processor counts from the end of the 4-byte field. A call with its field at 0x11
            // to code at 0x40, addend 0, gets 0x40 - 0x15 = 0x2b. Both offsets are in the one code
            // section, so no relocation is needed at load time.
            WriteU32(&bytes[site], t.offset + addend - (site + 4));
          } else if (t.kind == Target::Import) {
            if (t.import.empty()) {
              *error = object.path + ": " + t.symbol + " is declared __stdcall, but runtime routines are cdecl (" +
                       at.substr(1) + ")";
              return false;
            }
            // The word of the call becomes a link of the import's chain, so an addend would be
            // lost. Site 0 cannot be linked because 0 ends the chain, and the name's length must
            // fit the one byte written for it.
            if (addend != 0 || site == 0 || t.import.size() > vx::image::kMaxNameLength) {
              *error = object.path + ": the call of " + t.symbol + at + " cannot be expressed in an image";
              return false;
            }
            // Tested before the next line creates the entry, so each import is listed once, in the
            // order of first use.
            if (!importSites.count(t.import)) importOrder.push_back(t.import);
            importSites[t.import].push_back(site);
          } else {
            *error = object.path + ": a relative reference from code to the data " + t.symbol + at +
                     " cannot be expressed in an image";
            return false;
          }
        } else if (inCode && r.type == kRelDir32) {
          // Absolute addresses in code can only be data fix-ups. The message adds the addend for
          // code targets, because the symbol may be just the section and the addend the place in
          // it.
          if (t.kind != Target::Data) {
            std::string what = t.symbol + (t.kind == Target::Code && addend ? "+" + Hex(addend) : "");
            *error = object.path + ": the absolute address of " +
                     (t.kind == Target::Code ? "the code " : "the import ") + what + at +
                     " cannot be expressed in an image";
            return false;
          }
          // The code keeps the offset within the data, and the site is noted for a fix-up record
          // in the import stream.
          WriteU32(&bytes[site], t.offset + addend);
          fixups.push_back(site);
        } else if (!inCode && r.type == kRelDir32) {
          if (t.kind == Target::Import) {
            *error = object.path + ": a pointer to the import " + t.symbol + at + " cannot be expressed in an image";
            return false;
          }
          // Stores the offset within the target's section; toCode records which of the two bases
          // the relocation stream must ask for.
          WriteU32(&bytes[site], t.offset + addend);
          pointers.push_back({site, t.kind == Target::Code});
        } else {
          *error = object.path + ": relocation type " + Hex(r.type) + " against " + t.symbol + at +
                   " cannot be expressed in an image";
          return false;
        }
      }
    }
  }

  // 6. The streams.
  std::vector<uint8_t> imports;
  for (const std::string& name : importOrder) {
    std::vector<uint32_t>& sites = importSites[name];
    // Each call site holds the offset of the next one, and the last holds 0. Calls at 0x11, 0x30
    // and 0x52 store 0x30, 0x52 and 0, and the import record gives 0x11 as the head.
    for (size_t k = 0; k < sites.size(); ++k) WriteU32(&code[sites[k]], k + 1 < sites.size() ? sites[k + 1] : 0);
    uint8_t head[4];
    WriteU32(head, sites[0]);
    imports.push_back(vx::image::kOpNamedImport);
    imports.insert(imports.end(), head, head + 4);
    imports.push_back(uint8_t(name.size()));
    imports.insert(imports.end(), name.begin(), name.end());
    // Names that start with ! are not runtime routines, so the table says nothing about them. The
    // name cannot be empty here, as empty ones were refused with the relocation.
    if (name[0] != '!') {
      const RuntimeName* known = FindRuntimeName(name);
      if (!known) {
        warnings->push_back(name + " is not a routine of the runtime");
      } else if (!known->built) {
        warnings->push_back(name + " is a routine of the runtime that is not built yet: a call of it ends the "
                            "application with the missing-routine message");
      }
    }
  }
  for (uint32_t f : fixups) {
    uint8_t b[4];
    WriteU32(b, f);
    imports.push_back(vx::image::kOpDataFixup);
    imports.insert(imports.end(), b, b + 4);
  }
  // Pointers into code are left out: their offsets count from the code, and following them in the
  // data would read unrelated bytes.
  std::set<uint32_t> dataPointers;
  for (const DataPointer& p : pointers) {
    if (!p.toCode) dataPointers.insert(p.offset);
  }
  // Needs the relocated data, so it runs after step 5 and before the buffer is moved into the
  // image.
  CheckInstanceSizes(data, dataPointers, descriptor.offset, warnings);
  // The pointers were gathered in object and relocation order, while EncodeRelocations needs
  // rising offsets.
  std::sort(pointers.begin(), pointers.end(), [](const DataPointer& a, const DataPointer& b) { return a.offset < b.offset; });
  for (size_t k = 1; k < pointers.size(); ++k) {
    // Pointers at 8 and 10 would share two bytes, and the encoder's cursor, at 12 after the first,
    // could not go back.
    if (pointers[k].offset < pointers[k - 1].offset + 4) {
      *error = "two pointers overlap at data offset " + Hex(pointers[k].offset);
      return false;
    }
  }
  image->section[vx::image::kCode] = std::move(code);
  image->section[vx::image::kImports] = std::move(imports);
  image->section[vx::image::kData] = std::move(data);
  // Takes dataLength because data has already been moved from.
  image->section[vx::image::kRelocations] = EncodeRelocations(pointers, uint32_t(dataLength));
  return true;
}

}  // namespace vxtools
