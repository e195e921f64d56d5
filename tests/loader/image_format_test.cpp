// The image decoders at their limits: the locator, the import stream, chains
// and fix-ups, and the relocation stream.
#include "runtime/loader/image_format.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace img = vx::image;

namespace {

using Bytes = std::vector<unsigned char>;

// Assembles byte streams by hand and feeds them to the decoders, checking results as well as the
// position reported for damage. Multi-byte values are stored low byte first, by PutU32 for import
// records and by Words for relocation words. The chain tests use Code, where an unbound call site
// holds the offset of the next site and 0 ends the chain; binding overwrites those links with call
// displacements. A bitmap of claimed bytes travels with the code, so a place patched once is
// refused the second time.
void PutU32(Bytes& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}

// A record is the opcode, a four-byte chain head, a length byte and the name without a terminator,
// so "abc" takes 1 + 4 + 1 + 3 = 9 bytes. The single length byte limits a name to 255 characters.
Bytes Named(uint32_t head, const char* name) {
  Bytes b{img::kOpNamedImport};
  PutU32(b, head);
  b.push_back(uint8_t(std::strlen(name)));
  b.insert(b.end(), name, name + std::strlen(name));
  return b;
}

TEST(Locator, PlaceholderAbsentOrShortMeansLooseFiles) {
  const unsigned char placeholder[] = "PICKPICK";
  // Two little-endian words: 10 20 00 00 reads as image offset 0x2010, and four FF bytes read as
  // kNoPool. With a size of 7 the second word is incomplete and both offsets come back as 0.
  const unsigned char filled[] = {0x10, 0x20, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
  struct Case {
    const unsigned char* bytes;
    uint32_t size;
    uint32_t image, pool;
  } cases[] = {
      {placeholder, 8, 0, 0},
      {nullptr, 0, 0, 0},
      {filled, 7, 0, 0},
      {filled, 8, 0x2010, img::kNoPool},
  };
  for (const Case& c : cases) {
    img::Locator l = img::ParseLocator(c.bytes, c.size);
    EXPECT_EQ(l.imageOffset, c.image);
    EXPECT_EQ(l.poolOffset, c.pool);
  }
}

TEST(ImportReader, SkipsPaddingAndReadsRecords) {
  // None of these three bytes starts a record, so the first record is reported at offset 3.
  Bytes s{0, 7, 0xFF};
  Bytes a = Named(12, "RuntimeInit");
  s.insert(s.end(), a.begin(), a.end());
  s.push_back(img::kOpDataFixup);
  PutU32(s, 0x40);
  // Padding after the last record is skipped too: Next ends with false, and Damaged stays false.
  s.push_back(9);
  img::ImportReader r(s.data(), uint32_t(s.size()));
  img::ImportRecord rec;
  ASSERT_TRUE(r.Next(&rec));
  EXPECT_EQ(rec.kind, img::ImportRecord::Named);
  EXPECT_EQ(rec.at, 3u);
  EXPECT_EQ(rec.value, 12u);
  EXPECT_EQ(std::string(rec.name, rec.nameLength), "RuntimeInit");
  ASSERT_TRUE(r.Next(&rec));
  EXPECT_EQ(rec.kind, img::ImportRecord::Fixup);
  EXPECT_EQ(rec.value, 0x40u);
  EXPECT_FALSE(r.Next(&rec));
  EXPECT_FALSE(r.Damaged());
}

TEST(ImportReader, EveryCutInsideARecordIsDamage) {
  Bytes whole = Named(5, "abc");
  whole.push_back(img::kOpDataFixup);
  PutU32(whole, 8);
  // The named record ends at 9, and the fix-up adds an opcode and four offset bytes, ending at 14.
  const size_t recordEnds[] = {9, 14};
  for (size_t cut = 0; cut <= whole.size(); ++cut) {
    img::ImportReader r(whole.data(), uint32_t(cut));
    img::ImportRecord rec;
    // Reads to the end first, since the cut may lie in the second record, after a successful Next.
    while (r.Next(&rec)) {
    }
    // An empty stream counts as a boundary: no records is valid input.
    bool atBoundary = cut == 0 || cut == recordEnds[0] || cut == recordEnds[1];
    EXPECT_EQ(r.Damaged(), !atBoundary) << "cut at " << cut;
  }
}

TEST(ImportNames, KindsAndLibrarySplit) {
  EXPECT_EQ(img::ClassifyImport("RuntimeInit", 11), img::ImportKind::Runtime);
  EXPECT_EQ(img::ClassifyImport("", 0), img::ImportKind::Runtime);
  EXPECT_EQ(img::ClassifyImport("!Xuser32!MessageBoxA", 20), img::ImportKind::Library);
  // The capital X decides: the same name with a small x is left for later binding instead of being
  // looked up in a library.
  EXPECT_EQ(img::ClassifyImport("!xuser32!MessageBoxA", 20), img::ImportKind::Deferred);
  EXPECT_EQ(img::ClassifyImport("!MClass!Method", 14), img::ImportKind::Deferred);

  const char* lib;
  const char* routine;
  uint32_t nl, nr;
  const char name[] = "!Xkernel32.dll!Exit!Process";
  ASSERT_TRUE(img::SplitLibraryImport(name, sizeof name - 1, &lib, &nl, &routine, &nr));
  EXPECT_EQ(std::string(lib, nl), "kernel32.dll");
  EXPECT_EQ(std::string(routine, nr), "Exit!Process");  // the library ends at the first "!"
  // In turn: no second "!", an empty library name, and an empty routine name.
  for (const char* bad : {"!Xuser32", "!X!Routine", "!Xuser32!"}) {
    EXPECT_FALSE(img::SplitLibraryImport(bad, uint32_t(std::strlen(bad)), &lib, &nl, &routine, &nr)) << bad;
  }
}

// A code section filled with 0x90, together with its claim bitmap. The image member points into
// the two vectors of the same object, so a copied Code would still patch the original's bytes.
struct Code {
  Bytes bytes;
  Bytes claimed;
  img::CodeImage image;
  explicit Code(uint32_t n, uint32_t base = 0x10000) : bytes(n, 0x90), claimed(img::ClaimBitmapSize(n), 0) {
    image = {bytes.data(), n, base, claimed.data()};
  }
  void Link(uint32_t site, uint32_t next) { img::WriteU32(&bytes[site], next); }
};

TEST(Chains, BindsEverySiteAsRel32) {
  Code c(64);
  c.Link(1, 20);
  c.Link(20, 59);  // the last site ends exactly at the end of the code
  c.Link(59, 0);
  uint32_t bad = 0;
  ASSERT_EQ(img::BindChain(c.image, 1, 0x500000, &bad), img::SiteError::None);
  // A displacement counts from the end of its four bytes. For site 1 that is 0x500000 - 0x10005 =
  // 0x4EFFFB.
  for (uint32_t site : {1u, 20u, 59u}) EXPECT_EQ(img::ReadU32(&c.bytes[site]), 0x500000 - (0x10000 + site + 4));
}

// Head 0 means that the import has no calls, so offset 0 cannot serve as a call site.
TEST(Chains, HeadZeroBindsNothing) {
  Code c(16);
  uint32_t bad;
  EXPECT_EQ(img::BindChain(c.image, 0, 0x1234, &bad), img::SiteError::None);
  EXPECT_EQ(c.bytes, Bytes(16, 0x90));
}

TEST(Chains, DamageIsCaughtBeforeAnyWriteOutside) {
  struct Case {
    const char* what;
    std::vector<std::pair<uint32_t, uint32_t>> links;
    uint32_t head;
    img::SiteError error;
    // The site at which the walk failed, not the chain's head. In the overlap case site 4 covers
    // bytes 4 to 7 and site 6 would take 6 to 9, so 6 is reported; in both loops it is the site
    // reached a second time.
    uint32_t badSite;
  } cases[] = {
      {"loop onto itself", {{4, 4}}, 4, img::SiteError::Reused, 4},
      {"loop of two", {{4, 12}, {12, 4}}, 4, img::SiteError::Reused, 4},
      {"overlapping sites", {{4, 6}, {6, 0}}, 4, img::SiteError::Reused, 6},
      {"head past the end", {}, 29, img::SiteError::Outside, 29},
      {"link past the end", {{4, 0xFFFFFFF0u}}, 4, img::SiteError::Outside, 0xFFFFFFF0u},
  };
  for (const Case& k : cases) {
    Code c(32);
    for (auto& l : k.links) c.Link(l.first, l.second);
    uint32_t bad = 0;
    EXPECT_EQ(img::BindChain(c.image, k.head, 0x9000, &bad), k.error) << k.what;
    EXPECT_EQ(bad, k.badSite) << k.what;
  }
}

TEST(Chains, AFixupOnACallSiteIsReuse) {
  Code c(32);
  c.Link(8, 0);
  uint32_t bad;
  ASSERT_EQ(img::BindChain(c.image, 8, 0x9000, &bad), img::SiteError::None);
  // Binding claimed bytes 8 to 11, and a fix-up at 10 would need 10 to 13. Fix-ups and chains
  // share one bitmap, which is how the clash is noticed.
  EXPECT_EQ(img::ApplyFixup(c.image, 10, 0x1000), img::SiteError::Reused);
  // Bytes 28 to 31 are the last four of the section; starting at 29 would need a byte 32.
  EXPECT_EQ(img::ApplyFixup(c.image, 28, 0x1000), img::SiteError::None);
  EXPECT_EQ(img::ApplyFixup(c.image, 29, 0x1000), img::SiteError::Outside);
  // Three bytes cannot hold a word even at offset 0. A limit computed as length minus 4 would wrap
  // round to a huge unsigned number here.
  Code tiny(3);
  EXPECT_EQ(img::ApplyFixup(tiny.image, 0, 0x1000), img::SiteError::Outside);
}

TEST(Chains, CountWithoutPatching) {
  Code c(32);
  c.Link(2, 10);
  c.Link(10, 0);
  uint32_t count = 0, bad;
  EXPECT_EQ(img::CountChain(c.bytes.data(), 32, c.claimed.data(), 2, &count, &bad), img::SiteError::None);
  EXPECT_EQ(count, 2u);
  // Still the link to site 10, so the chain can be bound later.
  EXPECT_EQ(img::ReadU32(&c.bytes[2]), 10u);
}

Bytes Words(std::initializer_list<uint16_t> words) {
  Bytes b;
  for (uint16_t w : words) {
    b.push_back(uint8_t(w));
    b.push_back(uint8_t(w >> 8));
  }
  return b;
}

// The low bits hold the amount minus one: 0x8FFF skips 0xFFF + 1 = 4096 bytes, and 0x41FF covers
// 0x1FF + 1 = 512 words. Skips count bytes while runs count four-byte words, and an ignored word
// has amount 0.
TEST(Relocations, DecodeAtTheLimits) {
  struct Case {
    uint16_t w;
    img::RelocationWord::Kind kind;
    uint32_t amount;
  } cases[] = {
      {0x8000, img::RelocationWord::Skip, 1},     {0x8FFF, img::RelocationWord::Skip, 4096},
      {0x4000, img::RelocationWord::CodeRun, 1},  {0x41FF, img::RelocationWord::CodeRun, 512},
      {0x4200, img::RelocationWord::DataRun, 1},  {0x43FF, img::RelocationWord::DataRun, 512},
      {0x4600, img::RelocationWord::CodeRun, 1},  {0x47FF, img::RelocationWord::CodeRun, 512},
      {0x4400, img::RelocationWord::Ignored, 0},  {0x9000, img::RelocationWord::Ignored, 0},
      {0x0000, img::RelocationWord::Ignored, 0},  {0xFFFF, img::RelocationWord::Ignored, 0},
  };
  for (const Case& c : cases) {
    img::RelocationWord r = img::DecodeRelocation(c.w);
    EXPECT_EQ(r.kind, c.kind) << std::hex << c.w;
    EXPECT_EQ(r.amount, c.amount) << std::hex << c.w;
  }
}

TEST(Relocations, RunsAndSkipsMoveTheCursor) {
  Bytes data(4 + 4096 + 512 * 4, 0);
  // The cursor goes from 0 to 4 with the first run, to 4100 with the skip, stays there for the
  // ignored word, and ends at 4100 + 2048 = 6148, exactly the size of the data.
  Bytes stream = Words({0x4000, 0x8FFF, 0x4400, 0x41FF});
  img::RelocationError e;
  ASSERT_TRUE(img::Relocate(data.data(), uint32_t(data.size()), stream.data(), uint32_t(stream.size()), 0x1000,
                            0x2000, &e));
  EXPECT_EQ(img::ReadU32(&data[0]), 0x1000u);
  EXPECT_EQ(img::ReadU32(&data[4]), 0u);
  EXPECT_EQ(img::ReadU32(&data[4100]), 0x1000u);
  EXPECT_EQ(img::ReadU32(&data[data.size() - 4]), 0x1000u);
}

TEST(Relocations, UnalignedDataRunAndOddLength) {
  Bytes data(9, 0);
  data[1] = 5;
  // Skips one byte, then adds the data base to the word at offset 1: 5 + 0x2000 = 0x2005. Words in
  // the data need no alignment.
  Bytes stream = Words({0x8000, 0x4200});
  stream.push_back(0x00);  // an odd last byte is ignored
  img::RelocationError e;
  ASSERT_TRUE(img::Relocate(data.data(), 9, stream.data(), uint32_t(stream.size()), 0x1000, 0x2000, &e));
  EXPECT_EQ(img::ReadU32(&data[1]), 0x2005u);
  // Neither length holds a whole relocation word, so the call succeeds and leaves the data alone.
  for (uint32_t n : {0u, 1u}) {
    Bytes d(8, 0);
    Bytes s = Words({0x4001});
    ASSERT_TRUE(img::Relocate(d.data(), 8, s.data(), n, 1, 1, &e));
    EXPECT_EQ(d, Bytes(8, 0));
  }
}

TEST(Relocations, ReachingPastTheDataIsDamage) {
  struct Case {
    Bytes stream;
    uint32_t dataLength;
    // The index counts relocation words, not bytes, and the cursor is where the failing step
    // began. That is why the two-word run on 7 bytes reports 0, although its first word would fit.
    uint32_t word, cursor;
  } cases[] = {
      {Words({0x4001}), 7, 0, 0},          // two words need 8 bytes
      {Words({0x8003, 0x4000}), 7, 1, 4},  // a word at 4 needs 8
      {Words({0x8008}), 8, 0, 0},          // a skip of 9 leaves the section
      {Words({0x8007, 0x4200}), 8, 1, 8},  // a run at the very end
  };
  for (const Case& c : cases) {
    Bytes data(c.dataLength, 0xAB);
    // Starting from 99 shows that a failure fills in both fields, even when the right value is 0.
    img::RelocationError e{99, 99};
    EXPECT_FALSE(img::Relocate(data.data(), c.dataLength, c.stream.data(), uint32_t(c.stream.size()), 1, 1, &e));
    EXPECT_EQ(e.wordIndex, c.word);
    EXPECT_EQ(e.cursor, c.cursor);
  }
  Bytes data(8, 0);
  // A cursor equal to the data length is allowed; it takes a further run there to fail, as in the
  // last case above.
  Bytes exact = Words({0x8007, 0x4400});  // to the end exactly, then a word that is ignored
  img::RelocationError e;
  EXPECT_TRUE(img::Relocate(data.data(), 8, exact.data(), 4, 1, 1, &e));
}

}  // namespace
