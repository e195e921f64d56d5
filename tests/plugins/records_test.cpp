// The walk over an image's plug-in records: every length and link is checked
// against the data section before a byte of the record is read, and names
// that are not plain file names are passed over.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "plugins/install/plugin_records.h"

namespace {

using namespace vx::plugins;

// A data section of records laid out as the toolchain lays them out.
struct Section {
  // The filler is not zero, so bytes that no record has written do not pass for a null link or an
  // empty name. The vector is never resized, and links hold absolute addresses, so a copied
  // Section would still link into the original.
  std::vector<unsigned char> bytes = std::vector<unsigned char>(4096, 0xEE);
  // The first record starts 16 bytes in, so the start of the section is not itself a record.
  uint32_t used = 16;
  uintptr_t base() const { return reinterpret_cast<uintptr_t>(bytes.data()); }
  // A record at the next free place; its link is set later.
  uint32_t Add(const std::string& name, const std::string& dll, int32_t lengthDelta = 0) {
    uint32_t at = used;
    // The length counts from the reserved word: 4 bytes for it, 1 for the name length, then the
    // name and the DLL. "a.dll" with "MZ" gives 5 + 5 + 2 = 12, and the record ends at its start +
    // 8 + 12. The delta falsifies only this stored number, not the bytes laid out.
    uint32_t length = uint32_t(5 + name.size() + dll.size() + lengthDelta);
    // Clears link, length and reserved word; a record that is never linked therefore ends the
    // list.
    std::memset(&bytes[at], 0, 12);
    std::memcpy(&bytes[at + 4], &length, 4);
    bytes[at + 12] = uint8_t(name.size());
    std::memcpy(&bytes[at + 13], name.data(), name.size());
    std::memcpy(&bytes[at + 13 + name.size()], dll.data(), dll.size());
    // Rounds up to a multiple of 4: a record at 16 with the name ".." and "MZ" ends at 33, so the
    // next one starts at 36.
    used = (at + 13 + uint32_t(name.size() + dll.size()) + 3) / 4 * 4;
    return at;
  }
  // The link field is 4 bytes wide, so an address survives whole only where pointers are 32 bits.
  void Link(uint32_t from, uintptr_t to) {
    uint32_t v = uint32_t(to);
    std::memcpy(&bytes[from], &v, 4);
  }
  uintptr_t At(uint32_t offset) const { return base() + offset; }
};

// Gives each record taken as "name=bytes", in walk order. A smaller size makes the walk believe
// the section ends early, though the memory behind it is still there.
std::vector<std::string> Taken(const Section& s, uintptr_t first, RecordFault* fault, uint32_t size = 4096) {
  std::vector<std::string> taken;
  *fault = WalkPluginRecords(first, s.base(), size, [](const PluginRecord& r, void* c) {
    // The lambda captures nothing, so the list to fill arrives through the context pointer.
    static_cast<std::vector<std::string>*>(c)->push_back(std::string(r.name, r.nameLength) + "=" +
                                                         std::string(reinterpret_cast<const char*>(r.bytes), r.byteCount));
  }, &taken);
  return taken;
}

TEST(PluginRecords, AWholeListIsTakenInOrder) {
  Section s;
  uint32_t a = s.Add("a.dll", "MZ-one");
  // A record without DLL bytes is still well formed, and is taken with a count of zero.
  uint32_t b = s.Add("b.dll", "");
  s.Link(a, s.At(b));
  RecordFault fault;
  EXPECT_EQ(Taken(s, s.At(a), &fault), (std::vector<std::string>{"a.dll=MZ-one", "b.dll="}));
  EXPECT_EQ(fault, RecordFault::None);
  // A first address of zero means no records at all, which is not a fault.
  EXPECT_TRUE(Taken(s, 0, &fault).empty());
  EXPECT_EQ(fault, RecordFault::None);
}

TEST(PluginRecords, DamageStopsTheWalkWithItsFault) {
  static const struct {
    const char* what;
    int32_t lengthDelta;   // added to the second record's true length
    int linkOffset;        // where the first record links: 0 to the second, else past the section
    uint32_t sectionSize;  // 0: the whole section
    RecordFault fault;
  } kCases[] = {
      {"a length past the section", 5000, 0, 0, RecordFault::BadLength},
      {"a length of almost 4 GiB", int32_t(0x7FFFFFF0), 0, 0, RecordFault::BadLength},
      {"a length shorter than the name", -21, 0, 0, RecordFault::BadLength},
      {"a link past the section", 0, 8192, 0, RecordFault::Outside},
      {"a link before the section", 0, -64, 0, RecordFault::Outside},
      {"a record cut by the end of the section", 0, 0, 60, RecordFault::BadLength},
      {"a header cut by the end of the section", 0, 0, 40, RecordFault::Outside},
  };
  for (const auto& c : kCases) {
    Section s;
    uint32_t a = s.Add("a.dll", "MZ");
    // This record starts at 36 and its true length is 5 + 10 + 20 = 35, so it ends at 79. A delta
    // of -21 leaves 14, one less than the 15 its name needs. A section of 60 holds the header but
    // not the whole record; one of 40 cuts the 13-byte header itself.
    uint32_t b = s.Add("second.dll", std::string(20, 'x'), c.lengthDelta);
    // The offset counts from the start of the section, so 8192 lies past its 4096 bytes and -64
    // before it.
    s.Link(a, c.linkOffset ? s.At(0) + c.linkOffset : s.At(b));
    RecordFault fault;
    std::vector<std::string> taken = Taken(s, s.At(a), &fault, c.sectionSize ? c.sectionSize : 4096);
    EXPECT_EQ(fault, c.fault) << c.what;
    // The first record is sound in each case and is delivered before the walk meets the damage: a
    // fault does not take back earlier records.
    EXPECT_EQ(taken, std::vector<std::string>{"a.dll=MZ"}) << c.what;
    EXPECT_NE(std::string(RecordFaultText(fault)), "") << c.what;
  }
}

TEST(PluginRecords, AListThatLinksBackEndsAsALoop) {
  Section s;
  uint32_t a = s.Add("a.dll", "MZ");
  uint32_t b = s.Add("b.dll", "MZ");
  s.Link(a, s.At(b));
  s.Link(b, s.At(a));
  RecordFault fault;
  // Only the fault is checked, not how many records are delivered before the loop is noticed.
  Taken(s, s.At(a), &fault);
  EXPECT_EQ(fault, RecordFault::Loop);
}

TEST(PluginRecords, NamesThatAreNotPlainFileNamesArePassedOver) {
  static const char* const kRefused[] = {"..\\evil.dll", "sub/evil.dll", "sub\\evil.dll", "C:evil.dll", "..",
                                         ".",            "a..dll",       "CON",           "con.dll",    "LPT1.txt",
                                         "com9",         "evil.dll.",    "evil.dll ",     "a\tb.dll",   "a|b.dll",
                                         "a*.dll",       ""};
  for (const char* name : kRefused) {
    EXPECT_FALSE(PluginFileNameIsSafe(name, uint32_t(std::strlen(name)))) << name;
    Section s;
    uint32_t a = s.Add(name, "MZ");
    // A sound record follows the refused one to show that a bad name skips only its own record,
    // with no fault, whereas damage stops the walk.
    uint32_t b = s.Add("good.dll", "MZ");
    s.Link(a, s.At(b));
    RecordFault fault;
    EXPECT_EQ(Taken(s, s.At(a), &fault), std::vector<std::string>{"good.dll=MZ"}) << name;
    EXPECT_EQ(fault, RecordFault::None);
  }
  // Near misses of the refused names: "console" merely begins with a device name, "com10" has one
  // digit too many, and single dots inside a name are allowed.
  static const char* const kAccepted[] = {"widget.dll", "My Plugin 2.dll", "console.dll", "com10.dll", "a.b.c"};
  for (const char* name : kAccepted) EXPECT_TRUE(PluginFileNameIsSafe(name, uint32_t(std::strlen(name)))) << name;
}

}  // namespace
