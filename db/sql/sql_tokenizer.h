// The tokenizer of the SQL dialect: tokens cut one at a time from the front of
// a statement text, with one token of put-back. It walks the text by position
// and never copies what remains.
#pragma once
#include <cstddef>
#include <string>
#include <utility>

namespace vx {
namespace sql {

class Tokenizer {
 public:
  explicit Tokenizer(std::string text) : text_(std::move(text)) {}
  // The next token; the empty token at the end of the text.
  std::string Next();
  // Hands a token back whole: the next Next returns it unchanged (a bracketed
  // name with blanks, a quoted string) instead of reading it again.
  void PutBack(std::string token);
  // True when only blanks and at most one final ";" are left.
  bool AtEnd();
  // The token that follows without taking it.
  std::string Peek();

 private:
  const std::string text_;
  size_t at_ = 0;
  bool hasBack_ = false;
  std::string back_;
};

// A keyword comparison that ignores case (the folded order).
bool IsWord(const std::string& token, const char* keyword);
// First byte a letter or >= 129, then letters, digits, "#", "_", blanks or >= 129.
bool IsIdentifier(const std::string& token);
// Non-empty and every byte a digit.
bool IsIntegerToken(const std::string& token);
// A token of a quoted string: it begins with "'".
bool IsQuoted(const std::string& token);
// The text of a quoted token without its quotes, doubled quotes made single.
std::string Unquote(const std::string& token);

}  // namespace sql
}  // namespace vx
