// Helpers of the string-function tests: arguments that release themselves and
// results read as text and released.
#pragma once
#include <string>

#include "base/strings/string.h"

namespace texttest {

// An argument string, released at scope end; nil for "".
class Arg {
 public:
  Arg(const char* t) : s_(vx::str::makeC(t)) {}  // NOLINT: implicit on purpose
  Arg(const std::string& t) : s_(vx::str::make(t.data(), static_cast<int32_t>(t.size()))) {}  // NOLINT
  ~Arg() { vx::str::release(s_); }
  Arg(const Arg&) = delete;
  Arg& operator=(const Arg&) = delete;
  operator RuntimeString*() const { return s_; }  // NOLINT

 private:
  RuntimeString* s_;
};

// The text of a result, which is released.
inline std::string Take(RuntimeString* r) {
  std::string t(vx::str::text(r), static_cast<size_t>(vx::str::length(r)));
  vx::str::release(r);
  return t;
}

}  // namespace texttest
