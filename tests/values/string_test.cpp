// Runtime strings: the record, slicing and joining with shared records, copy on
// write, the fold order, and the entry routines.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "base/memory/memory.h"
#include "base/strings/string.h"
#include "tests/runtime/box_capture.h"

using namespace vx;

namespace {
// Returns a new string with one reference, which the caller must release or hand to a str::Ref.
RuntimeString* S(const char* t) { return str::makeC(t); }
// Copies by the stored length, so zero bytes inside the text survive. It doesn't release s.
std::string Text(RuntimeString* s) { return std::string(str::text(s), static_cast<size_t>(str::length(s))); }
}  // namespace

// A length of zero or less yields nil instead of an empty record. The readers must therefore
// accept nil and return readable empty text, in both the C and the length-byte form.
TEST(String, EmptyIsNilAndReadsAsEmptyText) {
  EXPECT_EQ(str::make("abc", 0), nullptr);
  EXPECT_EQ(str::make("abc", -1), nullptr);
  EXPECT_STREQ(str::text(nullptr), "");
  EXPECT_EQ(str::pascalText(nullptr)[0], 0);
  EXPECT_STREQ(StringToCString(nullptr), "");
  EXPECT_EQ(StringGetPString(nullptr)[0], 0);
}

TEST(String, RecordLayoutOfBuiltStrings) {
  RuntimeString* s = S("hello");
  EXPECT_EQ(s->refCount, 1u);
  EXPECT_EQ(s->length, 5u);
  EXPECT_EQ(s->bufferSize, 7u);
  EXPECT_EQ(s->buffer[0], 5);
  EXPECT_EQ(s->buffer[6], 0);
  EXPECT_EQ(std::memcmp(s->buffer + 1, "hello", 5), 0);
  str::release(s);

  // The length byte is the length up to 255, and 255 from there on.
  for (int32_t n : {254, 255, 256, 257, 300, 511, 512}) {
    std::string text(static_cast<size_t>(n), 'x');
    RuntimeString* l = str::make(text.data(), n);
    EXPECT_EQ(l->buffer[0], n < 255 ? n : 255) << n;
    EXPECT_EQ(std::strlen(str::text(l)), static_cast<size_t>(n));
    str::release(l);
  }
}

// The first string is released before the joined one, which works because the join owns its own
// copy of the bytes.
TEST(String, ReleaseReturnsEveryByte) {
  int32_t before = RuntimeDebugMemoryUsed();
  RuntimeString* s = S("some text");
  RuntimeString* t = str::concatenate(s, s);
  str::release(s);
  str::release(t);
  EXPECT_EQ(RuntimeDebugMemoryUsed(), before);
}

// A long string's record may come off the free list from just before the
// place its buffer is carved from. Its release still gives back the two blocks
// it has (a release taking them for one block frees an address that was never
// allocated, and leaks).
TEST(String, ALongStringWhoseRecordLiesBeforeItsBufferIsStillTwoBlocks) {
  // A record and a block of the buffer's size side by side, both given back:
  // the string built next takes that block for its buffer and that record.
  constexpr int32_t kBuffer = 243;  // the buffer of 241 bytes of text
  std::vector<std::pair<void*, void*>> kept;
  for (;;) {
    void* record = SmallAllocate(16, false);
    void* block = SmallAllocate(kBuffer, false);
    if (block == static_cast<char*>(record) + 16) {
      SmallFree(block, kBuffer);
      SmallFree(record, 16);
      break;
    }
    kept.emplace_back(record, block);
  }
  int32_t before = RuntimeDebugMemoryUsed();
  std::string text(241, 'q');
  RuntimeString* s = str::make(text.data(), 241);
  EXPECT_NE(s->buffer, reinterpret_cast<unsigned char*>(s + 1));
  EXPECT_EQ(std::string(str::text(s)), text);
  EXPECT_EQ(RuntimeDebugMemoryUsed(), before + 16 + kBuffer);
  str::release(s);
  EXPECT_EQ(RuntimeDebugMemoryUsed(), before);
  for (auto& k : kept) {
    SmallFree(k.second, kBuffer);
    SmallFree(k.first, 16);
  }
}

TEST(String, ShortAndLongFormsAroundTheSmallBlockLimit) {
  // Up to 234 bytes the record and its buffer share one small block (16 + 234
  // + 2 = 252 bytes); longer strings keep two blocks. Both read and free alike.
  for (int32_t n : {1, 233, 234, 235, 236, 251, 300}) {
    // Worked sizes: 234 bytes add 16 + 236 = 252 to the counter, all in one block. At 235 the
    // buffer of 237 is a block of its own but is still counted. At 251 the buffer needs 253, so
    // just the 16 bytes of the record count.
    int32_t before = RuntimeDebugMemoryUsed();
    std::string text(static_cast<size_t>(n), 'a');
    // A different last byte shows up a copy that is one byte short.
    text.back() = 'z';
    RuntimeString* s = str::make(text.data(), n);
    EXPECT_EQ(s->length, static_cast<uint32_t>(n));
    EXPECT_EQ(s->bufferSize, static_cast<uint32_t>(n) + 2);
    EXPECT_EQ(s->buffer[n + 1], 0) << n;
    EXPECT_EQ(std::string(str::text(s)), text) << n;
    // In the shared form the buffer starts right behind the record, so the address tells the two
    // forms apart.
    EXPECT_EQ(s->buffer == reinterpret_cast<unsigned char*>(s + 1), n <= 234) << n;
    // The counter counts small blocks: a buffer past 252 bytes comes from the heap.
    EXPECT_EQ(RuntimeDebugMemoryUsed(), before + 16 + (n + 2 <= 252 ? n + 2 : 0)) << n;
    RuntimeString* copy = str::concatenate(s, nullptr);  // the same record, one more reference
    str::release(copy);
    str::release(s);
    EXPECT_EQ(RuntimeDebugMemoryUsed(), before) << n;
    // The freed block serves the next string of that size.
    RuntimeString* again = str::make(text.data(), n);
    if (n <= 234) EXPECT_EQ(again, s) << n;
    str::release(again);
  }
}

TEST(String, ALongStringsTwoBlocksSideBySideAreFreedAsTwo) {
  // Two long strings carve buffer, record, buffer, record from the small
  // blocks. Freed, and with the first buffer and the second record taken by
  // others, the next long string gets the first record and the second
  // buffer, which lie side by side: it must still be freed as two blocks.
  const int32_t n = 240;
  RuntimeString* a = str::make(nullptr, n);
  RuntimeString* b = str::make(nullptr, n);
  str::release(b);
  void* record = SmallAllocate(static_cast<int32_t>(sizeof(RuntimeString)), false);
  str::release(a);
  void* buffer = SmallAllocate(n + 2, false);
  RuntimeString* c = str::make(nullptr, n);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->bufferSize, static_cast<uint32_t>(n) + 2);
  str::release(c);  // freed as one block, this handed a small block to free()
  SmallFree(buffer, n + 2);
  SmallFree(record, static_cast<int32_t>(sizeof(RuntimeString)));
}

// Offsets count from 0. A negative start in mid uses up part of the count: mid(-2, 5) covers -2 to
// 2 and yields "abc", while mid(-7, 5) ends before the text and is empty. The last case adds two
// negatives whose sum doesn't fit in 32 bits.
TEST(String, Slices) {
  struct Case {
    const char* op;
    int32_t a, b;
    const char* want;
  } cases[] = {
      {"left", 3, 0, "abc"},   {"left", 0, 0, ""},       {"left", -1, 0, ""},     {"left", 6, 0, "abcdef"},
      {"right", 2, 0, "ef"},   {"right", 0, 0, ""},      {"right", 9, 0, "abcdef"},
      {"tail", 2, 0, "cdef"},  {"tail", -3, 0, "abcdef"}, {"tail", 6, 0, ""},      {"tail", 5, 0, "f"},
      {"mid", 1, 2, "bc"},     {"mid", -2, 5, "abc"},    {"mid", 4, 10, "ef"},    {"mid", 6, 1, ""},
      {"mid", 0, 0, ""},       {"mid", -7, 5, ""},       {"mid", 0, 6, "abcdef"}, {"mid", -2147483647, -5, ""},
  };
  str::Ref s(S("abcdef"));
  for (const Case& c : cases) {
    RuntimeString* r = nullptr;
    std::string op = c.op;
    if (op == "left") r = str::left(s.get(), c.a);
    if (op == "right") r = str::right(s.get(), c.a);
    if (op == "tail") r = str::tail(s.get(), c.a);
    if (op == "mid") r = str::mid(s.get(), c.a, c.b);
    EXPECT_EQ(Text(r), c.want) << c.op << "(" << c.a << ", " << c.b << ")";
    // An empty slice must be nil, not a record of length 0.
    if (!*c.want) {
      EXPECT_EQ(r, nullptr);
    }
    // Some cases pass nil here, which release must accept.
    str::release(r);
  }
}

// When a result equals the whole source, the source itself comes back with one more reference.
// Eight such results and the original make 9, and each needs its own release.
TEST(String, WholeResultsShareTheRecord) {
  RuntimeString* s = S("abcdef");
  RuntimeString* results[] = {str::left(s, 6), str::left(s, 100), str::right(s, 6), str::tail(s, 0),
                              str::mid(s, 0, 6), str::mid(s, 0, 99), str::concatenate(s, nullptr),
                              str::concatenate(nullptr, s)};
  for (RuntimeString* r : results) EXPECT_EQ(r, s);
  EXPECT_EQ(s->refCount, 9u);
  for (RuntimeString* r : results) str::release(r);
  EXPECT_EQ(s->refCount, 1u);
  str::release(s);
}

TEST(String, ConcatenateAndAppendByte) {
  str::Ref a(S("abc")), b(S("de"));
  str::Ref ab(str::concatenate(a.get(), b.get()));
  EXPECT_EQ(Text(ab.get()), "abcde");
  EXPECT_EQ(ab.get()->bufferSize, 7u);
  str::Ref ra(RuntimeAddString(a.get(), b.get()));
  EXPECT_EQ(Text(ra.get()), "abcde");
  EXPECT_EQ(str::concatenate(nullptr, nullptr), nullptr);
  str::Ref c(str::appendByte(nullptr, 'x'));
  EXPECT_EQ(Text(c.get()), "x");
  // An appended zero byte counts as text: the length becomes 4, buffer[4] is the new byte and
  // buffer[5] the terminator.
  str::Ref d(str::appendByte(a.get(), 0));
  EXPECT_EQ(str::length(d.get()), 4);
  EXPECT_EQ(d.get()->buffer[4], 0);
  EXPECT_EQ(d.get()->buffer[5], 0);
}

// Both calls replace what the slot holds and release the old string. build makes a new string from
// bytes, while assign shares an existing one.
TEST(String, BuildAndAssign) {
  RuntimeString* target = S("old");
  str::build(&target, "new text", 8);
  EXPECT_EQ(Text(target), "new text");
  // Building from the target's own bytes is safe: the old text is released last.
  str::build(&target, str::text(target) + 4, 4);
  EXPECT_EQ(Text(target), "text");
  // A length of zero wins over the text pointer and leaves the slot nil.
  str::build(&target, "x", 0);
  EXPECT_EQ(target, nullptr);

  RuntimeString* held = nullptr;
  RuntimeString* v = S("v");
  str::assign(&held, v);
  // Assigning the string that the slot already holds must leave the count at 2, one for v and one
  // for held. Releasing before retaining would be fatal if the slot had the last reference.
  str::assign(&held, v);
  EXPECT_EQ(v->refCount, 2u);
  str::assign(&held, nullptr);
  EXPECT_EQ(v->refCount, 1u);
  str::release(v);
}

// BoxCapture collects the assertion messages so that the test can go on and look at them. The slot
// must stay nil after the report.
TEST(String, BuildFromNilTextReportsTheAssertion) {
  vxtest::BoxCapture boxes;
  RuntimeString* t = nullptr;
  str::buildFromCText(&t, nullptr);
  EXPECT_EQ(t, nullptr);
  // The count is asserted first because the next line indexes the list.
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_NE(boxes.boxes()[0].text.find(" utility : 318"), std::string::npos);
}

TEST(String, WritableByteCopiesASharedString) {
  RuntimeString* mine = S("abc");
  // Now both names refer to one record with a count of 2, so the write below has to copy. The copy
  // goes to mine, and theirs keeps the old record with one reference fewer.
  RuntimeString* theirs = str::handOut(mine);
  *str::writableByte(&mine, 1) = 'X';
  EXPECT_EQ(Text(mine), "aXc");
  EXPECT_EQ(Text(theirs), "abc");
  EXPECT_NE(mine, theirs);
  EXPECT_EQ(theirs->refCount, 1u);
  RuntimeString* before = mine;
  *str::writableByte(&mine, 0) = 'Y';  // now the only reference: written in place
  EXPECT_EQ(mine, before);
  EXPECT_EQ(Text(mine), "YXc");
  str::release(mine);
  str::release(theirs);
}

// Empty strings share one fixed text, so a write through a nil slot must land elsewhere, or nil
// strings everywhere would change. The slot itself stays nil.
TEST(String, WritableByteOfNilCannotChangeTheEmptyText) {
  RuntimeString* nil = nullptr;
  *str::writableByte(&nil, 0) = 'Z';
  EXPECT_STREQ(str::text(nullptr), "");
  EXPECT_EQ(str::pascalText(nullptr)[0], 0);
  EXPECT_EQ(nil, nullptr);
}

// The valid indexes of "ab" are 0 and 1. A nil slot accepts index 0, as the previous test uses it,
// and reports anything further with its own message. The returned pointers are not written through
// here.
TEST(String, WritableByteOutOfRangeReports) {
  vxtest::BoxCapture boxes;
  str::Ref s(S("ab"));
  RuntimeString* nil = nullptr;
  str::writableByte(s.slot(), 2);
  str::writableByte(s.slot(), -1);
  str::writableByte(&nil, 1);
  ASSERT_EQ(boxes.boxes().size(), 3u);
  EXPECT_NE(boxes.boxes()[0].text.find(" string : 182"), std::string::npos);
  EXPECT_NE(boxes.boxes()[1].text.find(" string : 182"), std::string::npos);
  EXPECT_NE(boxes.boxes()[2].text.find(" string : 192"), std::string::npos);
  EXPECT_EQ(Text(s.get()), "ab");
}

TEST(String, CountingErrorsReportAndChangeNothing) {
  vxtest::BoxCapture boxes;
  unsigned char buf[4] = {2, 'h', 'i', 0};
  // The fields are count, buffer, buffer size and length. With the count already 0, release must
  // neither wrap it round to a huge number nor free this record, which lives on the stack.
  RuntimeString dead = {0, buf, 4, 2};
  str::retain(&dead);
  str::release(&dead);
  EXPECT_EQ(dead.refCount, 0u);
  ASSERT_EQ(boxes.boxes().size(), 2u);
  EXPECT_NE(boxes.boxes()[0].text.find(" string : 23"), std::string::npos);
  EXPECT_NE(boxes.boxes()[1].text.find(" string : 33"), std::string::npos);
}

TEST(String, ImageLiteralsWork) {
  // A literal as compiled code lays it out: count 1, buffer size = length.
  static unsigned char text[] = {5, 'w', 'o', 'r', 'l', 'd', 0};
  // The buffer size here is 5, not length + 2 as in built strings, so the length must not be
  // worked out from it.
  RuntimeString literal = {1, text, 5, 5};
  str::Ref r(str::tail(&literal, 2));
  EXPECT_EQ(Text(r.get()), "rld");
  // Lock and unlock must balance. If the count of a literal reached zero, static memory would be
  // handed to the allocator.
  RuntimeLockString(&literal);
  EXPECT_EQ(literal.refCount, 2u);
  RuntimeUnlockString(&literal);
  EXPECT_EQ(literal.refCount, 1u);
}

// Results are exactly -1, 0 or 1, and a prefix sorts before the longer text. Bytes above 0x7F fold
// as well, so 0x8A equals 0x80.
TEST(String, FoldedOrder) {
  struct Case {
    const char *a, *b;
    int want;
  } cases[] = {
      {"abc", "ABC", 0},  {"abc", "abd", -1}, {"ab", "abc", -1},   {"abc", "ab", 1},
      {"", "", 0},        {"", "a", -1},      {"Zeta", "alpha", 1}, {"a_", "A_", 0},
      {"\x8a", "\x80", 0}, {"\xf5", "I", 0},   {"\xd8", "\xd9", 0}, {"[", "a", 1},  // '[' sorts after the folded 'A'
  };
  for (const Case& c : cases) {
    // The form with lengths and the zero-terminated one must agree on every case.
    int got = str::compareFolded(c.a, static_cast<int32_t>(std::strlen(c.a)), c.b,
                                 static_cast<int32_t>(std::strlen(c.b)));
    int gotC = str::compareFoldedC(c.a, c.b);
    EXPECT_EQ(got, c.want) << c.a << " / " << c.b;
    EXPECT_EQ(gotC, c.want) << c.a << " / " << c.b;
  }
}

// Counts the entries that differ from their own index: 26 ASCII letters and 30 high bytes.
// Capitals map to themselves, so folding twice changes nothing for 0x87, which goes to 0xE7 and
// stays there.
TEST(String, FoldTableMapsExactlyTheLowerCaseLetters) {
  int changed = 0;
  for (int i = 0; i < 256; ++i)
    if (str::kFoldTable[i] != i) ++changed;
  EXPECT_EQ(changed, 26 + 30);
  EXPECT_EQ(str::kFoldTable[0x87], 0xE7);
  EXPECT_EQ(str::kFoldTable[0x9F], 0x86);
  EXPECT_EQ(str::kFoldTable[0xE7], 0xE7);
}

// Zero means equal and the sign gives the order, as with strcmp, so the result must not be used as
// a truth value. Case counts, and nil equals "".
TEST(String, EqualsCText) {
  str::Ref s(S("abc"));
  EXPECT_EQ(str::equalsCText(s.get(), "abc"), 0);
  EXPECT_NE(str::equalsCText(s.get(), "ABC"), 0);
  EXPECT_LT(str::equalsCText(s.get(), "abd"), 0);
  EXPECT_EQ(str::equalsCText(nullptr, ""), 0);
  EXPECT_GT(str::equalsCText(s.get(), ""), 0);
}

// Characters other than digits are skipped, and a minus counts only before the first digit:
// "a4b2c" and "4-2" are both 42. Overflow wraps at 32 bits, so 4294967297, which is 2^32 + 1,
// gives 1.
TEST(String, IntegerText) {
  struct Case {
    const char* text;
    int32_t want;
  } cases[] = {{"-1a2", -12}, {"", 0}, {"42", 42}, {"a4b2c", 42}, {"--3", -3}, {"4-2", 42},
               {"2147483647", 2147483647}, {"-2147483648", INT32_MIN}, {"4294967297", 1}};
  for (const Case& c : cases) EXPECT_EQ(str::integerFromText(c.text), c.want) << c.text;
  // INT32_MIN has no positive counterpart in 32 bits, so simply negating it would fail.
  for (int32_t n : {0, 7, -7, INT32_MAX, INT32_MIN}) {
    str::Ref t(str::textFromInteger(n));
    EXPECT_EQ(Text(t.get()), std::to_string(n));
  }
}

// Nil gives four question marks. Longer text is cut to four characters, and shorter text is filled
// up with spaces.
TEST(String, OSType) {
  EXPECT_EQ(StringToOSType(nullptr), 0x3F3F3F3Fu);
  str::Ref full(S("TEXTxyz"));
  uint32_t code = StringToOSType(full.get());
  // Compares the bytes in memory, because the characters must lie there in reading order; the
  // numeric value depends on the byte order of the machine.
  EXPECT_EQ(std::memcmp(&code, "TEXT", 4), 0);
  // A short string is padded, and nothing beyond its text is read (ASan).
  static unsigned char two[] = {2, 'a', 'b'};
  RuntimeString tight = {1, two, 2, 2};
  code = StringToOSType(&tight);
  EXPECT_EQ(std::memcmp(&code, "ab  ", 4), 0);
}

// No locale is pinned here, so the cases keep to plain ASCII letters. Results are reduced to -1, 0
// or 1.
TEST(String, LocaleCompareIgnoresCase) {
  struct Case {
    const char *a, *b;
    int want;
  } cases[] = {{"abc", "ABC", 0}, {"abc", "abd", -1}, {"b", "A", 1}, {"", "", 0}, {"", "a", -1}};
  for (const Case& c : cases) {
    str::Ref a(S(c.a)), b(S(c.b));
    EXPECT_EQ(RuntimeStringCompare(a.get(), b.get()), c.want) << c.a << " / " << c.b;
  }
}
