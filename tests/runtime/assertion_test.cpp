// The assertion box and the show-message box: their texts, captions and styles,
// and what the user's answer does.
#include <gtest/gtest.h>

#include "base/memory/assertion.h"
#include "tests/runtime/box_capture.h"

using namespace vx;

TEST(Assertion, ShowsTheReportTextWithOkCancelAndStopIcon) {
  vxtest::BoxCapture boxes;
  // The arguments are the kind, the file and the line, and they reappear in the text in that
  // order.
  ReportAssertion(131, "objects", 1234);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  const vxtest::Box& box = boxes.boxes()[0];
  EXPECT_EQ(box.text,
            "Failed Assertion: 131\nPress OK to Continue\nPress Cancel to Quit.\n\n"
            "Please report what caused this error\nalong with the information below.\n\n"
            " objects : 1234");
  EXPECT_EQ(box.caption, "");
  // 273 is 256 + 16 + 1: second button as default, stop icon, and OK with Cancel.
  EXPECT_EQ(box.style, 273u);
}

TEST(Assertion, KindIsShownAsSixteenBitsAndAMissingFileAsEmpty) {
  vxtest::BoxCapture boxes;
  // Only the low 16 bits, 0x8000, are kept and read as signed, which gives -32768.
  ReportAssertion(0x18000, nullptr, 7);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  // Searching backwards from position 0 can match only at the start, so this checks a prefix.
  EXPECT_EQ(boxes.boxes()[0].text.rfind("Failed Assertion: -32768\n", 0), 0u);
  EXPECT_NE(boxes.boxes()[0].text.find("\n\n  : 7"), std::string::npos);
}

// The capture is created inside the statement so that the Quit answer applies in the process that
// is expected to exit.
TEST(AssertionDeath, CancelEndsTheProcessWithCodeZero) {
  EXPECT_EXIT(
      {
        vxtest::BoxCapture quit(ScriptedAnswer::Quit);
        ReportAssertion(4, "string", 23);
      },
      testing::ExitedWithCode(0), "");
}

TEST(ShowMessage, InformationBoxCaptionedMessage) {
  vxtest::BoxCapture boxes;
  ShowMessage("Hello");
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, "Hello");
  EXPECT_EQ(boxes.boxes()[0].caption, "Message");
  // 64 is the information icon with a lone OK button.
  EXPECT_EQ(boxes.boxes()[0].style, 64u);
}

TEST(ShowMessage, TheInstalledCaptionIsUsed) {
  vxtest::BoxCapture boxes;
  SetMessageOwner([]() -> void* { return nullptr; });
  SetMessageCaption([]() -> const char* { return "My App"; });
  ShowMessage("Hi");
  // Both callbacks are removed before the ASSERT, which could leave the test early and pass them
  // on to later tests.
  SetMessageOwner(nullptr);
  SetMessageCaption(nullptr);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].caption, "My App");
}
