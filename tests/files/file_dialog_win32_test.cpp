// The real open and save dialogs, answered from outside as a user would: a
// second thread finds the dialog window of this process, types the file name
// into it and presses OK (or Cancel).
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <string>
#include <thread>

#include "base/strings/string.h"
#include "files/files_layer.h"
#include "files/folderitem/folder_item.h"
#include "files/folderitem/folder_item_routines.h"
#include "runtime/objects/objects.h"
#include "runtime/startup/startup_settings.h"
#include "tests/core/settings_builder.h"
#include "tests/files/runtime_strings.h"
#include "tests/files/temp_folder.h"

using filestest::Arg;

namespace {
constexpr int kFileNameCombo = 0x47C;  // the file name box of the dialog
constexpr int kFileNameEdit = 0x480;   // its older form

// Shared between the test and its helper thread. The test sets fileName before the thread starts
// and reads found and title after join, so the plain strings are not touched by both sides at
// once.
struct Answer {
  std::string fileName;  // typed before OK; empty: press Cancel
  std::atomic<bool> found{false};
  std::string title;
};

// Callback for EnumWindows. FALSE ends the enumeration at the first match, TRUE goes on to the
// next window. The HWND behind param is written only on a match, so the caller's null stays when
// no dialog is up.
BOOL CALLBACK FindDialog(HWND window, LPARAM param) {
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  char cls[64] = {};
  GetClassNameA(window, cls, sizeof cls);
  // #32770 is the window class Windows gives its standard dialogs. The process check keeps a
  // dialog of some other program from being answered, and the visibility check skips one that is
  // still being created.
  if (process == GetCurrentProcessId() && std::string(cls) == "#32770" && IsWindowVisible(window)) {
    *reinterpret_cast<HWND*>(param) = window;
    return FALSE;
  }
  return TRUE;
}

// Waits for the dialog (up to 20 s), answers it and returns.
void AnswerWhenShown(Answer* answer) {
  // 400 rounds of 50 ms make the 20 seconds. If they run out, found stays false.
  for (int i = 0; i < 400; ++i) {
    HWND dialog = nullptr;
    EnumWindows(FindDialog, reinterpret_cast<LPARAM>(&dialog));
    if (dialog) {
      char title[128] = {};
      GetWindowTextA(dialog, title, sizeof title);
      answer->title = title;
      answer->found = true;
      Sleep(200);  // let the dialog finish filling itself in
      if (answer->fileName.empty()) {
        // Posted, not sent: the call returns at once and the dialog handles the command in its own
        // message loop, on the thread that opened it.
        PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
      } else {
        // SetDlgItemTextA returns zero when the dialog has no control of that number, and then the
        // older edit box is tried.
        if (!SetDlgItemTextA(dialog, kFileNameCombo, answer->fileName.c_str())) {
          SetDlgItemTextA(dialog, kFileNameEdit, answer->fileName.c_str());
        }
        PostMessageA(dialog, WM_COMMAND, IDOK, 0);
      }
      return;
    }
    Sleep(50);
  }
}

std::string PathOf(RuntimeObject* item) {
  RuntimeString* p = reinterpret_cast<vx::FolderItemObject*>(item)->path;
  return std::string(vx::str::text(p), static_cast<size_t>(vx::str::length(p)));
}

class FileDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vx::InstallFiles();
    // Passing null deletes the variable. Left set, it could answer the request by script and no
    // real dialog would appear.
    SetEnvironmentVariableA("VX_FILEDIALOG", nullptr);
  }
  filestest::TempFolder folder_;
};
}  // namespace

TEST_F(FileDialogTest, OpenDialogChoosesAnExistingFile) {
  filestest::WriteFile(folder_ / "pick.txt", "x");
  Answer answer;
  answer.fileName = folder_ / "pick.txt";
  // The helper must be running before the dialog is asked for, because the request does not return
  // until the dialog closes.
  std::thread user(AnswerWhenShown, &answer);
  RuntimeObject* chosen = RuntimeGetOpenFolderItem(Arg("Text"));
  user.join();
  ASSERT_TRUE(answer.found) << "no dialog was shown";
  ASSERT_NE(chosen, nullptr);
  EXPECT_EQ(PathOf(chosen), folder_ / "pick.txt");
  vx::ReleaseObject(chosen);
}

TEST_F(FileDialogTest, CancelGivesNil) {
  // fileName stays empty, which makes the helper press Cancel.
  Answer answer;
  std::thread user(AnswerWhenShown, &answer);
  RuntimeObject* chosen = RuntimeGetSaveFolderItem(Arg("Text"), Arg("untitled.txt"));
  user.join();
  ASSERT_TRUE(answer.found) << "no dialog was shown";
  EXPECT_EQ(chosen, nullptr);
}

TEST_F(FileDialogTest, SaveDialogNamesANewFileWithoutMakingIt) {
  Answer answer;
  answer.fileName = folder_ / "saved.txt";
  std::thread user(AnswerWhenShown, &answer);
  // The typed name replaces the suggested one, so "ignored" must not show up in the result.
  RuntimeObject* chosen = RuntimeGetSaveFolderItem(nullptr, Arg("ignored"));
  user.join();
  ASSERT_TRUE(answer.found) << "no dialog was shown";
  ASSERT_NE(chosen, nullptr);
  EXPECT_EQ(PathOf(chosen), folder_ / "saved.txt");
  EXPECT_FALSE(filestest::FileExists(folder_ / "saved.txt"));
  vx::ReleaseObject(chosen);
}

TEST_F(FileDialogTest, SaveDialogAddsTheFilterExtension) {
  // Settings with one file type, Text, of the extensions .txt and .log.
  std::vector<unsigned char> settings = {1, 0, 0, 0, 0, 0, 0, 0, 0};
  // One file type follows, as four counted strings: name, two codes and the extension list.
  coretest::PutCompact(settings, 1);
  for (const char* field : {"Text", "TEXT", "ttxt", ".txt;.log"}) coretest::PutCounted(settings, field);
  coretest::PutCompact(settings, 0);
  settings.push_back(0);
  coretest::PutCounted(settings, "");
  vx::ResetApplicationSettings();
  ASSERT_TRUE(vx::ReadApplicationSettings(settings.data(), static_cast<int32_t>(settings.size())));

  Answer answer;
  // Typed without an extension: the first one of ".txt;.log" is added, so "plain" becomes
  // "plain.txt".
  answer.fileName = folder_ / "plain";
  std::thread user(AnswerWhenShown, &answer);
  RuntimeObject* chosen = RuntimeGetSaveFolderItem(Arg("Text"), nullptr);
  user.join();
  // Reset ahead of the assertions, since a failing ASSERT leaves the test at once and would carry
  // these settings into later tests.
  vx::ResetApplicationSettings();
  ASSERT_TRUE(answer.found) << "no dialog was shown";
  ASSERT_NE(chosen, nullptr);
  EXPECT_EQ(PathOf(chosen), folder_ / "plain.txt");
  vx::ReleaseObject(chosen);
}
