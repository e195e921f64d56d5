// InStr in its three forms, Replace and ReplaceAll.
#include <cstring>
#include <string>
#include <vector>

#include "values/text/string_functions.h"
#include "values/text/string_search.h"
#include "values/text/text_locale.h"

namespace {
using vx::text::TextSearch;

// One byte on a single-byte system: a scan, with no search to prepare.
int32_t inStrByte(int32_t start, RuntimeString* s, unsigned char c, TextSearch::Mode mode) {
  const unsigned char* t = reinterpret_cast<const unsigned char*>(vx::str::text(s));
  const int32_t n = vx::str::length(s);
  // The caller has already brought start into 1..n, so the memchr count is at least 1. With start
  // 3 in a string of 5 bytes it scans 3 bytes from offset 2; the result is measured from t, not
  // from the scan's beginning.
  if (mode == TextSearch::kExact) {
    const void* at = std::memchr(t + start - 1, c, static_cast<size_t>(n - start + 1));
    return at ? static_cast<int32_t>(static_cast<const unsigned char*>(at) - t) + 1 : 0;
  }
  const unsigned char* upper = vx::text::Locale().upper;
  // Both sides go through the same upper-case table, so a match ignores case whichever side holds
  // the capital.
  const unsigned char want = upper[c];
  for (int32_t i = start - 1; i < n; ++i)
    if (upper[t[i]] == want) return i + 1;
  return 0;
}

// The order of the tests decides the edge cases: a null s gives 0 even when find is null too, and
// a null find gives start back as it came, before it is raised to 1.
int32_t inStr(int32_t start, RuntimeString* s, RuntimeString* find, TextSearch::Mode mode) {
  if (!s) return 0;
  if (!find) return start;
  if (start < 1) start = 1;
  if (start > vx::str::length(s)) return 0;
  // The byte scan is kept to single-byte systems because on a double-byte one the wanted byte may
  // be the second half of a character.
  if (vx::str::length(find) == 1 && !vx::text::Locale().dbcs)
    return inStrByte(start, s, static_cast<unsigned char>(vx::str::text(find)[0]), mode);
  TextSearch search(s, find, mode);
  // The search works in 0-based byte offsets and reports a miss as a negative number, hence the
  // shift by one on the way in and out.
  int32_t at = search.Next(start - 1);
  return at < 0 ? 0 : at + 1;
}
}  // namespace

extern "C" {

int32_t StringInStr(int32_t start, RuntimeString* s, RuntimeString* find) {
  return inStr(start, s, find, TextSearch::kIgnoreCase);
}

// Unlike StringInStr, this compares bytes exactly, so "a" does not find "A".
int32_t StringInStrB(int32_t start, RuntimeString* s, RuntimeString* find) {
  return inStr(start, s, find, TextSearch::kExact);
}

// On a double-byte system start and result count characters.
int32_t StringDBCSInStr(int32_t start, RuntimeString* s, RuntimeString* find) {
  if (!vx::text::Locale().dbcs) return StringInStr(start, s, find);
  if (!s) return 0;
  if (!find) return start;
  if (start < 1) start = 1;
  TextSearch search(s, find, TextSearch::kIgnoreCase);
  int32_t from = search.ByteOfChar(start - 1);
  // This test needs the converted offset: the length counts bytes, while start counts characters.
  if (from >= vx::str::length(s)) return 0;
  int32_t at = search.Next(from);
  // The hit is turned back into characters: "a" behind one double-byte character lies at byte 2,
  // which is character 1, so the result is 2.
  return at < 0 ? 0 : search.CharOfByte(at) + 1;
}

RuntimeString* StringReplace(RuntimeString* s, RuntimeString* find, RuntimeString* replacement) {
  if (!s || !find) return vx::str::handOut(s);
  TextSearch search(s, find, TextSearch::kIgnoreCase);
  int32_t at = search.Next(0);
  if (at < 0) return vx::str::handOut(s);
  const char* text = vx::str::text(s);
  int32_t n = vx::str::length(s), m = vx::str::length(find);
  std::string out;
  out.reserve(static_cast<size_t>(n - m + vx::str::length(replacement)));
  out.append(text, static_cast<size_t>(at));
  out.append(vx::str::text(replacement), static_cast<size_t>(vx::str::length(replacement)));
  // The match is taken to be as long as find, m bytes, so the rest of the text begins at at + m.
  out.append(text + at + m, static_cast<size_t>(n - at - m));
  return vx::str::make(out.data(), static_cast<int32_t>(out.size()));
}

// Searching goes on after each inserted replacement, so replaced text is
// never searched again. The occurrences are found first and the result is
// written once into a string of its final length.
RuntimeString* StringReplaceAll(RuntimeString* s, RuntimeString* find, RuntimeString* replacement) {
  if (!s || !find) return vx::str::handOut(s);
  TextSearch search(s, find, TextSearch::kIgnoreCase);
  const int32_t n = vx::str::length(s), m = vx::str::length(find), w = vx::str::length(replacement);
  std::vector<int32_t> found;
  // Resuming at at + m keeps matches from overlapping: "aa" is found once in "aaa".
  for (int32_t at = search.Next(0); at >= 0; at = search.Next(at + m)) found.push_back(at);
  if (found.empty()) return vx::str::handOut(s);
  // Computed in 64 bits, since many matches with a long replacement can pass the 32-bit range. For
  // "a-b-c" with "-" replaced by "+++" it is 5 + 2 * (3 - 1) = 9.
  const int64_t size = n + static_cast<int64_t>(found.size()) * (w - m);
  // Deleting the whole text leaves size 0, which is returned as null.
  if (size < 1) return nullptr;
  if (size > INT32_MAX) return nullptr;  // beyond what a string can hold
  RuntimeString* out = vx::str::make(nullptr, static_cast<int32_t>(size));
  if (!out) return nullptr;
  const char* text = vx::str::text(s);
  const char* with = vx::str::text(replacement);
  char* dst = reinterpret_cast<char*>(out->buffer + 1);
  int32_t pos = 0;
  // pos is the first source byte not yet copied; each round copies the gap up to the match, then
  // the replacement. The bytes written must add up to size exactly.
  for (int32_t at : found) {
    std::memcpy(dst, text + pos, static_cast<size_t>(at - pos));
    dst += at - pos;
    std::memcpy(dst, with, static_cast<size_t>(w));
    dst += w;
    pos = at + m;
  }
  std::memcpy(dst, text + pos, static_cast<size_t>(n - pos));
  return out;
}

}  // extern "C"
