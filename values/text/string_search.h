// The byte searches under InStr, Replace and the field functions.
#pragma once
#include <cstdint>
#include <string>

#include "base/strings/string.h"

namespace vx {
namespace text {

// Index of the first occurrence of f (m bytes, m >= 1) in s (n bytes) at or
// after from, or -1. Folded compares bytes through the fold table.
int32_t FindExact(const unsigned char* s, int32_t n, const unsigned char* f, int32_t m, int32_t from);
int32_t FindFolded(const unsigned char* s, int32_t n, const unsigned char* f, int32_t m, int32_t from,
                   const unsigned char* fold);

// One search of find in s, prepared once for repeated use. Case-insensitive:
// through the upper-case table, or on a double-byte system over upper-cased
// copies, stepping over whole characters. Exact: the bytes as they are.
class TextSearch {
 public:
  enum Mode { kIgnoreCase, kExact };
  TextSearch(RuntimeString* s, RuntimeString* find, Mode mode);
  // Byte index of the next occurrence at or after from, or -1.
  int32_t Next(int32_t from) const;
  int32_t findLength() const { return m_; }
  // Character positions of a double-byte text (0-based, both ways).
  int32_t ByteOfChar(int32_t k) const;
  int32_t CharOfByte(int32_t b) const;

 private:
  const unsigned char* s_;
  int32_t n_;
  const unsigned char* f_;
  int32_t m_;
  void prepareSkip(const unsigned char* fold);

  bool stepChars_ = false;
  bool folded_ = false;
  const unsigned char* fold_ = nullptr;
  bool haveSkip_ = false;
  int32_t skip_[256];
  std::string upperS_, upperF_;
};

}  // namespace text
}  // namespace vx
