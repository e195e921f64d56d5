// Runtime strings in the files tests: a result taken into a std::string, and
// a string argument that lives for one call.
#pragma once
#include <cstdint>
#include <string>

#include "base/strings/string.h"

namespace filestest {

// Takes the caller's reference of a routine's string result.
inline std::string Take(RuntimeString* s) {
  std::string out(vx::str::text(s), static_cast<size_t>(vx::str::length(s)));
  vx::str::release(s);
  return out;
}

struct Arg {
  explicit Arg(const std::string& s) : s_(vx::str::make(s.data(), static_cast<int32_t>(s.size()))) {}
  ~Arg() { vx::str::release(s_); }
  operator RuntimeString*() const { return s_; }
  RuntimeString* s_;
};

}  // namespace filestest
