// vxlink takes objects from outside: damaged sizes in them end with an error
// naming the problem, before anything of that size is allocated.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tools/link/coff.h"
#include "tools/link/linker.h"

using namespace vxtools;

namespace {

struct SectionSpec {
  const char* name;
  uint32_t characteristics;
  // The size the header claims, kept apart from the bytes so that a section can claim almost 4 GB
  // while the object itself stays tiny.
  uint32_t size;
  std::vector<uint8_t> bytes;  // for initialised sections
};
struct SymbolSpec {
  const char* name;  // up to 8 bytes
  uint32_t value;
  // Sections count from 1. An external symbol with section 0 and a value other than 0 is a common
  // symbol, and the value is then its size, as for "_big".
  int16_t section;
};

void Put16(std::vector<uint8_t>& f, size_t at, uint16_t v) {
  f[at] = uint8_t(v);
  f[at + 1] = uint8_t(v >> 8);
}
void Put32(std::vector<uint8_t>& f, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) f[at + i] = uint8_t(v >> (8 * i));
}

// An i386 COFF object with the sections and external symbols given.
std::vector<uint8_t> Object(const std::vector<SectionSpec>& sections, const std::vector<SymbolSpec>& symbols) {
  // The file header takes 20 bytes and each section header 40. The zero fill also pads short names
  // and leaves the unused fields empty.
  std::vector<uint8_t> f(20 + 40 * sections.size(), 0);
  Put16(f, 0, 0x014C);
  Put16(f, 2, uint16_t(sections.size()));
  for (size_t i = 0; i < sections.size(); ++i) {
    const SectionSpec& s = sections[i];
    size_t h = 20 + 40 * i;
    // The name field holds 8 bytes and needs no terminator; a longer name would run into the
    // fields after it.
    std::memcpy(&f[h], s.name, std::strlen(s.name));
    Put32(f, h + 16, s.size);
    if (!s.bytes.empty()) {
      // The offset is taken before the bytes are added, so it points at their first byte. With two
      // sections the first contents start at 20 + 2 * 40 = 100.
      Put32(f, h + 20, uint32_t(f.size()));
      f.insert(f.end(), s.bytes.begin(), s.bytes.end());
    }
    Put32(f, h + 36, s.characteristics | 0x00300000);  // 4-byte alignment
  }
  // The symbol table starts after the last section's bytes, so its position is known only now and
  // is filled into the header afterwards.
  Put32(f, 8, uint32_t(f.size()));
  Put32(f, 12, uint32_t(symbols.size()));
  for (const SymbolSpec& s : symbols) {
    size_t at = f.size();
    f.resize(at + 18, 0);
    std::memcpy(&f[at], s.name, std::strlen(s.name));
    Put32(f, at + 8, s.value);
    Put16(f, at + 12, uint16_t(s.section));
    f[at + 16] = kClassExternal;
  }
  // The length word counts itself, so 4 means that no strings follow.
  f.insert(f.end(), {4, 0, 0, 0});  // an empty string table
  return f;
}

const uint32_t kText = kScnCode | kScnExecute;
const uint32_t kBss = kScnUninitializedData;
const uint32_t kData = kScnInitializedData;

// Two sizes of 0x80000000 add up to 2^32, which is 0 in 32 bits and would look like a small
// section. The linker has to add in a wider type or check before each addition.
TEST(VxlinkDamagedObject, HugeSizesAreRefusedWithAMessage) {
  struct Case {
    const char* what;
    std::vector<SectionSpec> sections;
    std::vector<SymbolSpec> symbols;
    const char* message;
  } cases[] = {
      {"a huge uninitialised section",
       {{".text", kText, 1, {0xC3}}, {".bss", kBss, 0xFFFFFFF0u, {}}},
       {{"_vx_main", 0, 1}},
       "the data section would be"},
      {"two uninitialised sections whose sizes wrap 32 bits",
       {{".text", kText, 1, {0xC3}}, {".bss", kBss, 0x80000000u, {}}, {".bss", kBss, 0x80000000u, {}}},
       {{"_vx_main", 0, 1}},
       "the data section would be"},
      {"a huge common symbol",
       {{".text", kText, 1, {0xC3}}},
       {{"_vx_main", 0, 1}, {"_big", 0xFFFFFF00u, 0}},
       "the data section would be"},
      {"an entry routine past the code",
       {{".text", kText, 1, {0xC3}}},
       {{"_vx_main", 0x7FFFFFFF, 1}},
       "lies outside the code"},
      {"a descriptor past the data",
       {{".text", kText, 1, {0xC3}}, {".data", kData, 4, {0, 0, 0, 0}}},
       {{"_vx_main", 0, 1}, {"_desc", 0x10000000, 2}},
       "lies outside the data"},
  };
  for (const Case& c : cases) {
    CoffObject object;
    std::string error;
    // Parsing has to succeed, because the sizes are well formed as fields; it is the linker that
    // must refuse them.
    ASSERT_TRUE(ParseCoffObject(Object(c.sections, c.symbols), &object, &error)) << c.what << ": " << error;
    ImageFile image;
    std::vector<std::string> warnings;
    LinkOptions options;
    // The linker looks for the name with a leading underscore, so this finds the symbol "_desc" of
    // the last case.
    options.descriptor = "desc";  // a name short enough for the symbol table
    EXPECT_FALSE(LinkObjects({object}, options, &image, &warnings, &error)) << c.what;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
  }
}

TEST(VxlinkDamagedObject, AnIntactObjectLinks) {
  CoffObject object;
  std::string error;
  ASSERT_TRUE(ParseCoffObject(Object({{".text", kText, 1, {0xC3}}, {".bss", kBss, 64, {}}}, {{"_vx_main", 0, 1}}),
                              &object, &error));
  ImageFile image;
  std::vector<std::string> warnings;
  ASSERT_TRUE(LinkObjects({object}, LinkOptions(), &image, &warnings, &error)) << error;
  // No object defines a descriptor here, so the linker adds an empty one, and the total is 80
  // bytes.
  EXPECT_EQ(image.section[2].size(), 8u + 64u + 8u);  // header words, the .bss, an empty descriptor
}

}  // namespace
