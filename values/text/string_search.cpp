// The byte searches: a first-byte scan for short needles and texts, a
// Boyer-Moore-Horspool search for the rest, in exact and folded forms.
#include "values/text/string_search.h"

#include <cstring>

#include "values/text/text_locale.h"

namespace vx {
namespace text {

namespace {
// The Horspool search pays for its table when the needle has at least 5 bytes
// and the text offers at least 81 start positions.
bool worthHorspool(int32_t n, int32_t m, int32_t from) { return m >= 5 && n - m + 1 - from >= 81; }
}  // namespace

int32_t FindExact(const unsigned char* s, int32_t n, const unsigned char* f, int32_t m, int32_t from) {
  if (from < 0) from = 0;
  if (m < 1 || from > n - m) return -1;
  if (!worthHorspool(n, m, from)) {
    const unsigned char* p = s + from;
    const unsigned char* last = s + (n - m);
    while (p <= last) {
      p = static_cast<const unsigned char*>(std::memchr(p, f[0], static_cast<size_t>(last - p + 1)));
      if (!p) return -1;
      if (std::memcmp(p + 1, f + 1, static_cast<size_t>(m - 1)) == 0) return static_cast<int32_t>(p - s);
      ++p;
    }
    return -1;
  }
  int32_t skip[256];
  for (int32_t& k : skip) k = m;
  for (int32_t i = 0; i < m - 1; ++i) skip[f[i]] = m - 1 - i;
  const unsigned char lastByte = f[m - 1];
  for (int32_t pos = from; pos <= n - m;) {
    unsigned char c = s[pos + m - 1];
    if (c == lastByte && std::memcmp(s + pos, f, static_cast<size_t>(m - 1)) == 0) return pos;
    pos += skip[c];
  }
  return -1;
}

int32_t FindFolded(const unsigned char* s, int32_t n, const unsigned char* f, int32_t m, int32_t from,
                   const unsigned char* fold) {
  if (from < 0) from = 0;
  if (m < 1 || from > n - m) return -1;
  auto matches = [&](int32_t pos, int32_t count) {
    for (int32_t i = 0; i < count; ++i)
      if (fold[s[pos + i]] != fold[f[i]]) return false;
    return true;
  };
  if (!worthHorspool(n, m, from)) {
    const unsigned char first = fold[f[0]];
    for (int32_t pos = from; pos <= n - m; ++pos)
      if (fold[s[pos]] == first && matches(pos, m)) return pos;
    return -1;
  }
  int32_t skip[256];
  for (int32_t& k : skip) k = m;
  // Indexed by the folded byte, so both cases of a letter skip alike.
  for (int32_t i = 0; i < m - 1; ++i) skip[fold[f[i]]] = m - 1 - i;
  const unsigned char lastByte = fold[f[m - 1]];
  for (int32_t pos = from; pos <= n - m;) {
    unsigned char c = fold[s[pos + m - 1]];
    if (c == lastByte && matches(pos, m - 1)) return pos;
    pos += skip[c];
  }
  return -1;
}

TextSearch::TextSearch(RuntimeString* s, RuntimeString* find, Mode mode)
    : s_(reinterpret_cast<const unsigned char*>(str::text(s))),
      n_(str::length(s)),
      f_(reinterpret_cast<const unsigned char*>(str::text(find))),
      m_(str::length(find)) {
  const LocaleTables& t = Locale();
  if (mode == kExact) return;
  stepChars_ = t.dbcs;
  if (!t.dbcs) {
    folded_ = true;
    return;
  }
  // A double-byte system compares upper-cased copies byte for byte.
  upperS_.assign(reinterpret_cast<const char*>(s_), static_cast<size_t>(n_));
  upperF_.assign(reinterpret_cast<const char*>(f_), static_cast<size_t>(m_));
  UpperInPlace(reinterpret_cast<unsigned char*>(&upperS_[0]), n_);
  UpperInPlace(reinterpret_cast<unsigned char*>(&upperF_[0]), m_);
  s_ = reinterpret_cast<const unsigned char*>(upperS_.data());
  f_ = reinterpret_cast<const unsigned char*>(upperF_.data());
}

int32_t TextSearch::Next(int32_t from) const {
  if (m_ < 1) return -1;
  if (folded_) return FindFolded(s_, n_, f_, m_, from, Locale().upper);
  if (!stepChars_) return FindExact(s_, n_, f_, m_, from);
  // Whole characters: candidates only where a character starts.
  const LocaleTables& t = Locale();
  const unsigned char* end = s_ + n_;
  for (int32_t pos = from < 0 ? 0 : from; pos <= n_ - m_;) {
    if (s_[pos] == f_[0] && std::memcmp(s_ + pos, f_, static_cast<size_t>(m_)) == 0) return pos;
    pos += CharLength(t, s_ + pos, end);
  }
  return -1;
}

int32_t TextSearch::ByteOfChar(int32_t k) const {
  const LocaleTables& t = Locale();
  const unsigned char* end = s_ + n_;
  int32_t b = 0;
  while (k > 0 && b < n_) {
    b += CharLength(t, s_ + b, end);
    --k;
  }
  return b;
}

int32_t TextSearch::CharOfByte(int32_t target) const {
  const LocaleTables& t = Locale();
  const unsigned char* end = s_ + n_;
  int32_t b = 0, k = 0;
  while (b < target && b < n_) {
    b += CharLength(t, s_ + b, end);
    ++k;
  }
  return k;
}

}  // namespace text
}  // namespace vx
