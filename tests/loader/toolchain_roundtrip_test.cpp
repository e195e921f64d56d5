// Images made by the toolchain, read back through the engine's own reader,
// linker and relocator: every call site lands on its routine, every pointer
// on its target.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "base/strings/string.h"
#include "runtime/entry/entry_table.h"
#include "runtime/loader/image_format.h"
#include "runtime/loader/image_loader.h"

namespace img = vx::image;

namespace {

// Every library exists; each routine gets an address of its own to check.
std::map<std::string, uint32_t> gRoutines;
void* OpenAny(const char* name) { return reinterpret_cast<void*>(0x1000); }
void* FindAny(void*, const char* routine) {
  uint32_t& a = gRoutines[routine];
  if (a == 0) a = 0x100 * uint32_t(gRoutines.size());
  return reinterpret_cast<void*>(uintptr_t(a));
}

TEST(ToolchainRoundTrip, BasicImageLinksAndRelocates) {
  vx::ImageSections raw, sections;
  vx::LinkMessage m;
  ASSERT_TRUE(vx::ReadAppendedImage(VX_BASIC_IMAGE, 0, &raw, &m)) << m.text;
  ASSERT_TRUE(vx::ReadAppendedImage(VX_BASIC_IMAGE, 0, &sections, &m)) << m.text;

  // What the linker wrote, before the engine touches it.
  const unsigned char* code = raw.bytes[img::kCode];
  uint32_t codeLength = raw.length[img::kCode];
  std::vector<unsigned char> claimed(img::ClaimBitmapSize(codeLength), 0);
  std::map<std::string, std::vector<uint32_t>> sites;
  img::ImportReader reader(raw.bytes[img::kImports], raw.length[img::kImports]);
  img::ImportRecord r;
  std::vector<uint32_t> fixups;
  while (reader.Next(&r)) {
    if (r.kind == img::ImportRecord::Fixup) {
      fixups.push_back(r.value);
      continue;
    }
    std::string name(r.name, r.nameLength);
    for (uint32_t s = r.value; s != 0; s = img::ReadU32(code + s)) sites[name].push_back(s);
    uint32_t count, bad;
    EXPECT_EQ(img::CountChain(code, codeLength, claimed.data(), r.value, &count, &bad), img::SiteError::None);
  }
  EXPECT_FALSE(reader.Damaged());
  EXPECT_EQ(sites["RuntimeAddString"].size(), 1u);
  EXPECT_EQ(sites["StringGetCString"].size(), 2u);  // once from C, once from assembler
  EXPECT_GE(sites["!Xvxprobe!ProbeNote"].size(), 6u);  // the compiler may unroll the loop
  EXPECT_EQ(sites["!XVXPROBE!ProbeSum"].size(), 1u);
  EXPECT_GE(fixups.size(), 4u);

  // The assembler macros' records, as the exception walk will read them.
  std::string text(reinterpret_cast<const char*>(code), codeLength);
  EXPECT_NE(text.find(std::string("\xEB\x02\x2F\x00", 4)), std::string::npos);  // VX_CALLSITE
  EXPECT_NE(text.find(std::string("\xEB\x03\x2F\x07\x00", 5)), std::string::npos);  // VX_CALLSITE 7
  const std::string functionEnd("\xC9\xC3\x2F"                  // leave, ret, marker
                                "\x04\x00\x03\x00\x00\x00\x0B"  // handler: class 3, 11 bytes on
                                "\x05\xFF\xF8"                  // string local at F - 8
                                "\x06\xFF\xF4"                  // object local at F - 12
                                "\x00"                          // end of the list
                                "\xC3",                         // the handler
                                18);
  EXPECT_NE(text.find(functionEnd), std::string::npos);

  vx::LoadedImage image;
  ASSERT_TRUE(vx::PrepareImage(sections, {&OpenAny, &FindAny}, &image, &m)) << m.text;
  uint32_t codeBase = uint32_t(reinterpret_cast<uintptr_t>(image.codeMemory));
  uint32_t dataBase = uint32_t(reinterpret_cast<uintptr_t>(image.data));
  auto target = [&](uint32_t site) { return img::ReadU32(image.codeMemory + site) + codeBase + site + 4; };
  for (const auto& import : sites) {
    uint32_t expected;
    if (import.first[0] == '!') {
      expected = gRoutines[import.first.substr(import.first.rfind('!') + 1)];
    } else {
      expected = uint32_t(reinterpret_cast<uintptr_t>(vx::LookupRuntimeRoutine(import.first.c_str())));
    }
    for (uint32_t s : import.second) EXPECT_EQ(target(s), expected) << import.first << " at " << s;
  }
  for (uint32_t f : fixups) {
    uint32_t address = img::ReadU32(image.codeMemory + f);
    EXPECT_GE(address, dataBase) << f;
    EXPECT_LT(address, dataBase + image.dataLength) << f;
  }
  EXPECT_EQ(image.entry, codeBase + img::ReadU32(raw.bytes[img::kData]));
  uint32_t descriptor = img::ReadU32(image.data + 4);
  EXPECT_EQ(descriptor, dataBase + img::ReadU32(raw.bytes[img::kData] + 4));
  // The default descriptor is an empty application: no classes, no items.
  EXPECT_EQ(img::ReadU32(image.data + (descriptor - dataBase)), 0u);
  EXPECT_EQ(img::ReadU32(image.data + (descriptor - dataBase) + 4), 0u);
  vx::ReleaseImage(image);
  vx::FreeImageSections(raw);
}

void* LookupMember(const char* name) {
  if (std::strcmp(name, "MWidget!Spin") == 0) return reinterpret_cast<void*>(0x5100);
  if (std::strcmp(name, "GWidget!Size") == 0) return reinterpret_cast<void*>(0x5200);
  return nullptr;
}

TEST(ToolchainRoundTrip, DeferredImportsAreQueuedThenBound) {
  vx::ImageSections sections;
  vx::LinkMessage m;
  ASSERT_TRUE(vx::ReadAppendedImage(VX_DEFERRED_IMAGE, 0, &sections, &m)) << m.text;
  vx::LoadedImage image;
  ASSERT_TRUE(vx::PrepareImage(sections, {&OpenAny, &FindAny}, &image, &m)) << m.text;
  std::vector<std::string> queued;
  for (vx::DeferredImport* d = image.link.deferred; d; d = d->next) queued.push_back(vx::str::text(d->name));
  EXPECT_EQ(queued, (std::vector<std::string>{"MGlobalMethod", "GWidget!Size", "MWidget!Spin"}));  // newest first
  std::vector<uint32_t> heads;
  for (vx::DeferredImport* d = image.link.deferred; d; d = d->next) heads.push_back(d->chainHead);
  vx::BindDeferredImports(image.link, &LookupMember);
  uint32_t base = uint32_t(reinterpret_cast<uintptr_t>(image.codeMemory));
  auto target = [&](uint32_t site) { return img::ReadU32(image.codeMemory + site) + base + site + 4; };
  // The calls at 4, 9, 14 and 19 (each call is 5 bytes after the 3-byte prologue).
  EXPECT_EQ(target(4), 0x5100u);
  EXPECT_EQ(target(9), 0x5200u);
  EXPECT_EQ(target(14), 0x5100u);
  EXPECT_EQ(target(19), image.link.stubBase);  // no plug-in has it: the reporter
  vx::ReleaseImage(image);
}

}  // namespace
