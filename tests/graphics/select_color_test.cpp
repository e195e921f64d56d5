// The colour dialog, answered from outside as a user would: a helper thread
// finds the dialog of the test's thread, reads the red, green and blue fields
// it shows and presses OK or Cancel.
#include <windows.h>

#include <colordlg.h>
#include <gtest/gtest.h>

#include "graphics/color/select_color.h"

namespace {

struct Answer {
  DWORD thread;
  int button;  // IDOK or IDCANCEL
  UINT shown[3] = {~0u, ~0u, ~0u};
  bool found = false;
};

BOOL CALLBACK FindDialog(HWND hwnd, LPARAM param) {
  char cls[16] = {};
  GetClassNameA(hwnd, cls, sizeof cls);
  if (lstrcmpA(cls, "#32770") != 0 || !IsWindowVisible(hwnd)) return TRUE;
  *reinterpret_cast<HWND*>(param) = hwnd;
  return FALSE;
}

DWORD WINAPI Answerer(void* param) {
  Answer* a = static_cast<Answer*>(param);
  for (int tries = 0; tries < 500 && !a->found; ++tries) {
    HWND dialog = nullptr;
    EnumThreadWindows(a->thread, FindDialog, reinterpret_cast<LPARAM>(&dialog));
    if (dialog) {
      const int fields[3] = {COLOR_RED, COLOR_GREEN, COLOR_BLUE};
      for (int i = 0; i < 3; ++i) a->shown[i] = GetDlgItemInt(dialog, fields[i], nullptr, FALSE);
      a->found = true;
      PostMessageA(dialog, WM_COMMAND, a->button, 0);
    } else {
      Sleep(10);
    }
  }
  return 0;
}

bool RunDialog(uint32_t* color, Answer* a) {
  a->thread = GetCurrentThreadId();
  HANDLE t = CreateThread(nullptr, 0, Answerer, a, 0, nullptr);
  bool chosen = selectColor(color) != 0;
  WaitForSingleObject(t, 10000);
  CloseHandle(t);
  return chosen;
}

TEST(SelectColor, ConfirmedDialogShowsAndReturnsTheColour) {
  uint32_t color = 0x123456;
  Answer a;
  a.button = IDOK;
  EXPECT_TRUE(RunDialog(&color, &a));
  ASSERT_TRUE(a.found);
  // Red and blue reach the dialog in place: the device order was handed over.
  EXPECT_EQ(a.shown[0], 0x12u);
  EXPECT_EQ(a.shown[1], 0x34u);
  EXPECT_EQ(a.shown[2], 0x56u);
  EXPECT_EQ(color, 0x123456u);
}

TEST(SelectColor, CancelledDialogLeavesTheVariable) {
  uint32_t color = 0xABCDEF;
  Answer a;
  a.button = IDCANCEL;
  EXPECT_FALSE(RunDialog(&color, &a));
  EXPECT_TRUE(a.found);
  EXPECT_EQ(color, 0xABCDEFu);
}

TEST(SelectColor, NilReferenceIsRefused) { EXPECT_EQ(selectColor(nullptr), 0u); }

}  // namespace
