// Linking and relocating whole images in memory, with a fake operating system
// that counts what the loader asks of it.
#include "runtime/loader/image_linker.h"

#include <gtest/gtest.h>

#include <strings.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "base/memory/memory.h"
#include "base/strings/string.h"
#include "runtime/entry/entry_table.h"
#include "runtime/loader/image_loader.h"

namespace img = vx::image;

namespace {

using Bytes = std::vector<unsigned char>;

// Builds small images in a TestImage, passes copies of their sections to PrepareImage through
// Prepare, and reads the patched code and data back through Prepared. Library lookups go to
// FakeOs, whose addresses are made-up numbers that are compared but not called. Addresses are
// handled as 32-bit values throughout, the width of the patched words. A default TestImage links
// without error, so a test changes just the part it is about. The list of opened libraries is
// shared by all tests and is cleared by each Prepare.
void PutU32(Bytes& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}
// The length goes into one byte, so a name must not exceed 255 characters.
void Named(Bytes& s, uint32_t head, const std::string& name) {
  s.push_back(img::kOpNamedImport);
  PutU32(s, head);
  s.push_back(uint8_t(name.size()));
  s.insert(s.end(), name.begin(), name.end());
}
void Fixup(Bytes& s, uint32_t offset) {
  s.push_back(img::kOpDataFixup);
  PutU32(s, offset);
}

// The fake libraries: "user32" has MessageBoxA and MessageBeep.
struct FakeOs {
  // Static because the loader receives plain function pointers, which leave no room for an object
  // to record into.
  static std::vector<std::string> opened;
  static void* Open(const char* name) {
    opened.push_back(name);
    // Accepts any case, so a second opening under another spelling would succeed and show up just
    // in the list above.
    return strcasecmp(name, "user32") == 0 ? reinterpret_cast<void*>(0x7000) : nullptr;
  }
  static void* Find(void* module, const char* routine) {
    // Answers for the handle that Open gave out and no other, so a mixed-up module makes the
    // lookup fail.
    if (module != reinterpret_cast<void*>(0x7000)) return nullptr;
    if (std::strcmp(routine, "MessageBoxA") == 0) return reinterpret_cast<void*>(0x7100);
    if (std::strcmp(routine, "MessageBeep") == 0) return reinterpret_cast<void*>(0x7200);
    return nullptr;
  }
};
std::vector<std::string> FakeOs::opened;

// Gives the loader memory from the runtime's own allocator, separate from the vectors of the
// TestImage. An empty section becomes a null pointer with length 0.
unsigned char* Copy(const Bytes& b) {
  if (b.empty()) return nullptr;
  auto* p = static_cast<unsigned char*>(vx::MemAllocate(b.size(), false));
  std::memcpy(p, b.data(), b.size());
  return p;
}

// An image under construction: code of NOPs, data with the two header words.
struct TestImage {
  Bytes code = Bytes(64, 0x90);
  Bytes imports;
  Bytes data = Bytes(16, 0);
  Bytes relocations;
  TestImage() {
    img::WriteU32(&data[0], 0);  // entry at code offset 0
    img::WriteU32(&data[4], 8);  // descriptor at data offset 8
    // Adds the code base to the word at 0 and the data base to the word at 4, then skips the
    // remaining 8 bytes, which brings the cursor to 16, the size of the data.
    Words({0x4000, 0x4200, 0x8007});
  }
  void Link(uint32_t site, uint32_t next) { img::WriteU32(&code[site], next); }
  // Replaces the whole stream instead of adding to it. A test that sets its own words must
  // therefore relocate the two header words again, or the entry is no longer an address inside the
  // code.
  void Words(std::initializer_list<uint16_t> words) {
    relocations.clear();
    for (uint16_t w : words) {
      relocations.push_back(uint8_t(w));
      relocations.push_back(uint8_t(w >> 8));
    }
  }
};

// Releases the image when the test leaves its scope, also after a failed ASSERT. Hand it on by
// pointer, as Prepare does: a copy would release the same image a second time.
struct Prepared {
  vx::LoadedImage image{};
  vx::LinkMessage message{};
  bool ok = false;
  ~Prepared() { vx::ReleaseImage(image); }
  uint32_t CodeWord(uint32_t at) const { return img::ReadU32(image.codeMemory + at); }
  uint32_t Base() const { return uint32_t(reinterpret_cast<uintptr_t>(image.codeMemory)); }
  // Undoes the call displacement, which counts from the end of the four-byte site. The sum wraps
  // at 32 bits, so a target below the code comes out right: with base 0x400000 and site 2, the
  // stored 0x7100 - 0x400006 gives 0x7100 again.
  uint32_t CallTarget(uint32_t site) const { return CodeWord(site) + Base() + site + 4; }
};

void Prepare(const TestImage& t, Prepared* p) {
  FakeOs::opened.clear();
  vx::ImageSections s;
  // The position in this list is the section index that ImageSections uses, so the order matters.
  const Bytes* parts[] = {&t.code, &t.imports, &t.data, &t.relocations};
  for (int i = 0; i < 4; ++i) {
    s.bytes[i] = Copy(*parts[i]);
    s.length[i] = uint32_t(parts[i]->size());
  }
  p->ok = vx::PrepareImage(s, {&FakeOs::Open, &FakeOs::Find}, &p->image, &p->message);
}

uint32_t Address(void* p) { return uint32_t(reinterpret_cast<uintptr_t>(p)); }

TEST(Linking, BindsRuntimeRoutinesWhateverTheCase) {
  TestImage t;
  t.Link(1, 20);
  t.Link(20, 0);
  t.Link(30, 0);
  Named(t.imports, 1, "RuntimeAddString");
  Named(t.imports, 30, "runtimeaddstring");
  Named(t.imports, 0, "RuntimeInit");  // never called: nothing patched
  Prepared p;
  Prepare(t, &p);
  ASSERT_TRUE(p.ok) << p.message.text;
  uint32_t target = Address(reinterpret_cast<void*>(&RuntimeAddString));
  for (uint32_t site : {1u, 20u, 30u}) EXPECT_EQ(p.CallTarget(site), target) << site;
  // No chain passes through offset 40, so its filler bytes must survive.
  EXPECT_EQ(p.CodeWord(40), 0x90909090u);
  EXPECT_EQ(p.image.link.stubsUsed, 0u);
}

TEST(Linking, OneLibraryIsOpenedOnceAndItsRoutinesFound) {
  TestImage t;
  t.Link(2, 0);
  t.Link(10, 0);
  t.Link(18, 0);
  Named(t.imports, 2, "!Xuser32!MessageBoxA");
  Named(t.imports, 10, "!XUSER32!MessageBeep");
  Named(t.imports, 18, "!Xuser32!MessageBoxA");
  Prepared p;
  Prepare(t, &p);
  ASSERT_TRUE(p.ok) << p.message.text;
  // Three imports in two spellings lead to one opening, under the spelling met first.
  EXPECT_EQ(FakeOs::opened, std::vector<std::string>{"user32"});
  EXPECT_EQ(p.CallTarget(2), 0x7100u);
  EXPECT_EQ(p.CallTarget(10), 0x7200u);
  EXPECT_EQ(p.CallTarget(18), 0x7100u);
}

TEST(Linking, LibraryFailuresStopWithTheirMessages) {
  struct Case {
    const char* name;
    const char* message;
  } cases[] = {
      {"!Xnosuch.dll!Foo",
       "The application could not be loaded because a necessary shared library nosuch.dll could not be found."},
      {"!Xuser32!NoSuchRoutine",
       "The application could not be loaded because the routine NoSuchRoutine could not be found in the shared "
       "library user32."},
      {"!Xuser32", "The application could not be loaded because its import stream is damaged: the import !Xuser32 "
                   "names no routine of a shared library."},
  };
  for (const Case& c : cases) {
    TestImage t;
    t.Link(2, 0);
    t.Link(10, 0);
    Named(t.imports, 2, c.name);
    Named(t.imports, 10, "RuntimeAddString");  // after the failure: not bound
    Prepared p;
    Prepare(t, &p);
    EXPECT_FALSE(p.ok);
    EXPECT_STREQ(p.message.text, c.message);
    // The site was built with link 0, so a 0 found here means that it was not bound. Imports are
    // handled in stream order, and the failing one comes first.
    EXPECT_EQ(p.CodeWord(10), 0u) << "linking went on after " << c.name;
  }
}

TEST(Linking, UnknownRuntimeNamesGoToAStubThatNamesThem) {
  TestImage t;
  t.Link(5, 0);
  Named(t.imports, 5, "NoSuchRoutine");
  Prepared p;
  Prepare(t, &p);
  ASSERT_TRUE(p.ok) << p.message.text;
  uint32_t stub = p.CallTarget(5);
  EXPECT_EQ(stub, p.image.link.stubBase);
  const unsigned char* s = p.image.link.stubs;
  // The stub is a five-byte push of the name's address followed by a five-byte call.
  EXPECT_EQ(s[0], 0x68);  // push the name
  EXPECT_STREQ(reinterpret_cast<const char*>(uintptr_t(img::ReadU32(s + 1))), "NoSuchRoutine");
  EXPECT_EQ(s[5], 0xE8);  // call the reporter
  // The call's displacement lies at bytes 6 to 9 and counts from the stub's end, hence the added
  // 10.
  EXPECT_EQ(img::ReadU32(s + 6) + stub + 10, Address(reinterpret_cast<void*>(&VxReportMissingImport)));
  // The stub room lies inside the code memory, after the code.
  EXPECT_GE(stub, p.Base() + uint32_t(t.code.size()));
  EXPECT_LE(stub + vx::kStubSize, p.Base() + p.image.codeMemorySize);
}

// Knows a single member. The name arrives without the leading "!" of the import record, and null
// stands for not found.
void* LookupPluginMember(const char* name) {
  return std::strcmp(name, "MWidget!Spin") == 0 ? reinterpret_cast<void*>(0x6600) : nullptr;
}

TEST(Linking, DeferredImportsWaitForStartUp) {
  TestImage t;
  // A chain of two sites, so that the late binding is seen to follow links as well.
  t.Link(3, 11);
  t.Link(11, 0);
  t.Link(20, 0);
  Named(t.imports, 3, "!MWidget!Spin");
  Named(t.imports, 20, "!xlower");  // a lower-case x is deferred too
  Prepared p;
  Prepare(t, &p);
  ASSERT_TRUE(p.ok) << p.message.text;
  EXPECT_EQ(p.CodeWord(3), 11u);  // untouched until start-up
  ASSERT_NE(p.image.link.deferred, nullptr);
  EXPECT_EQ(vx::str::equalsCText(p.image.link.deferred->name, "xlower"), 0);  // newest first
  ASSERT_NE(p.image.link.deferred->next, nullptr);
  EXPECT_EQ(vx::str::equalsCText(p.image.link.deferred->next->name, "MWidget!Spin"), 0);
  vx::BindDeferredImports(p.image.link, &LookupPluginMember);
  // Binding empties the list, whether or not the names were found.
  EXPECT_EQ(p.image.link.deferred, nullptr);
  EXPECT_EQ(p.CallTarget(3), 0x6600u);
  EXPECT_EQ(p.CallTarget(11), 0x6600u);
  // Preparing the image must have kept stub room for this import, because it is not known until
  // start-up whether the name resolves.
  EXPECT_EQ(p.CallTarget(20), p.image.link.stubBase);  // resolved to nothing: the reporter
  EXPECT_STREQ(reinterpret_cast<const char*>(uintptr_t(img::ReadU32(p.image.link.stubs + 1))), "xlower");
}

TEST(Linking, FixupsAndRelocationsAddTheBases) {
  TestImage t;
  t.data.resize(24);
  img::WriteU32(&t.code[40], 12);  // code refers to data offset 12
  Fixup(t.imports, 40);
  img::WriteU32(&t.data[12], 0x20);  // a code pointer in data
  img::WriteU32(&t.data[16], 4);     // a data pointer in data
  // Traced by cursor: code word at 0, data word at 4, skip from 8 to 12, code word at 12, data
  // word at 16, skip from 20 to 24. The two header words come first, as in the default stream.
  t.Words({0x4000, 0x4200, 0x8003, 0x4600, 0x4200, 0x8003});
  Prepared p;
  Prepare(t, &p);
  ASSERT_TRUE(p.ok) << p.message.text;
  uint32_t code = p.Base(), data = Address(p.image.data);
  // The fix-up adds the data base to the offset already stored in the code: 12 becomes the address
  // of data byte 12.
  EXPECT_EQ(p.CodeWord(40), data + 12);
  EXPECT_EQ(img::ReadU32(p.image.data + 0), code);
  EXPECT_EQ(img::ReadU32(p.image.data + 4), data + 8);
  EXPECT_EQ(img::ReadU32(p.image.data + 12), code + 0x20);
  EXPECT_EQ(img::ReadU32(p.image.data + 16), data + 4);
  EXPECT_EQ(p.image.entry, code);
}

// Each case damages one thing in an otherwise valid image. The limits follow from 64 code bytes
// and 16 data bytes: a fix-up at 62 would end at 66, and 0x4202 is a run of three words, reaching
// from 8 to 20. Skipping the first data word leaves the entry at plain 0, which is no address in
// the code, and an entry of 64 is one past the last code byte.
TEST(Linking, DamageStopsWithAMessageNamingTheSection) {
  struct Case {
    const char* what;
    void (*damage)(TestImage&);
    const char* message;
  } cases[] = {
      {"record cut short", [](TestImage& t) { t.imports = {img::kOpNamedImport, 1, 0}; },
       "The application could not be loaded because its import stream is damaged: a record is cut short at byte 0."},
      {"chain loops",
       [](TestImage& t) {
         // Sites 8 and 16 point at each other, so offset 8 is reported when the walk returns to
         // it.
         t.Link(8, 16);
         t.Link(16, 8);
         Named(t.imports, 8, "RuntimeAddString");
       },
       "The application could not be loaded because its import stream is damaged: the calls of RuntimeAddString "
       "loop or reuse a patched place (offset 8)."},
      {"chain leaves the code",
       [](TestImage& t) {
         // A site at 61 would need bytes 61 to 64, and the last one is 63.
         t.Link(8, 61);
         Named(t.imports, 8, "!Xuser32!MessageBoxA");
       },
       "The application could not be loaded because its import stream is damaged: the calls of !Xuser32!MessageBoxA "
       "lead outside the code section (offset 61)."},
      {"deferred chain leaves the code", [](TestImage& t) { Named(t.imports, 0x10000, "!MWidget!Spin"); },
       "The application could not be loaded because its import stream is damaged: the calls of !MWidget!Spin lead "
       "outside the code section (offset 65536)."},
      {"fix-up outside", [](TestImage& t) { Fixup(t.imports, 62); },
       "The application could not be loaded because its import stream is damaged: the data fix-up at byte 0 lies "
       "outside the code section (offset 62)."},
      {"relocation past the data", [](TestImage& t) { t.Words({0x4000, 0x4200, 0x4202}); },
       "The application could not be loaded because its relocation stream is damaged: word 2 reaches past the end "
       "of the data section (at data offset 8)."},
      {"entry not relocated", [](TestImage& t) { t.Words({0x8003, 0x4200}); },
       "The application could not be loaded because its data section is damaged: the entry routine lies outside "
       "the code section."},
      {"entry past the code", [](TestImage& t) { img::WriteU32(&t.data[0], 64); },
       "The application could not be loaded because its data section is damaged: the entry routine lies outside "
       "the code section."},
      {"data too short", [](TestImage& t) { t.data.resize(7); },
       "The application could not be loaded because its data section is damaged: it is shorter than 8 bytes."},
      {"no code", [](TestImage& t) { t.code.clear(); },
       "The application could not be loaded because its data section is damaged: the entry routine lies outside "
       "the code section."},
  };
  for (const Case& c : cases) {
    TestImage t;
    // Must come before Prepare, which copies the sections; later changes would not reach the
    // loader.
    c.damage(t);
    Prepared p;
    Prepare(t, &p);
    EXPECT_FALSE(p.ok) << c.what;
    EXPECT_STREQ(p.message.text, c.message) << c.what;
  }
}

TEST(Linking, EmptyImportStreamLinks) {
  TestImage t;
  Prepared p;
  Prepare(t, &p);
  EXPECT_TRUE(p.ok) << p.message.text;
  // With no imports there is no name that might need a stub, so no room is set aside.
  EXPECT_EQ(p.image.link.stubCapacity, 0u);
}

}  // namespace
