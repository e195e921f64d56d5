// Captures message boxes for a test: each box's text, caption and style, and the
// answer to give.
#pragma once
#include <string>
#include <vector>

#include "base/memory/message_box_script.h"

namespace vxtest {

struct Box {
  std::string text, caption;
  unsigned style;
};

class BoxCapture {
 public:
  explicit BoxCapture(vx::ScriptedAnswer answer = vx::ScriptedAnswer::Continue) {
    answer_ = answer;
    boxes_.clear();
    vx::SetMessageBoxHook(&Hook);
  }
  ~BoxCapture() { vx::SetMessageBoxHook(nullptr); }
  const std::vector<Box>& boxes() const { return boxes_; }

 private:
  static vx::ScriptedAnswer Hook(const char* text, const char* caption, unsigned style) {
    boxes_.push_back({text, caption, style});
    return answer_;
  }
  static inline std::vector<Box> boxes_;
  static inline vx::ScriptedAnswer answer_;
};

}  // namespace vxtest
