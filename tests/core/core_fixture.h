// Helpers shared by the runtime core's tests: class records built at run time
// and a capture of the message boxes the runtime shows.
#pragma once
#include <string>
#include <vector>

#include "base/memory/message_box_script.h"
#include "base/strings/string.h"
#include "runtime/objects/class_records.h"
#include "runtime/objects/object_layout.h"

namespace coretest {

// An inline function's static is one object for the whole program, so the hook and the tests share
// this vector.
inline std::vector<std::string>& Boxes() {
  static std::vector<std::string> boxes;
  return boxes;
}

inline vx::ScriptedAnswer CaptureBox(const char* text, const char*, unsigned) {
  Boxes().push_back(text ? text : "");
  // Continue lets the code that raised the box carry on, so the test can look at the text
  // afterwards.
  return vx::ScriptedAnswer::Continue;
}

// Captures boxes for the life of the object.
struct BoxCapture {
  // Captures must not be nested: an inner one empties the texts and, when it ends, removes the
  // hook for the outer one too.
  BoxCapture() {
    Boxes().clear();
    vx::SetMessageBoxHook(CaptureBox);
  }
  ~BoxCapture() { vx::SetMessageBoxHook(nullptr); }
  // For "a.cpp" and 12 the text must start with "Failed Assertion" and end with " a.cpp : 12". The
  // leading space keeps "ba.cpp" from matching, and the size test keeps the subtraction from
  // wrapping.
  bool SawAssertion(const char* file, int line) const {
    std::string tail = std::string(" ") + file + " : " + std::to_string(line);
    for (const std::string& b : Boxes()) {
      if (b.find("Failed Assertion") == 0 && b.size() >= tail.size() &&
          b.compare(b.size() - tail.size(), tail.size(), tail) == 0) {
        return true;
      }
    }
    return false;
  }
};

inline ClassRecord* MakeClass(const char* name, ClassRecord* super = nullptr, uint32_t size = 24) {
  ClassRecord* cls = vx::NewClassRecord(name);
  cls->superclass = super;
  cls->instanceSize = size;
  return cls;
}

// The caller owns the returned reference and must release it.
inline RuntimeString* S(const char* text) { return vx::str::makeC(text); }

inline void AddHook(ClassRecord* cls, const char* name, void* routine, uint32_t id = 0) {
  RuntimeString* s = S(name);
  vx::PrependHook(cls, s, routine, id);
  vx::str::release(s);
}

inline void AddMethod(ClassRecord* cls, const char* name, void* routine) {
  RuntimeString* s = S(name);
  vx::AppendMethod(cls, s, routine);
  vx::str::release(s);
}

}  // namespace coretest
