// The string functions, number conversions and Japanese conversion against
// their standard-library peers, on the same inputs with results consumed.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#if VX_WIN32
#include <windows.h>
#else
#include <iconv.h>
#endif

#include "base/strings/string.h"
#include "bench/bench.h"
#include "system/encodings/text_encoding.h"
#include "values/numbers/numbers.h"
#include "values/text/string_functions.h"

namespace {

// 1 MB of words with the needle near the end.
std::string Megabyte() {
  std::string s;
  const char* words[] = {"lorem ", "ipsum ", "dolor ", "sit ", "amet, ", "consectetur ", "adipiscing ", "elit. "};
  // The fixed seed gives the same text on every run, so times can be compared.
  uint32_t x = 7;
  while (s.size() < (1u << 20)) {
    x = x * 1103515245u + 12345u;
    // The low bits of this generator repeat after a few steps, so the word is chosen from bit 16
    // up. The first x is 3429651764, which shifts to 52332, and 52332 % 8 = 4 picks "amet, ".
    s += words[(x >> 16) % 8];
  }
  // The last word can overshoot, so the text is cut to exactly 1,048,576 bytes.
  s.resize(1u << 20);
  // Replaces 12 bytes with 12, keeping the size. The needle starts at offset 1,048,476 and no word
  // contains it, so a search has to cross nearly the whole text.
  s.replace(s.size() - 100, 12, "needle found");
  return s;
}

void Search(const std::string& text) {
  RuntimeString* s = vx::str::make(text.data(), static_cast<int32_t>(text.size()));
  RuntimeString* find = vx::str::makeC("needle found");
  // Upper case against a lower-case text, so this search matches only when case is ignored.
  RuntimeString* findUpper = vx::str::makeC("NEEDLE FOUND");
  const int kRounds = 20;
  int32_t at = 0;
  double ours = bench::Time([&] {
    // The positions are added up so that every call has a result that is used.
    for (int i = 0; i < kRounds; ++i) at += StringInStrB(1, s, find);
  });
  size_t pos = 0;
  double peer = bench::Time([&] {
    for (int i = 0; i < kRounds; ++i) pos += text.find("needle found");
  });
  bench::Keep(at);
  bench::Keep(pos);
  bench::Report("InStrB 1 MB, 12-byte needle", ours, "std::string::find", peer);
  ours = bench::Time([&] {
    for (int i = 0; i < kRounds; ++i) at += StringInStr(1, s, findUpper);
  });
  // The peer time is still the one from the exact search above; it was not measured again.
  bench::Report("InStr (case ignored) 1 MB, 12-byte needle", ours, "std::string::find (exact)", peer);
  // A call that finds its byte at once costs nanoseconds: enough of them to
  // be timed well.
  const int kByteRounds = 1000000;
  // The text begins with "amet, ", so the first 'e' is at offset 2 and the time is nearly all the
  // cost of the call itself.
  RuntimeString* e = vx::str::makeC("e");
  ours = bench::Time([&] {
    for (int i = 0; i < kByteRounds; ++i) at += StringInStr(1, s, e);
  });
  peer = bench::Time([&] {
    for (int i = 0; i < kByteRounds; ++i) pos += text.find('e');
  });
  bench::Report("InStr (case ignored) 1 byte, found early", ours, "std::string::find (exact)", peer);
  vx::str::release(e);
  vx::str::release(find);
  vx::str::release(findUpper);
  vx::str::release(s);
}

// The text is all lower case, so the search that ignores case and the exact one of the peer find
// the same places. Each match grows the result by two bytes, from 5 to 7.
void Replace(const std::string& text) {
  RuntimeString* s = vx::str::make(text.data(), static_cast<int32_t>(text.size()));
  RuntimeString* find = vx::str::makeC("dolor");
  RuntimeString* with = vx::str::makeC("DOLOURS");
  size_t total = 0;
  double ours = bench::Time([&] {
    RuntimeString* r = StringReplaceAll(s, find, with);
    total += vx::str::length(r);
    vx::str::release(r);
  });
  double peer = bench::Time([&] {
    // The standard way to replace every occurrence without quadratic moves.
    std::string out;
    out.reserve(text.size());
    size_t from = 0, at;
    while ((at = text.find("dolor", from)) != std::string::npos) {
      // Copies what lies between two matches, then the replacement, and goes on after the match.
      // In "sit dolor elit", at is 4: "sit " and "DOLOURS" are appended and from becomes 9,
      // leaving " elit" for the append after the loop.
      out.append(text, from, at - from);
      out += "DOLOURS";
      from = at + 5;
    }
    out.append(text, from, std::string::npos);
    total += out.size();
  });
  bench::Keep(total);
  bench::Report("ReplaceAll 1 MB (case ignored)", ours, "std::string find+append (exact)", peer);
  vx::str::release(find);
  vx::str::release(with);
  vx::str::release(s);
}

void Mid(const std::string& text) {
  RuntimeString* s = vx::str::make(text.data(), static_cast<int32_t>(text.size()));
  const int kOps = 200000;
  size_t total = 0;
  double ours = bench::Time([&] {
    for (int i = 0; i < kOps; ++i) {
      // Strides of 4099 scatter the starts: i = 244 gives 1,000,156, which wraps to 156. The
      // largest product, 819,795,901, fits an int, and the last possible start leaves more than 40
      // bytes. StringMid3 counts from 1 and substr from 0, hence the 1 added here only.
      RuntimeString* r = StringMid3(s, 1 + (i * 4099) % 1000000, 40);
      total += vx::str::length(r);
      vx::str::release(r);
    }
  });
  double peer = bench::Time([&] {
    for (int i = 0; i < kOps; ++i) {
      std::string r = text.substr(static_cast<size_t>((i * 4099) % 1000000), 40);
      total += r.size();
    }
  });
  bench::Keep(total);
  bench::Report("Mid 40 bytes of 1 MB x200k", ours, "std::string::substr", peer);
  vx::str::release(s);
}

std::vector<std::string> NumberTexts() {
  std::vector<std::string> texts;
  uint32_t x = 99;
  char buf[64];
  for (int i = 0; i < 1000; ++i) {
    x = x * 1103515245u + 12345u;
    // Gives values from -999.999 to 999.999 in steps of a thousandth, the sign coming from bit 24
    // of x.
    double v = static_cast<double>(x % 1000000) / 1000.0 * ((x >> 24) % 2 ? -1 : 1);
    // Every third text is in exponent form and the others are plain, so the parsers meet both:
    // 123.456 is written as "123.456" or as "1.235e+02".
    std::snprintf(buf, sizeof buf, i % 3 ? "%.6g" : "%.3e", v);
    texts.push_back(buf);
  }
  return texts;
}

void Numbers() {
  std::vector<std::string> texts = NumberTexts();
  std::vector<RuntimeString*> strings;
  for (auto& t : texts) strings.push_back(vx::str::makeC(t.c_str()));
  // 200 rounds over 1,000 texts make the 200k of the report.
  const int kRounds = 200;
  double sum = 0;
  double ours = bench::Time([&] {
    for (int r = 0; r < kRounds; ++r)
      for (RuntimeString* s : strings) sum += StringVal(s);
  });
  double peer = bench::Time([&] {
    for (int r = 0; r < kRounds; ++r)
      for (auto& t : texts) sum += std::strtod(t.c_str(), nullptr);
  });
  bench::Keep(sum);
  bench::Report("StringVal x200k", ours, "strtod", peer);

  std::vector<double> values;
  // Parsed once outside the timing, so both sides below format the same doubles.
  for (RuntimeString* s : strings) values.push_back(StringVal(s));
  size_t total = 0;
  ours = bench::Time([&] {
    for (int r = 0; r < 100; ++r)
      for (double v : values) {
        RuntimeString* t = StringStr(v);
        total += vx::str::length(t);
        vx::str::release(t);
      }
  });
  peer = bench::Time([&] {
    char buf[64];
    // snprintf returns the length it wrote, which matches the str::length added on the other side.
    for (int r = 0; r < 100; ++r)
      for (double v : values) total += static_cast<size_t>(std::snprintf(buf, sizeof buf, "%.7f", v));
  });
  bench::Keep(total);
  bench::Report("StringStr x100k", ours, "snprintf %.7f", peer);

  // Both patterns are made once, outside the timing. Each value is then formatted with both, so
  // the 100k in the report counts values, not calls.
  RuntimeString* grouped = vx::str::makeC("#,##0.00");
  RuntimeString* sci = vx::str::makeC("0.000E+");
  ours = bench::Time([&] {
    for (int r = 0; r < 100; ++r)
      for (double v : values) {
        RuntimeString* t = StringFormat(v, grouped);
        RuntimeString* u = StringFormat(v, sci);
        total += vx::str::length(t) + vx::str::length(u);
        vx::str::release(t);
        vx::str::release(u);
      }
  });
  peer = bench::Time([&] {
    char buf[64];
    for (int r = 0; r < 100; ++r)
      for (double v : values) {
        // Writes no thousands separators, which "#,##0.00" can; the values stay within plus and
        // minus 1000, so that hardly comes into play.
        total += static_cast<size_t>(std::snprintf(buf, sizeof buf, "%.2f", v));
        total += static_cast<size_t>(std::snprintf(buf, sizeof buf, "%.3E", v));
      }
  });
  bench::Keep(total);
  bench::Report("StringFormat #,##0.00 and 0.000E+ x100k", ours, "snprintf %.2f and %.3E", peer);
  vx::str::release(grouped);
  vx::str::release(sci);
  for (RuntimeString* s : strings) vx::str::release(s);
}

// Shift_JIS text: hiragana, kanji and ASCII, 256 KB.
std::string ShiftJisText() {
  std::string s;
  const char* pieces[] = {"\x82\xA0\x82\xA2\x82\xA4", "\x93\xFA\x96\x7B\x8C\xEA", "abc ", "\x83\x65\x83\x4C\x83\x58\x83\x67", "\r\n"};
  uint32_t x = 3;
  // Stops at the first whole piece that reaches 262,144 bytes, so the text may run up to 7 bytes
  // over. Unlike Megabyte it is not cut to size, since a cut could split a two-byte character.
  while (s.size() < (256u << 10)) {
    x = x * 1103515245u + 12345u;
    s += pieces[(x >> 16) % 5];
  }
  return s;
}

void Japanese() {
  std::string sjis = ShiftJisText();
  const auto* p = reinterpret_cast<const unsigned char*>(sjis.data());
  size_t total = 0;
  double ours = bench::Time([&] { total += vx::encodings::Convert(932, 65001, p, sjis.size()).size(); });
#if !VX_WIN32
  double peer = bench::Time([&] {
    iconv_t cd = iconv_open("UTF-8", "CP932");
    // Three bytes of room for each input byte are enough: a one-byte character takes at most three
    // in UTF-8, and so does a two-byte one.
    std::string out(sjis.size() * 3, '\0');
    char* in = const_cast<char*>(sjis.data());
    size_t left = sjis.size(), room = out.size();
    char* dst = &out[0];
    iconv(cd, &in, &left, &dst, &room);
    iconv_close(cd);
    // iconv lowers room by what it writes, so the difference is the size of the output, not of the
    // buffer.
    total += out.size() - room;
  });
  bench::Report("Shift_JIS to UTF-8 256 KB", ours, "iconv", peer);
#else
  double peer = bench::Time([&] {
    // Goes through UTF-16, as the Windows calls offer no direct way. Each conversion is made
    // twice, first with no buffer to learn the size, then to fill it. The lengths are passed
    // explicitly, so no terminator is counted.
    int units = MultiByteToWideChar(932, 0, sjis.data(), static_cast<int>(sjis.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(units), L'\0');
    MultiByteToWideChar(932, 0, sjis.data(), static_cast<int>(sjis.size()), &wide[0], units);
    int bytes = WideCharToMultiByte(65001, 0, wide.data(), units, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(65001, 0, wide.data(), units, &out[0], bytes, nullptr, nullptr);
    total += out.size();
  });
  bench::Report("Shift_JIS to UTF-8 256 KB", ours, "MultiByteToWideChar+WideCharToMultiByte", peer);
#endif
  // Timed on both platforms but reported only where iconv gives a peer to set beside it.
  double euc = bench::Time([&] { total += vx::encodings::Convert(932, vx::encodings::kEucJp, p, sjis.size()).size(); });
#if !VX_WIN32
  double peerEuc = bench::Time([&] {
    iconv_t cd = iconv_open("EUC-JP", "SHIFT_JIS");
    // Two bytes of room for each input byte are enough here, as the characters of this text take
    // no more than two in EUC-JP.
    std::string out(sjis.size() * 2, '\0');
    char* in = const_cast<char*>(sjis.data());
    size_t left = sjis.size(), room = out.size();
    char* dst = &out[0];
    iconv(cd, &in, &left, &dst, &room);
    iconv_close(cd);
    total += out.size() - room;
  });
  bench::Report("Shift_JIS to EUC-JP 256 KB", euc, "iconv", peerEuc);
#else
  (void)euc;
#endif
  // Takes in the output sizes of every conversion above, so none of the results goes unused.
  bench::Keep(total);
}

}  // namespace

int main() {
  // One text serves the three string benchmarks; each takes it by const reference and makes its
  // own RuntimeString from it.
  std::string text = Megabyte();
  Search(text);
  Replace(text);
  Mid(text);
  Numbers();
  Japanese();
  return 0;
}
