// Text encodings: the code-page table, converters and their conversions,
// UTF-16 both ways, the Japanese conversions on edge cases, and the guess.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "runtime/objects/class_records.h"
#include "runtime/objects/objects.h"
#include "runtime/objects/properties.h"
#include "system/encodings/encodings_layer.h"
#include "system/encodings/japanese.h"
#include "system/encodings/text_encoding.h"
#include "tests/values/text_test_util.h"

using namespace vx::encodings;
using texttest::Arg;
using texttest::Take;

namespace {
// Objects released at scope end.
struct Obj {
  // Takes over the reference it is given. Null is accepted, so a failed call can be wrapped first
  // and tested afterwards.
  explicit Obj(RuntimeObject* o) : o(o) {}
  ~Obj() {
    if (o) vx::ReleaseObject(o);
  }
  RuntimeObject* o;
};

// Runs a whole conversion from base and format numbers, with variant 0 on both sides. Where no
// converter is made it records a failure and returns a marker text, so the caller's comparison
// fails too instead of null being used.
std::string convert(int32_t fromBase, int32_t fromFormat, int32_t toBase, int32_t toFormat, const std::string& text) {
  Obj from(getTextEncoding(fromBase, 0, fromFormat));
  Obj to(getTextEncoding(toBase, 0, toFormat));
  Obj converter(getTextConverter(from.o, to.o));
  EXPECT_NE(converter.o, nullptr);
  if (!converter.o) return "<no converter>";
  return Take(textConverterConvert(converter.o, Arg(text)));
}

// Exactly n bytes on the heap, so reading past them is caught.
std::string run(std::string (*f)(const unsigned char*, size_t), const std::string& bytes) {
  // A std::string keeps a zero after its last byte, which would hide a read one past the end; the
  // vector has no such spare byte. For empty input data() may be null, so f has to cope with a
  // null pointer and size 0.
  std::vector<unsigned char> exact(bytes.begin(), bytes.end());
  return f(exact.data(), exact.size());
}

JapaneseGuess guess(const std::string& bytes) {
  std::vector<unsigned char> exact(bytes.begin(), bytes.end());
  return GuessJapanese(exact.data(), exact.size());
}

// A std::string rather than a literal, so that + can join it to the literals that follow.
const std::string kEsc = "\x1B";
}  // namespace

// The three numbers come back as they were given. The lookups by internet name and by font name
// find nothing, and the encoding's own internet name is empty.
TEST(TextEncoding, Numbers) {
  Obj e(getTextEncoding(0x100, 3, 2));
  ASSERT_NE(e.o, nullptr);
  EXPECT_EQ(textEncodingBaseGetter(e.o, 0), 0x100);
  EXPECT_EQ(textEncodingVariantGetter(e.o, 0), 3);
  EXPECT_EQ(textEncodingFormatGetter(e.o, 0), 2);
  EXPECT_EQ(Take(textEncodingInternetName(e.o, 0)), "");
  EXPECT_EQ(getInternetTextEncoding(Arg("utf-8")), nullptr);
  EXPECT_EQ(getFontTextEncoding(Arg("Arial")), nullptr);
}

// The code page follows from base and format; the variant takes no part. The format matters for
// the Unicode bases: 0x100 gives 1200 with format 0, but no code page with format 3. The result 0
// means that there is none, and CodePageIsValid refuses it.
TEST(TextEncoding, CodePages) {
  EXPECT_EQ(CodePageOf(0x500, 0), 1252u);
  EXPECT_EQ(CodePageOf(0x600, 0), 1252u);
  EXPECT_EQ(CodePageOf(0xA01, 0), 932u);
  EXPECT_EQ(CodePageOf(0xC02, 0), 37u);
  EXPECT_EQ(CodePageOf(0x100, 0), 1200u);
  EXPECT_EQ(CodePageOf(0x103, 1), 65000u);
  EXPECT_EQ(CodePageOf(0x101, 2), 65001u);
  EXPECT_EQ(CodePageOf(0x100, 3), 0u);
  EXPECT_EQ(CodePageOf(0x820, 0), kIso2022Jp);
  EXPECT_EQ(CodePageOf(0x920, 0), kEucJp);
  EXPECT_EQ(CodePageOf(0x9999, 0), 0u);
  EXPECT_TRUE(CodePageIsValid(1200));
  EXPECT_TRUE(CodePageIsValid(kEucJp));
  EXPECT_TRUE(CodePageIsValid(1252));
  EXPECT_FALSE(CodePageIsValid(0));
}

// A converter needs two encodings that both have a code page; a null or unknown one on either side
// gives null.
TEST(TextConverter, WhenOneIsMade) {
  Obj latin(getTextEncoding(0x500, 0, 0));
  Obj unknown(getTextEncoding(0x9999, 0, 0));
  Obj other(getTextEncoding(0x8888, 0, 0));
  EXPECT_EQ(getTextConverter(nullptr, latin.o), nullptr);
  EXPECT_EQ(getTextConverter(latin.o, nullptr), nullptr);
  EXPECT_EQ(getTextConverter(latin.o, unknown.o), nullptr);
  EXPECT_EQ(getTextConverter(unknown.o, latin.o), nullptr);
  // Two different unknown bases must fail as well. If both came out as code page 0, a bare
  // comparison would take them for two names of one page.
  EXPECT_EQ(getTextConverter(unknown.o, other.o), nullptr);
  Obj sjis(getTextEncoding(0xA01, 0, 0)), euc(getTextEncoding(0x920, 0, 0));
  Obj c(getTextConverter(sjis.o, euc.o));
  ASSERT_NE(c.o, nullptr);
  auto* conv = reinterpret_cast<TextConverterObject*>(c.o);
  EXPECT_EQ(conv->sourceCodePage, 932u);
  EXPECT_EQ(conv->destinationCodePage, kEucJp);
  // The converter is still usable after clear, and a null text converts to the empty string.
  textConverterClear(c.o);
  EXPECT_EQ(Take(textConverterConvert(c.o, nullptr)), "");
}

TEST(TextConverter, Conversions) {
  // Two names of one code page: the very same string back.
  Obj a(getTextEncoding(0x500, 0, 0)), b(getTextEncoding(0x600, 0, 0));
  // 0x500 and 0x600 both map to code page 1252, so there is nothing to convert and the argument
  // itself comes back, which the pointer comparison proves.
  Obj same(getTextConverter(a.o, b.o));
  Arg text("caf\xE9");
  RuntimeString* r = textConverterConvert(same.o, text);
  EXPECT_EQ(r, static_cast<RuntimeString*>(text));
  // The result is released even though it is the argument itself: the caller gets a reference to
  // give up in this case as in the others.
  vx::str::release(r);
  // The length 6 is spelled out because the expected bytes contain zeros; built from the literal
  // alone, the string would end after "a".
  EXPECT_EQ(convert(0x500, 0, 0x100, 0, "abc"), std::string("a\0b\0c\0", 6));
  EXPECT_EQ(convert(0x500, 0, 0x100, 2, "caf\xE9"), "caf\xC3\xA9");
  EXPECT_EQ(convert(0x100, 2, 0x500, 0, "caf\xC3\xA9"), "caf\xE9");
}

// UTF-16 is taken as little-endian bytes: the system's routines refuse it.
TEST(TextConverter, FromUtf16) {
  // Each unit is two bytes, low byte first, so E9 00 is U+00E9, which code page 1252 holds as the
  // single byte E9.
  EXPECT_EQ(convert(0x100, 0, 0x500, 0, std::string("a\0b\0\xE9\0", 6)), "ab\xE9");
  // AC 20 is the unit 0x20AC, which takes three bytes in UTF-8.
  EXPECT_EQ(convert(0x100, 0, 0x100, 2, std::string("\xAC\x20", 2)), "\xE2\x82\xAC");
  EXPECT_EQ(convert(0x100, 0, 0x100, 2, std::string("A\0B", 3)), "A");  // an odd byte is no unit
  EXPECT_EQ(convert(0x100, 0, 0x100, 2, std::string("A", 1)), "");
  EXPECT_EQ(convert(0x100, 0, 0xA01, 0, std::string("\x42\x30", 2)), "\x82\xA0");  // U+3042
}

TEST(TextConverter, JapaneseRoutes) {
  const std::string sjis = "\x82\xA0\x82\xA2";  // two hiragana
  // Both characters share one pair of escapes: "$B" enters the two-byte mode once, and "(J" leaves
  // it at the end of the text. EUC-JP has the same two-byte codes with 0x80 added to each byte, so
  // 24 22 becomes A4 A2 below.
  EXPECT_EQ(convert(0xA01, 0, 0x820, 0, sjis), kEsc + "$B\x24\x22\x24\x24" + kEsc + "(J");
  EXPECT_EQ(convert(0xA01, 0, 0x920, 0, sjis), "\xA4\xA2\xA4\xA4");
  EXPECT_EQ(convert(0x920, 0, 0xA01, 0, "\xA4\xA2\xA4\xA4"), sjis);
  EXPECT_EQ(convert(0x920, 0, 0x820, 0, "\xA4\xA2"), kEsc + "$B\x24\x22" + kEsc + "(J");
  // Through UTF-16 to and from the runtime's own Japanese conversions.
  EXPECT_EQ(convert(0x100, 2, 0x920, 0, "\xE3\x81\x82"), "\xA4\xA2");
  // The source returns to single bytes with "(B", while the runtime's own output uses "(J"; the
  // reader has to accept both.
  EXPECT_EQ(convert(0x820, 0, 0x100, 2, kEsc + "$B\x24\x22" + kEsc + "(B"), "\xE3\x81\x82");
}

TEST(Japanese, EdgeCases) {
  // A lone lead byte or escape at the end is copied or dropped, never read past.
  EXPECT_EQ(run(ShiftJisToEucJp, "a\x82"), "a\x82");
  // Lone lead bytes are kept as they are, but an unfinished escape is dropped along with whatever
  // part of it was read.
  EXPECT_EQ(run(ShiftJisToIso2022Jp, "a\x82"), "a\x82");
  EXPECT_EQ(run(EucJpToShiftJis, "a\xA4"), "a\xA4");
  EXPECT_EQ(run(EucJpToShiftJis, "a\x8E"), "a\x8E");
  EXPECT_EQ(run(Iso2022JpToShiftJis, "a" + kEsc), "a");
  EXPECT_EQ(run(Iso2022JpToShiftJis, "a" + kEsc + "("), "a");
  EXPECT_EQ(run(Iso2022JpToShiftJis, "a" + kEsc + "$"), "a");
  // The escape here is complete and is consumed; only the first half of a pair follows, and it is
  // copied as a single byte.
  EXPECT_EQ(run(Iso2022JpToShiftJis, kEsc + "$B\x24"), "\x24");
  // Half-width katakana.
  EXPECT_EQ(run(ShiftJisToEucJp, "\xB1"), "\x8E\xB1");
  EXPECT_EQ(run(EucJpToShiftJis, "\x8E\xB1"), "\xB1");
  // 8E announces a half-width katakana only when a byte of the katakana range follows. 41 is
  // outside it, so both bytes are copied.
  EXPECT_EQ(run(EucJpToShiftJis, "\x8E\x41"), "\x8E\x41");
  // Half-width katakana have a mode of their own, "(I", in which the high bit is dropped: B1
  // becomes 31 and B2 becomes 32.
  EXPECT_EQ(run(ShiftJisToIso2022Jp, "\xB1\xB2"), kEsc + "(I\x31\x32" + kEsc + "(J");
  EXPECT_EQ(run(Iso2022JpToShiftJis, kEsc + "(I\x31\x32" + kEsc + "(Jx"), "\xB1\xB2x");
  // A pair with a follower out of range is copied as it is.
  EXPECT_EQ(run(ShiftJisToEucJp, "\x82\x20"), "\x82\x20");
  EXPECT_EQ(run(EucJpToShiftJis, "\xA4\x20"), "\xA4\x20");
  // Line ends return to single bytes.
  EXPECT_EQ(run(ShiftJisToIso2022Jp, "\x82\xA0\n"), kEsc + "$B\x24\x22" + kEsc + "(J\n");
  // The line end closes the two-byte mode without an escape, so the second 24 22 is read as two
  // ASCII characters and not as another hiragana.
  EXPECT_EQ(run(Iso2022JpToShiftJis, kEsc + "$B\x24\x22\n\x24\x22"), "\x82\xA0\n\x24\x22");
  // Escape K opens the two-byte mode just as "$B" does.
  EXPECT_EQ(run(Iso2022JpToShiftJis, kEsc + "K\x24\x22"), "\x82\xA0");
  EXPECT_EQ(run(ShiftJisToIso2022Jp, ""), "");
  EXPECT_EQ(run(ShiftJisToIso2022Jp, "ab"), "ab");
}

// The worst growth of ISO-2022-JP: every character switches mode.
TEST(Japanese, GrowthOfEscapes) {
  // Hiragana of two bytes and katakana of one byte alternate, 500 of each, so every character
  // needs a three-byte escape before it. With the closing escape that makes 1000 + 500 + 3000 + 3
  // = 4503 bytes from 1500, which the output has to have room for.
  std::string sjis;
  for (int i = 0; i < 1000; ++i) sjis += i % 2 ? "\xB1" : "\x82\xA0";
  std::string iso = run(ShiftJisToIso2022Jp, sjis);
  EXPECT_EQ(iso.size(), 500u * 2 + 500u * 1 + 1000u * 3 + 3);
  EXPECT_EQ(run(Iso2022JpToShiftJis, iso), sjis);
}

// An escape settles ISO-2022-JP and its kind. Otherwise the guess looks for bytes that fit only
// one encoding: 82 A0 can only be Shift-JIS, while A4 A2 is one EUC-JP pair or two Shift-JIS
// katakana and so stays ambiguous. Ambiguity is not final, as a later A4 F0 still decides for
// EUC-JP. Undecided covers plain ASCII and texts that break off too early, such as a lone 8E.
TEST(Japanese, Guess) {
  struct {
    // One case splits its literal before the letter a, because a is a hex digit and would
    // otherwise be read as part of the escape \xB1.
    std::string text;
    JapaneseGuess result;
  } cases[] = {
      {"plain ASCII text", JapaneseGuess::kUndecided},
      {"", JapaneseGuess::kUndecided},
      {kEsc + "$B\x24\x22", JapaneseGuess::kIso2022JpNew},
      {kEsc + "$@\x24\x22", JapaneseGuess::kIso2022JpOld},
      {kEsc + "K", JapaneseGuess::kIso2022JpNec},
      {kEsc + "$", JapaneseGuess::kUndecided},
      {kEsc, JapaneseGuess::kUndecided},
      {"\x82\xA0", JapaneseGuess::kShiftJis},
      {"\x8E\x41", JapaneseGuess::kShiftJis},
      {"\x8E\xB1", JapaneseGuess::kAmbiguous},
      {"\x8E", JapaneseGuess::kUndecided},
      {"\xA4\xF0", JapaneseGuess::kEucJp},
      {"\xA4\xA2", JapaneseGuess::kAmbiguous},
      {"\xB1", JapaneseGuess::kShiftJis},
      {"\xB1" "a", JapaneseGuess::kShiftJis},
      {"\xB1\xE0\xE0\x81", JapaneseGuess::kShiftJis},
      {"\xB1\xE0\xE0\xFD", JapaneseGuess::kEucJp},
      {"\xB1\xE0\xE0", JapaneseGuess::kAmbiguous},
      {"\xB1\xE0\x20\x82\xA0", JapaneseGuess::kShiftJis},
      {"\xF5", JapaneseGuess::kEucJp},
      {"\xE0\x40", JapaneseGuess::kShiftJis},
      {"\xE0\xFD", JapaneseGuess::kEucJp},
      {"\xE0\xA1", JapaneseGuess::kAmbiguous},
      {"\xE0", JapaneseGuess::kUndecided},
      {"\xA4\xA2\xA4\xF0", JapaneseGuess::kEucJp},
  };
  // The casts to int let a failed comparison print plain numbers.
  for (auto& c : cases) EXPECT_EQ(static_cast<int>(guess(c.text)), static_cast<int>(c.result)) << c.text;
}

// Only a definite guess yields an encoding. Undecided and ambiguous texts both give null, so a
// caller cannot tell them apart here.
TEST(Japanese, GuessAsEncodings) {
  EXPECT_EQ(guessJapaneseEncoding(Arg("hello")), nullptr);
  EXPECT_EQ(guessJapaneseEncoding(nullptr), nullptr);
  EXPECT_EQ(guessJapaneseEncoding(Arg("\xA4\xA2")), nullptr);
  struct {
    std::string text;
    int32_t base;
  } cases[] = {{kEsc + "$B", 0x820}, {"\xA4\xF0", 0x920}, {"\x82\xA0", 0xA01}};
  for (auto& c : cases) {
    Obj e(guessJapaneseEncoding(Arg(c.text)));
    ASSERT_NE(e.o, nullptr);
    EXPECT_EQ(textEncodingBaseGetter(e.o, 0), c.base);
    EXPECT_EQ(textEncodingFormatGetter(e.o, 0), 0);
  }
}

TEST(TextConverter, ItsClassHasTheMethods) {
  vx::InstallTextEncodings();
  // A second installation must not add the methods again, or the count of 2 below would fail.
  vx::InstallTextEncodings();  // once only
  ClassRecord* cls = vx::FindClassC("TextConverter");
  ASSERT_NE(cls, nullptr);
  int count = 0;
  bool convert = false, clear = false;
  for (MethodNode* m = cls->methodList; m; m = m->next, ++count) {
    // Despite its name, equalsCText returns 0 for a match, in the manner of strcmp.
    if (vx::str::equalsCText(m->name, "convert") == 0)
      convert = m->routine == reinterpret_cast<CodeAddress>(&textConverterConvert);
    if (vx::str::equalsCText(m->name, "clear") == 0)
      clear = m->routine == reinterpret_cast<CodeAddress>(&textConverterClear);
  }
  EXPECT_EQ(count, 2);
  EXPECT_TRUE(convert);
  EXPECT_TRUE(clear);
  ClassRecord* encoding = vx::FindClassC("TextEncoding");
  for (const char* name : {"base", "variant", "format", "internetName"}) {
    const vx::PropertyEntry* e = vx::FindProperty(encoding, name, static_cast<int32_t>(std::strlen(name)));
    ASSERT_NE(e, nullptr) << name;
    // No setter means that the property is read-only.
    EXPECT_EQ(e->setter, nullptr) << name;
  }
}
