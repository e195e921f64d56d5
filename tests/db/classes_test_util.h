// Helpers of the database classes' tests: results taken as text, and
// argument strings that live as long as the test.
#pragma once
#include <string>
#include <vector>

#include "base/strings/string.h"

namespace vx {
namespace db {
namespace test {

// The text of a result, whose reference is released.
inline std::string Take(RuntimeString* s) {
  std::string t(str::text(s) ? str::text(s) : "", size_t(str::length(s)));
  str::release(s);
  return t;
}

class Strings {
 public:
  Strings() = default;
  Strings(const Strings&) = delete;
  Strings& operator=(const Strings&) = delete;
  ~Strings() {
    for (RuntimeString* s : held_) str::release(s);
  }
  RuntimeString* operator()(const std::string& t) {
    held_.push_back(str::make(t.data(), int32_t(t.size())));
    return held_.back();
  }

 private:
  std::vector<RuntimeString*> held_;
};

}  // namespace test
}  // namespace db
}  // namespace vx
