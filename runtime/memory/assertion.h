// The assertion path every internal-consistency check reports through, and the
// runtime's one "show message" box.
#pragma once
#include <cstdint>

namespace vx {

// Shows "Failed Assertion: <kind> ..." with OK (continue: returns) and Cancel
// (ends the process, exit code 0). file is the source name without extension;
// nil shows as empty.
void ReportAssertion(int kind, const char* file, int line);

// The assertion code of internal-consistency failures.
constexpr int kAssertConsistency = 131;

// The information box for the user. Its owner and caption depend on the window
// layer, which installs a provider; without one there is no owner and the
// caption is "Message".
void ShowMessage(const char* text);

struct MessageOwnerProvider {
  void* (*owner)();             // the window to own the box, or nil
  const char* (*caption)();     // the caption, or nil for "Message"
};
void SetMessageOwnerProvider(const MessageOwnerProvider& provider);

}  // namespace vx
