// The runtime's own Japanese conversions against the C library's iconv, over
// random texts of JIS X 0208 characters, ASCII and half-width katakana, and
// over random bytes (which must convert without reading past their end).
#include <gtest/gtest.h>
#include <errno.h>
#include <iconv.h>

#include <random>
#include <string>
#include <vector>

#include "system/encodings/japanese.h"

using namespace vx::encodings;

namespace {
// iconv of a whole text; false when iconv refuses any of it.
bool iconvText(const char* to, const char* from, const std::string& in, std::string* out) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  std::string buffer(in.size() * 4 + 16, '\0');
  char* src = const_cast<char*>(in.data());
  size_t left = in.size();
  char* dst = &buffer[0];
  size_t room = buffer.size();
  size_t r = iconv(cd, &src, &left, &dst, &room);
  bool ok = r != static_cast<size_t>(-1);
  if (ok) iconv(cd, nullptr, nullptr, &dst, &room);
  iconv_close(cd);
  if (!ok) return false;
  out->assign(buffer.data(), static_cast<size_t>(dst - buffer.data()));
  return true;
}

std::string through(std::string (*f)(const unsigned char*, size_t), const std::string& bytes) {
  std::vector<unsigned char> exact(bytes.begin(), bytes.end());
  return f(exact.data(), exact.size());
}

// A random EUC-JP text of characters iconv knows: JIS X 0208 pairs and ASCII
// (without backslash and tilde, which Shift_JIS reads as yen and overline),
// and half-width katakana when asked.
std::string randomEuc(std::mt19937& random, size_t characters, bool katakana) {
  std::uniform_int_distribution<int> kind(0, katakana ? 2 : 1), row(0x21, 0x74), cell(0x21, 0x7E),
      ascii(0x20, 0x7D), kana(0xA1, 0xDF);
  std::string text;
  while (text.size() < characters * 2) {
    int k = kind(random);
    std::string one;
    if (k == 0) {
      one += static_cast<char>(row(random) + 0x80);
      one += static_cast<char>(cell(random) + 0x80);
      std::string check;
      if (!iconvText("UTF-8", "EUC-JP", one, &check)) continue;  // an unassigned cell
    } else if (k == 1) {
      int c = ascii(random);
      if (c == '\\') continue;
      one += static_cast<char>(c);
    } else {
      one += '\x8E';
      one += static_cast<char>(kana(random));
    }
    text += one;
  }
  return text;
}
}  // namespace

TEST(JapaneseIconv, EucAndShiftJisAgreeWithIconv) {
  std::mt19937 random(2022);
  for (int round = 0; round < 200; ++round) {
    std::string euc = randomEuc(random, 1 + round % 40, true);
    std::string sjis;
    ASSERT_TRUE(iconvText("SHIFT_JIS", "EUC-JP", euc, &sjis));
    ASSERT_EQ(through(EucJpToShiftJis, euc), sjis) << round;
    ASSERT_EQ(through(ShiftJisToEucJp, sjis), euc) << round;
  }
}

TEST(JapaneseIconv, Iso2022JpAgreesWithIconv) {
  std::mt19937 random(1993);
  for (int round = 0; round < 200; ++round) {
    std::string euc = randomEuc(random, 1 + round % 40, false);
    if (round % 7 == 0) euc += "\nline two\r\n";
    std::string sjis, iso;
    ASSERT_TRUE(iconvText("SHIFT_JIS", "EUC-JP", euc, &sjis));
    ASSERT_TRUE(iconvText("ISO-2022-JP", "EUC-JP", euc, &iso));
    // iconv's escapes back to ASCII differ from ours ("(B" against "(J"), so
    // each side reads the other's text.
    ASSERT_EQ(through(Iso2022JpToShiftJis, iso), sjis) << round;
    std::string ours = through(ShiftJisToIso2022Jp, sjis);
    std::string back;
    ASSERT_TRUE(iconvText("EUC-JP", "ISO-2022-JP", ours, &back)) << round;
    ASSERT_EQ(back, euc) << round;
  }
}

// Random bytes: any input converts, and whatever iconv can read of it comes
// out as iconv says.
TEST(JapaneseIconv, RandomBytes) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> byte(0, 255), length(0, 24);
  for (int round = 0; round < 3000; ++round) {
    std::string bytes;
    for (int i = length(random); i > 0; --i) bytes += static_cast<char>(byte(random));
    std::string a = through(EucJpToShiftJis, bytes);
    std::string b = through(ShiftJisToEucJp, bytes);
    std::string c = through(Iso2022JpToShiftJis, bytes);
    std::string d = through(ShiftJisToIso2022Jp, bytes);
    GuessJapanese(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    EXPECT_LE(b.size(), bytes.size() * 2);
    EXPECT_LE(d.size(), bytes.size() * 4 + 3);
    std::string viaIconv;
    if (bytes.find('\\') == std::string::npos && bytes.find('~') == std::string::npos &&
        iconvText("SHIFT_JIS", "EUC-JP", bytes, &viaIconv)) {
      EXPECT_EQ(a, viaIconv) << round;
    }
    if (bytes.find('\\') == std::string::npos && bytes.find('~') == std::string::npos &&
        iconvText("EUC-JP", "SHIFT_JIS", bytes, &viaIconv)) {
      EXPECT_EQ(b, viaIconv) << round;
    }
  }
}
