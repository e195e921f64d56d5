// What the readable sources of descriptions share: the compact integer and
// counted string they are encoded in, a bounded reader of those, and the
// words, quoted texts and numbers of their lines.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vxtools {
namespace text {

void Compact(std::vector<unsigned char>& out, int32_t v);
void Counted(std::vector<unsigned char>& out, const std::string& s);

// Reads compact integers and counted strings; false past the end.
class Input {
 public:
  Input(const std::vector<unsigned char>& b, size_t from) : b_(b), at_(from) {}
  bool Compact(int32_t* v);
  bool Text(std::string* s);
  bool Byte(unsigned char* c);
  size_t Left() const { return b_.size() - at_; }

 private:
  const std::vector<unsigned char>& b_;
  size_t at_;
};

std::string Trim(const std::string& s);
// A quoted text from position i (at the quote), in which \" is a quote, \\ a
// backslash, \n and \r line breaks; false when unterminated.
bool Quoted(const std::string& s, size_t* i, std::string* out);
// The trimmed text, or the quoted text it is.
bool Value(const std::string& raw, std::string* out);
// The next word of a line from *i: a quoted text, or a bare word, which ends
// at a space or a quote; Broken for an unterminated quoted text.
enum class Word { End, Bare, Quoted, Broken };
Word NextWord(const std::string& s, size_t* i, std::string* out);
// Words of a line: bare words and quoted texts.
bool Words(const std::string& s, std::vector<std::string>* out);
bool Number(const std::string& s, int32_t* v);
std::string Quote(const std::string& s);

}  // namespace text
}  // namespace vxtools
