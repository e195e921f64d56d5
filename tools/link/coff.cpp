// Reading i386 COFF objects as the mingw toolchain writes them.
#include "tools/link/coff.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace vxtools {

namespace {

uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t U32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

bool Fits(const std::vector<uint8_t>& f, uint64_t at, uint64_t n) { return at <= f.size() && n <= f.size() - at; }

}  // namespace

bool ReadCoffObject(const std::string& path, CoffObject* object, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = path + ": cannot be opened";
    return false;
  }
  std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  object->path = path;
  if (!ParseCoffObject(file, object, error)) {
    *error = path + ": " + *error;
    return false;
  }
  return true;
}

bool ParseCoffObject(const std::vector<uint8_t>& f, CoffObject* o, std::string* error) {
  if (!Fits(f, 0, 20) || U16(f.data()) != 0x014C) {
    *error = "not an i386 COFF object";
    return false;
  }
  uint32_t sectionCount = U16(&f[2]);
  uint32_t symbolTable = U32(&f[8]);
  uint32_t symbolCount = U32(&f[12]);
  uint32_t optional = U16(&f[16]);
  // The string table follows the 18-byte symbol records directly: a symbol table at 1000 with 10
  // symbols puts it at 1180.
  uint64_t strings = uint64_t(symbolTable) + 18ull * symbolCount;
  if (!Fits(f, 20 + optional, 40ull * sectionCount) || !Fits(f, symbolTable, 18ull * symbolCount) ||
      !Fits(f, strings, 4)) {
    *error = "the object is cut short";
    return false;
  }
  uint32_t stringsSize = U32(&f[strings]);
  if (!Fits(f, strings, stringsSize)) {
    *error = "the string table is cut short";
    return false;
  }
  auto longName = [&](uint32_t at, std::string* out) {
    // The table's size field occupies its first 4 bytes, so no name starts below offset 4.
    if (at < 4 || at >= stringsSize) return false;
    const char* p = reinterpret_cast<const char*>(&f[strings + at]);
    *out = std::string(p, strnlen(p, stringsSize - at));
    return true;
  };

  for (uint32_t i = 0; i < sectionCount; ++i) {
    const uint8_t* h = &f[20 + optional + 40 * i];
    CoffSection s;
    // An 8-character name fills the field without a terminator; the ninth byte supplies it.
    char shortName[9] = {0};
    std::memcpy(shortName, h, 8);
    s.name = shortName;
    if (s.name.size() > 1 && s.name[0] == '/' && !longName(uint32_t(std::strtoul(shortName + 1, nullptr, 10)), &s.name)) {
      *error = "a section name lies outside the string table";
      return false;
    }
    s.size = U32(h + 16);
    uint32_t raw = U32(h + 20);
    uint32_t relocations = U32(h + 24);
    uint32_t relocationCount = U16(h + 32);
    s.characteristics = U32(h + 36);
    uint32_t alignBits = (s.characteristics >> 20) & 0xF;
    // The field holds the exponent plus one: 1 gives 1 byte, 5 gives 16; 0 falls back to 16.
    s.alignment = alignBits ? 1u << (alignBits - 1) : 16;
    // Uninitialized sections keep their size but get no bytes.
    if (!(s.characteristics & kScnUninitializedData) && s.size) {
      if (!Fits(f, raw, s.size)) {
        *error = "section " + s.name + " is cut short";
        return false;
      }
      s.bytes.assign(f.begin() + raw, f.begin() + raw + s.size);
    }
    if (!Fits(f, relocations, 10ull * relocationCount)) {
      *error = "the relocations of section " + s.name + " are cut short";
      return false;
    }
    for (uint32_t r = 0; r < relocationCount; ++r) {
      const uint8_t* p = &f[relocations + 10 * r];
      s.relocations.push_back({U32(p), U32(p + 4), U16(p + 8)});
    }
    if (s.characteristics & 0x01000000) {  // more than 65,535 relocations
      *error = "section " + s.name + " has more relocations than this linker reads";
      return false;
    }
    o->sections.push_back(std::move(s));
  }

  for (uint32_t i = 0; i < symbolCount; ++i) {
    const uint8_t* p = &f[symbolTable + 18 * i];
    CoffSymbol s;
    // Four zero bytes in place of a name mean the next four are a string table offset.
    if (U32(p) == 0) {
      if (!longName(U32(p + 4), &s.name)) {
        *error = "a symbol name lies outside the string table";
        return false;
      }
    } else {
      char shortName[9] = {0};
      std::memcpy(shortName, p, 8);
      s.name = shortName;
    }
    s.value = U32(p + 8);
    s.section = int16_t(U16(p + 12));
    s.storage = p[16];
    s.auxiliary = false;
    uint32_t aux = p[17];
    o->symbols.push_back(s);
    // Auxiliary records become blank entries so that indexes match the file's, which relocations
    // use: a symbol 0 with one auxiliary record puts the next symbol at 2.
    for (uint32_t a = 0; a < aux && i + 1 < symbolCount; ++a, ++i) {
      o->symbols.push_back({"", 0, 0, 0, true});
    }
  }
  return true;
}

}  // namespace vxtools
