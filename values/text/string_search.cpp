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

// The shift for each byte (folded when fold is given) that ends a window.
void skipTable(const unsigned char* f, int32_t m, const unsigned char* fold, int32_t* skip) {
  for (int i = 0; i < 256; ++i) skip[i] = m;
  // The last byte is left out, since its shift would be 0 and the search would stand still. Later
  // occurrences overwrite earlier ones, leaving the smallest shift: for "abcab", a gives 1, c
  // gives 2, b gives 3 and other bytes give 5.
  for (int32_t i = 0; i < m - 1; ++i) skip[fold ? fold[f[i]] : f[i]] = m - 1 - i;
}

// Lets memchr jump to each first-byte candidate and compares the rest there. Needs m of at least
// 1.
int32_t plainExact(const unsigned char* s, int32_t n, const unsigned char* f, int32_t m, int32_t from) {
  const unsigned char* p = s + from;
  const unsigned char* last = s + (n - m);
  while (p <= last) {
    // The count covers only start positions where the whole needle still fits, so the compare
    // below stays inside the text.
    p = static_cast<const unsigned char*>(std::memchr(p, f[0], static_cast<size_t>(last - p + 1)));
    if (!p) return -1;
    if (std::memcmp(p + 1, f + 1, static_cast<size_t>(m - 1)) == 0) return static_cast<int32_t>(p - s);
    ++p;
  }
  return -1;
}

// Tests the last byte of each window first, then the m - 1 before it. After a mismatch the window
// moves by the shift of its last text byte, wherever the mismatch was, so skip must come from this
// same needle.
int32_t horspoolExact(const unsigned char* s, int32_t n, const unsigned char* f, int32_t m, int32_t from,
                      const int32_t* skip) {
  const unsigned char lastByte = f[m - 1];
  for (int32_t pos = from; pos <= n - m;) {
    unsigned char c = s[pos + m - 1];
    if (c == lastByte && std::memcmp(s + pos, f, static_cast<size_t>(m - 1)) == 0) return pos;
    pos += skip[c];
  }
  return -1;
}

bool foldedEqual(const unsigned char* a, const unsigned char* b, int32_t count, const unsigned char* fold) {
  for (int32_t i = 0; i < count; ++i)
    if (fold[a[i]] != fold[b[i]]) return false;
  return true;
}

int32_t plainFolded(const unsigned char* s, int32_t n, const unsigned char* f, int32_t m, int32_t from,
                    const unsigned char* fold) {
  const unsigned char first = fold[f[0]];
  for (int32_t pos = from; pos <= n - m; ++pos)
    if (fold[s[pos]] == first && foldedEqual(s + pos + 1, f + 1, m - 1, fold)) return pos;
  return -1;
}

// As horspoolExact, but each text byte is folded before it indexes skip; the table must therefore
// be built with the same fold.
int32_t horspoolFolded(const unsigned char* s, int32_t n, const unsigned char* f, int32_t m, int32_t from,
                       const unsigned char* fold, const int32_t* skip) {
  const unsigned char lastByte = fold[f[m - 1]];
  for (int32_t pos = from; pos <= n - m;) {
    unsigned char c = fold[s[pos + m - 1]];
    if (c == lastByte && foldedEqual(s + pos, f, m - 1, fold)) return pos;
    pos += skip[c];
  }
  return -1;
}
}  // namespace

int32_t FindExact(const unsigned char* s, int32_t n, const unsigned char* f, int32_t m, int32_t from) {
  if (from < 0) from = 0;
  // Also rejects a needle longer than the text: n - m is then negative and from is at least 0.
  if (m < 1 || from > n - m) return -1;
  if (!worthHorspool(n, m, from)) return plainExact(s, n, f, m, from);
  // Built anew on each call; TextSearch keeps its table for repeated searches instead.
  int32_t skip[256];
  skipTable(f, m, nullptr, skip);
  return horspoolExact(s, n, f, m, from, skip);
}

int32_t FindFolded(const unsigned char* s, int32_t n, const unsigned char* f, int32_t m, int32_t from,
                   const unsigned char* fold) {
  if (from < 0) from = 0;
  if (m < 1 || from > n - m) return -1;
  if (!worthHorspool(n, m, from)) return plainFolded(s, n, f, m, from, fold);
  int32_t skip[256];
  skipTable(f, m, fold, skip);
  return horspoolFolded(s, n, f, m, from, fold, skip);
}

// Holds pointers into both strings without taking a reference, so they must outlive the search in
// the modes that make no copies.
TextSearch::TextSearch(RuntimeString* s, RuntimeString* find, Mode mode)
    : s_(reinterpret_cast<const unsigned char*>(str::text(s))),
      n_(str::length(s)),
      f_(reinterpret_cast<const unsigned char*>(str::text(find))),
      m_(str::length(find)) {
  const LocaleTables& t = Locale();
  // Exact mode returns before stepChars_ is set, so it goes byte by byte on a double-byte system
  // as well.
  if (mode == kExact) {
    prepareSkip(nullptr);
    return;
  }
  stepChars_ = t.dbcs;
  if (!t.dbcs) {
    folded_ = true;
    fold_ = t.upper;
    prepareSkip(fold_);
    return;
  }
  // A double-byte system compares upper-cased copies byte for byte.
  upperS_.assign(reinterpret_cast<const char*>(s_), static_cast<size_t>(n_));
  upperF_.assign(reinterpret_cast<const char*>(f_), static_cast<size_t>(m_));
  UpperInPlace(reinterpret_cast<unsigned char*>(&upperS_[0]), n_);
  UpperInPlace(reinterpret_cast<unsigned char*>(&upperF_[0]), m_);
  // From here on the pointers refer to the object's own strings, so a copied or moved TextSearch
  // would not have pointers to its own text.
  s_ = reinterpret_cast<const unsigned char*>(upperS_.data());
  f_ = reinterpret_cast<const unsigned char*>(upperF_.data());
}

// Decides for a search from 0, which has the most start positions; Next decides again for its own
// from.
void TextSearch::prepareSkip(const unsigned char* fold) {
  // One table for every search of a Replace or a field walk.
  haveSkip_ = m_ >= 5 && n_ - m_ + 1 >= 81;
  if (haveSkip_) skipTable(f_, m_, fold, skip_);
}

int32_t TextSearch::Next(int32_t from) const {
  if (from < 0) from = 0;
  if (m_ < 1 || from > n_ - m_) return -1;
  if (!stepChars_) {
    // Near the end too few starts remain for the table to pay: with 100 bytes and a needle of 5, a
    // search from 15 still has 81 and uses it, one from 16 has 80 and scans plainly.
    const bool horspool = haveSkip_ && worthHorspool(n_, m_, from);
    if (folded_)
      return horspool ? horspoolFolded(s_, n_, f_, m_, from, fold_, skip_) : plainFolded(s_, n_, f_, m_, from, fold_);
    return horspool ? horspoolExact(s_, n_, f_, m_, from, skip_) : plainExact(s_, n_, f_, m_, from);
  }
  // Whole characters: candidates only where a character starts.
  const LocaleTables& t = Locale();
  const unsigned char* end = s_ + n_;
  // From must be the start of a character, because the walk counts its steps from there. Stepping
  // by single bytes could match the second byte of one character as the start of another.
  for (int32_t pos = from; pos <= n_ - m_;) {
    if (s_[pos] == f_[0] && std::memcmp(s_ + pos, f_, static_cast<size_t>(m_)) == 0) return pos;
    pos += CharLength(t, s_ + pos, end);
  }
  return -1;
}

// Stops at the text's length when k is past the end, which StringDBCSInStr uses to reject a start
// that is too large.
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

// Counts the characters that start before target, so a target of 2 after one double-byte character
// gives 1.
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
