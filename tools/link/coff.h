// Reading i386 COFF objects as the mingw toolchain writes them (pe-i386):
// sections with their bytes and relocations, and the symbol table.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace vxtools {

enum : uint16_t { kRelDir32 = 0x0006, kRelDir32NB = 0x0007, kRelRel32 = 0x0014 };
enum : uint32_t {
  kScnCode = 0x00000020,
  kScnInitializedData = 0x00000040,
  kScnUninitializedData = 0x00000080,
  kScnLinkInfo = 0x00000200,
  kScnLinkRemove = 0x00000800,
  kScnExecute = 0x20000000,
};
enum : uint8_t { kClassExternal = 2, kClassStatic = 3 };

struct CoffRelocation {
  uint32_t offset;  // within the section
  uint32_t symbol;  // symbol table index
  uint16_t type;
};

struct CoffSection {
  std::string name;
  uint32_t characteristics;
  uint32_t size;                // raw size (also the size of a .bss)
  uint32_t alignment;           // bytes
  std::vector<uint8_t> bytes;   // empty for uninitialised data
  std::vector<CoffRelocation> relocations;
};

struct CoffSymbol {
  std::string name;
  uint32_t value;
  int16_t section;  // 1-based; 0 undefined or common, -1 absolute, -2 debug
  uint8_t storage;
  bool auxiliary;   // an auxiliary record, kept so indices match the file
};

struct CoffObject {
  std::string path;
  std::vector<CoffSection> sections;
  std::vector<CoffSymbol> symbols;
};

bool ReadCoffObject(const std::string& path, CoffObject* object, std::string* error);
bool ParseCoffObject(const std::vector<uint8_t>& file, CoffObject* object, std::string* error);

}  // namespace vxtools
