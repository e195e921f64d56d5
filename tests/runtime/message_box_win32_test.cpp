// Without a script the boxes are real Windows message boxes: found on screen by
// their caption, read, and answered by pressing a button, as a user would.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "base/memory/assertion.h"
#include "base/memory/message_box_script.h"

namespace {

struct Seen {
  std::string text;
  HICON icon = nullptr;
  int defaultButton = 0;
  bool found = false;
};

// The icon is the static control with the icon style; the default button is
// the push button with the default style.
BOOL CALLBACK ReadChild(HWND child, LPARAM param) {
  Seen* seen = reinterpret_cast<Seen*>(param);
  char cls[32] = {};
  GetClassNameA(child, cls, sizeof cls);
  LONG style = GetWindowLongA(child, GWL_STYLE);
  if (lstrcmpiA(cls, "Static") == 0 && (style & SS_TYPEMASK) == SS_ICON)
    seen->icon = reinterpret_cast<HICON>(SendMessageA(child, STM_GETICON, 0, 0));
  if (lstrcmpiA(cls, "Button") == 0 && (style & 0xF) == BS_DEFPUSHBUTTON)
    seen->defaultButton = GetDlgCtrlID(child);
  return TRUE;
}

// Waits for a dialog-class window with the caption, reads its message text and
// presses the button.
void Answer(const char* caption, int button, Seen* seen) {
  for (int i = 0; i < 500; ++i) {
    HWND box = FindWindowA("#32770", caption);
    if (box && IsWindowVisible(box)) {  // shown: its controls are filled in
      char text[512] = {};
      GetDlgItemTextA(box, 0xFFFF, text, sizeof text);  // the box's static text
      seen->text = text;
      EnumChildWindows(box, ReadChild, reinterpret_cast<LPARAM>(seen));
      seen->found = true;
      PostMessageA(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
      return;
    }
    Sleep(10);
  }
}

class RealBoxes : public testing::Test {
 protected:
  void SetUp() override { SetEnvironmentVariableA("VX_MESSAGEBOX", nullptr); }
  void TearDown() override { SetEnvironmentVariableA("VX_MESSAGEBOX", "log:continue"); }
};

TEST_F(RealBoxes, ShowMessageIsAnInformationBoxCaptionedMessage) {
  Seen seen;
  std::thread user(Answer, "Message", IDOK, &seen);
  vx::ShowMessage("The file could not be found.");
  user.join();
  ASSERT_TRUE(seen.found);
  EXPECT_EQ(seen.text, "The file could not be found.");
  EXPECT_EQ(seen.icon, LoadIconA(nullptr, IDI_INFORMATION));
  EXPECT_EQ(seen.defaultButton, IDOK);
}

TEST_F(RealBoxes, AssertionOkContinues) {
  Seen seen;
  std::thread user(Answer, "", IDOK, &seen);
  vx::ReportAssertion(131, "objects", 77);
  user.join();
  ASSERT_TRUE(seen.found);
  EXPECT_NE(seen.text.find("Failed Assertion: 131"), std::string::npos);
  EXPECT_NE(seen.text.find("objects : 77"), std::string::npos);
  EXPECT_EQ(seen.icon, LoadIconA(nullptr, IDI_HAND)) << "the stop icon";
  EXPECT_EQ(seen.defaultButton, IDCANCEL) << "Cancel is the default button";
}

TEST_F(RealBoxes, AssertionCancelEndsTheProcessWithCodeZero) {
  EXPECT_EXIT(
      {
        SetEnvironmentVariableA("VX_MESSAGEBOX", nullptr);
        Seen seen;
        std::thread user(Answer, "", IDCANCEL, &seen);
        user.detach();
        vx::ReportAssertion(4, "string", 33);
        std::exit(3);  // not reached: Cancel quits with 0
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
