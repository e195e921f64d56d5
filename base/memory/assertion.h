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

// The information box for the user. Its owner comes from the window layer
// (the modal window list, the MDI frame, the document windows) and its caption
// from start-up (the application title in MDI mode); whichever is not
// installed gives no owner, or the caption "Message".
void ShowMessage(const char* text);

using MessageOwnerRoutine = void* (*)();         // the window to own the box, or nil
using MessageCaptionRoutine = const char* (*)();  // the caption, or nil for "Message"
void SetMessageOwner(MessageOwnerRoutine owner);
void SetMessageCaption(MessageCaptionRoutine caption);

}  // namespace vx
