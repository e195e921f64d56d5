// The assertion path and the one routine that shows the user a message.
#include "base/memory/assertion.h"

#include <cstdio>

#include "base/platform/platform.h"

namespace vx {

namespace {
MessageOwnerRoutine gOwner = nullptr;
MessageCaptionRoutine gCaption = nullptr;

constexpr unsigned kAssertionStyle = 273;  // OK/Cancel, stop icon, Cancel default
constexpr unsigned kMessageStyle = 64;     // OK, information icon
}  // namespace

void ReportAssertion(int kind, const char* file, int line) {
  char text[256];
  std::snprintf(text, sizeof text,
                "Failed Assertion: %d\nPress OK to Continue\nPress Cancel to Quit.\n\n"
                "Please report what caused this error\nalong with the information below.\n\n"
                " %s : %d",
                static_cast<int>(static_cast<int16_t>(kind)), file ? file : "", line);
  if (PlatformMessageBox(nullptr, text, "", kAssertionStyle) == kIdCancel) {
    PlatformExitProcess(0);
  }
}

void SetMessageOwner(MessageOwnerRoutine owner) { gOwner = owner; }
void SetMessageCaption(MessageCaptionRoutine caption) { gCaption = caption; }

void ShowMessage(const char* text) {
  void* owner = gOwner ? gOwner() : nullptr;
  const char* caption = gCaption ? gCaption() : nullptr;
  PlatformMessageBox(owner, text ? text : "", caption ? caption : "Message", kMessageStyle);
}

}  // namespace vx
