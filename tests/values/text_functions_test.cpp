// The string functions: slicing, case, searching, replacing, fields, trimming,
// comparison and the double-byte forms, on a Western locale and on a
// double-byte one given as tables.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/values/text_test_util.h"
#include "values/text/string_functions.h"
#include "values/text/text_locale.h"

using texttest::Arg;
using texttest::Take;

namespace {

// The host's own locale is Western; these tests pin it either way.
class Western : public ::testing::Test {
 protected:
  // DoubleByte edits tables_ after this has run, so the string functions have to read this very
  // object through the installed pointer; a copy taken here would miss the lead bytes that are set
  // later.
  void SetUp() override {
    vx::text::FillWesternLocale(&tables_);
    vx::text::SetLocaleForTesting(&tables_);
  }
  // tables_ is a member and dies with the fixture, so the pointer to it is withdrawn before the
  // next test runs.
  void TearDown() override { vx::text::SetLocaleForTesting(nullptr); }
  vx::text::LocaleTables tables_;
};

// A Shift_JIS-like locale: lead bytes 0x81-0x9F and 0xE0-0xFC.
class DoubleByte : public Western {
 protected:
  // The Western tables come first because only the lead-byte flags differ. Both ranges are
  // inclusive and leave out 0xA0 to 0xDF, so in 0x82 0xA0 only the first byte opens a pair.
  void SetUp() override {
    Western::SetUp();
    tables_.dbcs = true;
    for (int c = 0x81; c <= 0x9F; ++c) tables_.lead[c] = true;
    for (int c = 0xE0; c <= 0xFC; ++c) tables_.lead[c] = true;
  }
};

}  // namespace

// Positions count from 1, and a start or count outside the text is clamped instead of being
// refused.
TEST_F(Western, Slicing) {
  Arg s("abcdef");
  EXPECT_EQ(Take(StringLeft(s, 2)), "ab");
  EXPECT_EQ(Take(StringLeft(s, 0)), "");
  EXPECT_EQ(Take(StringRight(s, 2)), "ef");
  EXPECT_EQ(Take(StringRight(s, 99)), "abcdef");
  EXPECT_EQ(Take(StringMid2(s, 3)), "cdef");
  EXPECT_EQ(Take(StringMid2(s, 0)), "abcdef");
  EXPECT_EQ(Take(StringMid2(s, 7)), "");
  EXPECT_EQ(Take(StringMid2(s, INT32_MIN)), "abcdef");
  // The count runs from the requested start, even when that lies before the text: start 0 with
  // count 3 covers positions 0, 1 and 2, of which only 1 and 2 exist, giving "ab". Start -1 leaves
  // just position 1.
  EXPECT_EQ(Take(StringMid3(s, 0, 3)), "ab");
  EXPECT_EQ(Take(StringMid3(s, 2, 3)), "bcd");
  EXPECT_EQ(Take(StringMid3(s, 5, 99)), "ef");
  EXPECT_EQ(Take(StringMid3(s, -1, 3)), "a");
  // This range ends at INT32_MIN + INT32_MAX - 1 = -2, still before the first character, so
  // nothing is left; the extremes also exercise the arithmetic at the edges of the type.
  EXPECT_EQ(Take(StringMid3(s, INT32_MIN, INT32_MAX)), "");
  EXPECT_EQ(Take(StringMid3(s, 7, 1)), "");
  EXPECT_EQ(Take(StringMid3(nullptr, 1, 1)), "");
}

TEST_F(Western, SlicesShareTheWholeString) {
  Arg s("abc");
  // The raw pointer is kept because the test compares identity, not text; the reference it carries
  // is then given back by hand.
  RuntimeString* r = StringMid3(s, 1, 3);
  EXPECT_EQ(r, static_cast<RuntimeString*>(s));
  vx::str::release(r);
}

TEST_F(Western, LengthAndCharacterCodes) {
  EXPECT_EQ(StringLen(nullptr), 0);
  EXPECT_EQ(StringLen(Arg("abc")), 3);
  EXPECT_EQ(StringAsc(nullptr), 0);
  // The byte must be read as unsigned: as a signed char, 0xE9 would come out as -23.
  EXPECT_EQ(StringAsc(Arg("\xE9x")), 0xE9);
  EXPECT_EQ(Take(StringChr(65)), "A");
  // Only the low byte of the code counts: 0x141 becomes 0x41, which is "A".
  EXPECT_EQ(Take(StringChr(0x141)), "A");
  // Code 0 gives a real string of one zero byte, not nil, so the length is checked instead of
  // comparing C text, which would look empty.
  RuntimeString* zero = StringChr(0);
  ASSERT_NE(zero, nullptr);
  EXPECT_EQ(vx::str::length(zero), 1);
  EXPECT_EQ(vx::str::text(zero)[0], 0);
  vx::str::release(zero);
}

TEST_F(Western, Case) {
  EXPECT_EQ(Take(StringUCase(Arg("abc xyz \xE9"))), "ABC XYZ \xC9");
  EXPECT_EQ(Take(StringLCase(Arg("ABC \xC9"))), "abc \xE9");
  EXPECT_EQ(Take(StringUCase(nullptr)), "");
  // A letter is capitalised at the start of the text or after white space, a tab included, and
  // other letters are lowered. Digits and apostrophes do not start a new word, hence "9lives" and
  // "O'neil".
  struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"hello world", "Hello World"},
      {"hELLO wORLD", "Hello World"},
      {"  two  spaces", "  Two  Spaces"},
      {"1st place", "1st Place"}, {"9LIVES", "9lives"},
      {"o'NEIL", "O'neil"},
      {"tab\tsep", "Tab\tSep"},
      {"", ""},
  };
  for (auto& c : cases) EXPECT_EQ(Take(StringTitleCase(Arg(c.in))), c.out) << c.in;
}

TEST_F(Western, InStr) {
  // Starts below 1 act as 1, and 0 means not found. An empty search text is found at the start
  // position itself, even at 10 in a five-letter string, but an empty string being searched gives
  // 0 first.
  struct {
    int32_t start;
    const char* s;
    const char* find;
    int32_t at;
  } cases[] = {
      {1, "hello", "", 1},       {3, "hello", "", 3},     {10, "hello", "", 10},
      {1, "", "x", 0},           {1, "", "", 0},          {1, "Hello", "LL", 3},
      {0, "hello", "h", 1},      {-5, "hello", "o", 5},   {10, "hello", "o", 0},
      {5, "hello", "o", 5},      {6, "hello", "o", 0},    {4, "hello", "l", 4},
      {1, "abc", "abcd", 0},     {1, "a\xE9z", "\xC9", 2}, {2, "abab", "AB", 3},
  };
  for (auto& c : cases)
    EXPECT_EQ(StringInStr(c.start, Arg(c.s), Arg(c.find)), c.at) << c.start << " " << c.s << " " << c.find;
  // The B form compares exact bytes, so case matters here, unlike in the table above.
  EXPECT_EQ(StringInStrB(1, Arg("Hello"), Arg("LL")), 0);
  EXPECT_EQ(StringInStrB(1, Arg("Hello"), Arg("ll")), 3);
  EXPECT_EQ(StringInStrB(1, Arg("Hello"), Arg("")), 1);
  EXPECT_EQ(StringInStrB(1, Arg("Hello"), Arg("l")), 3);
  EXPECT_EQ(StringInStrB(4, Arg("Hello"), Arg("l")), 4);
  EXPECT_EQ(StringInStrB(5, Arg("Hello"), Arg("l")), 0);
  EXPECT_EQ(StringInStrB(1, Arg("Hello"), Arg("L")), 0);
}

// The long-needle search must find the same first occurrence as a plain scan.
TEST_F(Western, LongSearchesAgreeWithAPlainScan) {
  std::string hay;
  // The text uses only the letters a to e, and i / 13 shifts the pattern every 13 bytes, which
  // yields many partial matches. "xyzzy" can therefore never occur.
  for (int i = 0; i < 3000; ++i) hay += static_cast<char>('a' + (i * 7 + i / 13) % 5);
  const char* needles[] = {"abcde", "eabcd", "ccccc", "aebdc", "dbeca", "abcab", "xyzzy"};
  Arg s(hay);
  for (const char* n : needles) {
    size_t at = hay.find(n);
    int32_t want = at == std::string::npos ? 0 : static_cast<int32_t>(at) + 1;
    EXPECT_EQ(StringInStrB(1, s, Arg(n)), want) << n;
    // The text is all lower case, so a search for the upper-case needle that ignores case must
    // land on the same position as the exact one.
    std::string upper = n;
    for (char& c : upper) c = static_cast<char>(c - 32);
    EXPECT_EQ(StringInStr(1, s, Arg(upper)), want) << n;
    if (want > 0) {
      size_t second = hay.find(n, at + 1);
      // The search resumes one byte after the first match began, so overlapping matches count.
      // With at = 10, want is 11 and the next start is 12, which is offset 11 for find.
      EXPECT_EQ(StringInStrB(want + 1, s, Arg(n)), second == std::string::npos ? 0 : static_cast<int32_t>(second) + 1);
    }
  }
  // A match at the very end, found by the long form.
  std::string tail = hay + "QWERTY";
  EXPECT_EQ(StringInStr(1, Arg(tail), Arg("qwerty")), 3001);
}

TEST_F(Western, Replace) {
  EXPECT_EQ(Take(StringReplace(Arg("Hello hello"), Arg("HELLO"), Arg("bye"))), "bye hello");
  EXPECT_EQ(Take(StringReplace(Arg("abc"), Arg(""), Arg("x"))), "abc");
  EXPECT_EQ(Take(StringReplace(Arg("abc"), Arg("z"), Arg("x"))), "abc");
  EXPECT_EQ(Take(StringReplace(Arg("abc"), Arg("abc"), Arg(""))), "");
  // Inserted text is not searched again; otherwise replacing "a" with "aa" would never end.
  EXPECT_EQ(Take(StringReplaceAll(Arg("aaa"), Arg("a"), Arg("aa"))), "aaaaaa");
  EXPECT_EQ(Take(StringReplaceAll(Arg("a-b-c"), Arg("-"), Arg(""))), "abc");
  // Matches are taken left to right without overlap: "aaaa" holds two of "aa", not three.
  EXPECT_EQ(Take(StringReplaceAll(Arg("aaaa"), Arg("aa"), Arg("b"))), "bb");
  EXPECT_EQ(Take(StringReplaceAll(Arg("XxXx"), Arg("x"), Arg("y"))), "yyyy");
  EXPECT_EQ(Take(StringReplaceAll(nullptr, Arg("x"), Arg("y"))), "");
}

TEST_F(Western, Fields) {
  EXPECT_EQ(StringCountFields(Arg("a,b,,c"), Arg(",")), 4);
  // An empty string has no fields, while a text with an empty separator counts as one whole field.
  EXPECT_EQ(StringCountFields(Arg(""), Arg(",")), 0);
  EXPECT_EQ(StringCountFields(Arg("abc"), Arg("")), 1);
  EXPECT_EQ(StringCountFields(Arg("aXbxc"), Arg("x")), 3);
  EXPECT_EQ(StringCountFields(Arg("aaaa"), Arg("aa")), 3);
  Arg s("a,b,,c");
  EXPECT_EQ(Take(StringNthField(s, Arg(","), 1)), "a");
  EXPECT_EQ(Take(StringNthField(s, Arg(","), 2)), "b");
  // An empty field between two separators reads the same as a field number out of range; only the
  // field count tells them apart.
  EXPECT_EQ(Take(StringNthField(s, Arg(","), 3)), "");
  EXPECT_EQ(Take(StringNthField(s, Arg(","), 4)), "c");
  EXPECT_EQ(Take(StringNthField(s, Arg(","), 5)), "");
  EXPECT_EQ(Take(StringNthField(s, Arg(","), 0)), "");
  EXPECT_EQ(Take(StringNthField(s, Arg(""), 1)), "a,b,,c");
  EXPECT_EQ(Take(StringNthField(Arg("oneANDtwoandthree"), Arg("and"), 3)), "three");
  EXPECT_EQ(Take(StringNthField(Arg("x::y"), Arg("::"), 2)), "y");
}

TEST_F(Western, Trim) {
  EXPECT_EQ(Take(runTrim(Arg("  a b \t\r\n"))), "a b");
  EXPECT_EQ(Take(runLTrim(Arg("  a b  "))), "a b  ");
  EXPECT_EQ(Take(runRTrim(Arg("  a b  "))), "  a b");
  EXPECT_EQ(Take(runTrim(Arg(" \t "))), "");
  EXPECT_EQ(Take(runRTrim(Arg(" \t "))), "");
  EXPECT_EQ(Take(runTrim(nullptr)), "");
}

TEST_F(Western, StrCompare) {
  EXPECT_EQ(StringStrCompare(Arg("abc"), Arg("ABC"), 0), 1);
  EXPECT_EQ(StringStrCompare(Arg("abc"), Arg("abc"), 0), 0);
  EXPECT_EQ(StringStrCompare(Arg("ab"), Arg("abc"), 0), -1);
  EXPECT_EQ(StringStrCompare(nullptr, Arg("a"), 0), -1);
  EXPECT_EQ(StringStrCompare(nullptr, nullptr, 0), 0);
  // Mode 0 orders by unsigned byte value, so 0xE9 sorts after "z" (0x7A).
  EXPECT_EQ(StringStrCompare(Arg("\xE9"), Arg("z"), 0), 1);
}

TEST_F(Western, DoubleByteFormsAreTheByteForms) {
  Arg s("\x82\xA0\x82\xA2");
  EXPECT_EQ(StringDBCSLen(s), 4);
  EXPECT_EQ(Take(StringDBCSLeft(s, 1)), "\x82");
  EXPECT_EQ(StringDBCSAsc(s), 0x82);
  // Without lead bytes only the low byte of the code is kept.
  EXPECT_EQ(Take(StringDBCSChr(0x82A0)), "\xA0");
  EXPECT_EQ(StringDBCSInStr(1, s, Arg("\xA2")), 4);
}

TEST_F(DoubleByte, CountsCharacters) {
  // "a", a double-byte character, "b", another, then a lone lead byte.
  Arg s("a\x82\xA0" "b\x82\xA2\x82");
  EXPECT_EQ(StringDBCSLen(s), 5);
  EXPECT_EQ(Take(StringDBCSLeft(s, 2)), "a\x82\xA0");
  // The last two characters are a pair and the lone lead byte, three bytes in all.
  EXPECT_EQ(Take(StringDBCSRight(s, 2)), "\x82\xA2\x82");
  EXPECT_EQ(Take(StringDBCSRight(s, 9)), "a\x82\xA0" "b\x82\xA2\x82");
  EXPECT_EQ(Take(StringDBCSMid2(s, 3)), "b\x82\xA2\x82");
  EXPECT_EQ(Take(StringDBCSMid3(s, 2, 2)), "\x82\xA0" "b");
  EXPECT_EQ(Take(StringDBCSMid3(s, 0, 2)), "a");
  EXPECT_EQ(Take(StringDBCSMid3(s, 5, 9)), "\x82");
  EXPECT_EQ(StringDBCSAsc(Arg("\x82\xA0")), 0x82A0);
  EXPECT_EQ(StringDBCSAsc(Arg("\x82")), 0x82);
  EXPECT_EQ(Take(StringDBCSChr(0x82A0)), "\x82\xA0");
  EXPECT_EQ(Take(StringDBCSChr(65)), "A");
}

// A lone lead byte at the end is one character and nothing past it is read.
TEST_F(DoubleByte, LoneLeadByteAtTheEnd) {
  std::string one(1, '\x82');
  RuntimeString* s = vx::str::make(one.data(), 1);
  EXPECT_EQ(StringDBCSLen(s), 1);
  EXPECT_EQ(StringDBCSAsc(s), 0x82);
  EXPECT_EQ(Take(runTrim(s)), "\x82");
  EXPECT_EQ(Take(StringTitleCase(s)), "\x82");
  EXPECT_EQ(StringInStr(1, s, Arg("\x82")), 1);
  vx::str::release(s);
}


// 0x82 0x61 is one character: its follower "a" is no match for "A".
TEST_F(DoubleByte, SearchStepsOverWholeCharacters) {
  // The bytes are 82 61 58 61, read as the characters [82 61], X, a. The last "a" is thus byte 4
  // for StringInStr but character 3 for StringDBCSInStr, while StringInStrB ignores pairs and
  // matches the follower at byte 2.
  Arg s("\x82" "aXa");
  EXPECT_EQ(StringInStr(1, s, Arg("A")), 4);
  EXPECT_EQ(StringDBCSInStr(1, s, Arg("A")), 3);
  EXPECT_EQ(StringDBCSInStr(3, s, Arg("a")), 3);
  EXPECT_EQ(StringDBCSInStr(4, s, Arg("a")), 0);
  EXPECT_EQ(StringInStrB(1, s, Arg("a")), 2);
  EXPECT_EQ(StringCountFields(s, Arg("a")), 2);
  EXPECT_EQ(Take(StringReplaceAll(s, Arg("a"), Arg("-"))), "\x82" "aX-");
}

TEST_F(DoubleByte, TrimAndCaseKeepDoubleByteCharacters) {
  // 0x81 0x40 is a double-byte character whose follower is a space byte.
  Arg s(" \x81\x20 a ");
  EXPECT_EQ(Take(runTrim(s)), "\x81\x20 a");
  // Looking at the last byte alone would take the follower 0x20 for a space and cut the character
  // in half.
  EXPECT_EQ(Take(runRTrim(Arg("\x81\x20"))), "\x81\x20");
  EXPECT_EQ(Take(runLTrim(Arg("  \x81\x20"))), "\x81\x20");
  EXPECT_EQ(Take(StringUCase(Arg("a\x82" "ab"))), "A\x82" "aB");
  // The double-byte character already begins the word, so the "B" after it is lowered, and its
  // follower "a" stays untouched.
  EXPECT_EQ(Take(StringTitleCase(Arg("\x82" "aBC dEF"))), "\x82" "abc Def");
}
