// The shared source text helpers.
#include "tools/windows/source_text.h"

#include <cstdlib>

namespace vxtools {
namespace text {

// Writes and reads the integers and length-prefixed strings of binary descriptions, and splits,
// unquotes and quotes the text of source lines. The first byte of an integer holds six bits of
// magnitude, the sign in 0x40 and a continuation flag in 0x80; later bytes hold seven bits each,
// lowest first. Input advances its position as it reads, even in a read that then fails, so
// callers stop at the first false. NextWord and Quoted likewise move the caller's index past what
// they took, which lets Words walk a line by calling again.
void Compact(std::vector<unsigned char>& out, int32_t v) {
  // Negating as unsigned keeps INT32_MIN defined: its magnitude is 0x80000000, which has no
  // positive int32_t.
  uint32_t magnitude = v < 0 ? 0u - static_cast<uint32_t>(v) : static_cast<uint32_t>(v);
  unsigned char sign = (v < 0 && v != INT32_MIN) ? 0x40 : 0;
  // For example 100 is 0x64: the low six bits give 0x24 and 1 remains, so the bytes become A4 01.
  // -1 is the single byte 41.
  out.push_back(static_cast<unsigned char>((magnitude & 0x3F) | sign));
  magnitude >>= 6;
  while (magnitude) {
    out.back() |= 0x80;
    out.push_back(static_cast<unsigned char>(magnitude & 0x7F));
    magnitude >>= 7;
  }
}

void Counted(std::vector<unsigned char>& out, const std::string& s) {
  Compact(out, static_cast<int32_t>(s.size()));
  out.insert(out.end(), s.begin(), s.end());
}

bool Input::Compact(int32_t* v) {
  uint32_t magnitude = 0;
  int shift = 0;
  bool negative = false;
  // Five bytes carry 6 + 4 * 7 = 34 bits, enough for 32; a fifth byte that still asks for another
  // is refused.
  for (int i = 0; i < 5; ++i) {
    if (at_ >= b_.size()) return false;
    unsigned char c = b_[at_++];
    if (i == 0) {
      negative = (c & 0x40) != 0;
      magnitude = c & 0x3F;
      shift = 6;
    } else {
      magnitude |= static_cast<uint32_t>(c & 0x7F) << shift;
      shift += 7;
    }
    if (!(c & 0x80)) {
      *v = static_cast<int32_t>(negative ? 0u - magnitude : magnitude);
      return true;
    }
  }
  return false;
}

bool Input::Text(std::string* s) {
  int32_t n;
  if (!Compact(&n)) return false;
  // A zero or negative length reads as an empty text and takes no further bytes.
  if (n < 1) {
    s->clear();
    return true;
  }
  // Compared with what is left rather than by adding to at_, so a huge length cannot wrap around.
  if (static_cast<size_t>(n) > b_.size() - at_) return false;
  s->assign(reinterpret_cast<const char*>(&b_[at_]), static_cast<size_t>(n));
  at_ += static_cast<size_t>(n);
  return true;
}

bool Input::Byte(unsigned char* c) {
  if (at_ >= b_.size()) return false;
  *c = b_[at_++];
  return true;
}

std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

bool Quoted(const std::string& s, size_t* i, std::string* out) {
  out->clear();
  for (size_t k = *i + 1; k < s.size(); ++k) {
    char c = s[k];
    if (c == '"') {
      *i = k + 1;
      return true;
    }
    if (c == '\\' && k + 1 < s.size()) {
      char n = s[++k];
      out->push_back(n == 'n' ? '\n' : n == 'r' ? '\r' : n);
    } else {
      out->push_back(c);
    }
  }
  return false;
}

bool Value(const std::string& raw, std::string* out) {
  std::string v = Trim(raw);
  if (!v.empty() && v[0] == '"') {
    size_t i = 0;
    // Only blanks may follow the closing quote: "a" b is refused.
    return Quoted(v, &i, out) && Trim(v.substr(i)).empty();
  }
  *out = v;
  return true;
}

Word NextWord(const std::string& s, size_t* i, std::string* out) {
  while (*i < s.size() && (s[*i] == ' ' || s[*i] == '\t' || s[*i] == '\r')) ++*i;
  if (*i >= s.size()) return Word::End;
  if (s[*i] == '"') return Quoted(s, i, out) ? Word::Quoted : Word::Broken;
  size_t e = s.find_first_of(" \t\r\"", *i);
  if (e == std::string::npos) e = s.size();
  *out = s.substr(*i, e - *i);
  *i = e;
  return Word::Bare;
}

bool Words(const std::string& s, std::vector<std::string>* out) {
  size_t i = 0;
  std::string w;
  for (Word kind; (kind = NextWord(s, &i, &w)) != Word::End;) {
    if (kind == Word::Broken) return false;
    out->push_back(w);
  }
  return true;
}

bool Number(const std::string& s, int32_t* v) {
  if (s.empty()) return false;
  char* end = nullptr;
  long long n = std::strtoll(s.c_str(), &end, 10);
  // Trailing characters as in 12x leave *end nonzero. A number too large for long long comes back
  // as its limit, which the range test refuses.
  if (*end || n < INT32_MIN || n > INT32_MAX) return false;
  *v = static_cast<int32_t>(n);
  return true;
}

std::string Quote(const std::string& s) {
  std::string q = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') q.push_back('\\');
    // Line breaks must be escaped because the sources are parsed line by line.
    if (c == '\n') {
      q += "\\n";
      continue;
    }
    if (c == '\r') {
      q += "\\r";
      continue;
    }
    q.push_back(c);
  }
  return q + "\"";
}

}  // namespace text
}  // namespace vxtools
