// Tokens of statement text, identifier and number tests, quoted strings.
#include "db/sql/sql_tokenizer.h"

#include <cstring>

#include "base/strings/string.h"

namespace vx {
namespace sql {
namespace {

// Bytes whose value as a signed byte is 32 or less: blanks, controls, 0x80-0xFF.
bool IsBlank(char c) { return static_cast<signed char>(c) <= 32; }

// ";" ends a word too, so that a statement may end with one.
bool EndsWord(char c) { return IsBlank(c) || std::strchr("(),<=>.;", c) != nullptr; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The value of one hex digit in either case, or -1 for another byte; Next relies on the -1 to turn
// down a malformed X'..' literal.
int HexDigit(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

// Skips blanks, then lets the first byte choose the kind of token. Blanks include NUL, so the
// strchr tests below never match their own terminator.
std::string Tokenizer::Next() {
  if (hasBack_) {
    hasBack_ = false;
    return std::move(back_);
  }
  const size_t n = text_.size();
  while (at_ < n && IsBlank(text_[at_])) ++at_;
  if (at_ >= n) return std::string();
  const size_t start = at_;
  const char c = text_[at_];
  // Takes "<=", ">=" and "<>" as one token, but "=<" as two, because "=" is always cut alone.
  if (c == '<' || c == '>') {
    ++at_;
    if (at_ < n && (text_[at_] == '=' || (c == '<' && text_[at_] == '>'))) ++at_;
    return text_.substr(start, at_ - start);
  }
  if (std::strchr("(),.=;", c)) {
    ++at_;
    return std::string(1, c);
  }
  // A bracketed name loses its brackets here and may hold blanks and punctuation; without a "]" it
  // runs to the end of the text.
  if (c == '[') {
    size_t close = text_.find(']', start + 1);
    if (close == std::string::npos) close = n;
    at_ = close < n ? close + 1 : n;
    return text_.substr(start + 1, close - start - 1);
  }
  if ((c == 'x' || c == 'X') && start + 1 < n && text_[start + 1] == '\'') {
    // X'hex': the bytes as a text literal, for values no quoted text holds.
    size_t close = text_.find('\'', start + 2);
    // An even distance from the "x" to the closing quote means whole pairs of digits: in X'4142'
    // it is 6, and the token becomes 'AB'. A byte 27 is doubled, so that Unquote gives it back as
    // one quote. A literal that fails falls through and is read as a plain word.
    if (close != std::string::npos && (close - start) % 2 == 0) {
      std::string literal = "'";
      bool hex = true;
      for (size_t i = start + 2; hex && i < close; i += 2) {
        int hi = HexDigit(text_[i]), lo = HexDigit(text_[i + 1]);
        hex = hi >= 0 && lo >= 0;
        if (!hex) break;
        char b = static_cast<char>(hi << 4 | lo);
        literal += b == '\'' ? std::string("''") : std::string(1, b);
      }
      if (hex) {
        at_ = close + 1;
        return literal + "'";
      }
    }
  }
  // The token keeps its quotes and its doubled quotes, which is how IsQuoted knows it and why
  // Unquote is needed. An unclosed string runs to the end.
  if (c == '\'') {
    ++at_;
    while (at_ < n) {
      if (text_[at_] == '\'') {
        if (at_ + 1 < n && text_[at_ + 1] == '\'') {
          at_ += 2;
          continue;
        }
        ++at_;
        break;
      }
      ++at_;
    }
    return text_.substr(start, at_ - start);
  }
  // Dots are not counted, so "1.2.3" is one token, and a "-" with no digit after it is a token by
  // itself.
  if (IsDigit(c) || c == '-') {
    ++at_;
    while (at_ < n && (IsDigit(text_[at_]) || text_[at_] == '.')) ++at_;
    return text_.substr(start, at_ - start);
  }
  while (at_ < n && !EndsWord(text_[at_])) ++at_;
  return text_.substr(start, at_ - start);
}

void Tokenizer::PutBack(std::string token) {
  back_ = std::move(token);
  hasBack_ = true;
}

std::string Tokenizer::Peek() {
  std::string t = Next();
  PutBack(t);
  return t;
}

// There is room for one token only: when text follows the ";", that text is put back and the ";"
// stays taken.
bool Tokenizer::AtEnd() {
  std::string t = Next();
  if (t == ";") {
    std::string after = Next();
    if (after.empty()) return true;
    PutBack(std::move(after));
    return false;
  }
  if (t.empty()) return true;
  PutBack(std::move(t));
  return false;
}

bool IsWord(const std::string& token, const char* keyword) {
  return str::compareFolded(token.data(), static_cast<int32_t>(token.size()), keyword,
                            static_cast<int32_t>(std::strlen(keyword))) == 0;
}

bool IsIdentifier(const std::string& token) {
  if (token.empty()) return false;
  auto letter = [](unsigned char b) { return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || b >= 129; };
  if (!letter(static_cast<unsigned char>(token[0]))) return false;
  for (size_t i = 1; i < token.size(); ++i) {
    unsigned char b = static_cast<unsigned char>(token[i]);
    if (!letter(b) && !IsDigit(static_cast<char>(b)) && b != '#' && b != '_' && b != ' ') return false;
  }
  return true;
}

bool IsIntegerToken(const std::string& token) {
  if (token.empty()) return false;
  for (char c : token)
    if (!IsDigit(c)) return false;
  return true;
}

bool IsQuoted(const std::string& token) { return !token.empty() && token[0] == '\''; }

std::string Unquote(const std::string& token) {
  std::string out;
  size_t end = token.size();
  // The closing quote may be absent in an unclosed string, and a lone quote must not count as its
  // own closing one.
  if (end >= 2 && token[end - 1] == '\'') --end;
  for (size_t i = 1; i < end; ++i) {
    out += token[i];
    if (token[i] == '\'' && i + 1 < end && token[i + 1] == '\'') ++i;
  }
  return out;
}

}  // namespace sql
}  // namespace vx
