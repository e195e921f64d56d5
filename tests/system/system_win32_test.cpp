// The keyboard, mouse, screens, cursors, MsgBox and Gestalt routines in the
// product, under the virtual display.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "base/memory/message_box_script.h"
#include "base/strings/string.h"
#include "runtime/objects/objects.h"
#include "runtime/startup/startup.h"
#include "system/cursors/cursors.h"
#include "system/screens/screens.h"
#include "ui/windows/window_hooks.h"

namespace vx {
void InstallWindows();
}

extern "C" {
// These are declared by hand with C linkage, so the linker matches them by name alone: a signature
// that differs from the definition would still link and then misbehave at run time.
RuntimeObject* getKeyboardObject();
uint32_t keyboardAsyncKeyDown(RuntimeObject*, int32_t);
uint32_t asyncModifierKeyGetter(RuntimeObject*, int32_t);
uint32_t modifierKeyGetter(RuntimeObject*, int32_t);
int32_t getMouseX();
int32_t getMouseY();
uint32_t getMouseDown();
void RuntimeMsgBox(RuntimeString*);
uint32_t systemGestalt(RuntimeObject*, RuntimeString*, int32_t*);
RuntimeObject* getSystemObject();
}

namespace {
// Outlives a single test, so a test that counts entries has to clear it first.
std::vector<std::string> gBoxes;
// Stores each box as "caption|text", with a null pointer becoming an empty part: caption "Message"
// with null text gives "Message|".
vx::ScriptedAnswer Capture(const char* text, const char* caption, unsigned) {
  gBoxes.push_back(std::string(caption ? caption : "") + "|" + (text ? text : ""));
  return vx::ScriptedAnswer::Continue;
}

struct SystemTest : ::testing::Test {
  // Runs before every test in the fixture, so InstallWindows must tolerate repeated calls in one
  // process.
  void SetUp() override { vx::InstallWindows(); }
};
}  // namespace

TEST_F(SystemTest, OneScreenOnTheVirtualDisplay) {
  ASSERT_EQ(getScreenCount(), 1);
  RuntimeObject* s = getScreen(0);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(screenLeftGetter(s, 0), 0);
  EXPECT_EQ(screenTopGetter(s, 0), 0);
  EXPECT_EQ(screenWidthGetter(s, 0), 1280);
  EXPECT_EQ(screenHeightGetter(s, 0), 1024);
  // A lower bound, so displays of 24 and 32 bits both pass.
  EXPECT_GE(screenDepthGetter(s, 0), 24);
  RuntimeObject* again = getScreen(0);
  // Both calls give the same object, but each hands over a reference of its own, hence the two
  // releases below.
  EXPECT_EQ(again, s);
  EXPECT_EQ(getScreen(1), nullptr);
  EXPECT_EQ(getScreen(-1), nullptr);
  vx::ReleaseObject(s);
  vx::ReleaseObject(again);
  // After this, getScreen has to build its object again. The new pointer is not compared with the
  // old one, since a freed address may be reused.
  vx::ForgetScreens();
  RuntimeObject* rebuilt = getScreen(0);
  EXPECT_NE(rebuilt, nullptr);
  vx::ReleaseObject(rebuilt);
}

TEST_F(SystemTest, SystemCursorsAndTheApplicationCursor) {
  RuntimeObject* arrow = getArrowCursor();
  RuntimeObject* beam = getIBeamCursor();
  RuntimeObject* watch = getWatchCursor();
  // LoadCursorA with a null instance returns a shared system handle, so handles can be compared
  // directly and are not destroyed here.
  auto handle = [](RuntimeObject* o) { return reinterpret_cast<vx::MouseCursorObject*>(o)->cursor; };
  EXPECT_EQ(handle(arrow), LoadCursorA(nullptr, IDC_ARROW));
  EXPECT_EQ(handle(beam), LoadCursorA(nullptr, IDC_IBEAM));
  EXPECT_EQ(handle(watch), LoadCursorA(nullptr, IDC_WAIT));
  EXPECT_EQ(std::string(vx::str::text(arrow->cls->name)), "MouseCursor");
  appMouseCursorSetter(nullptr, 0, beam);
  EXPECT_EQ(vx::ApplicationMouseCursor(), beam);
  // The setter takes effect at once: no message is pumped before the current cursor is read.
  EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_IBEAM));
  vx::ReleaseObject(beam);  // the application keeps its reference
  EXPECT_EQ(reinterpret_cast<vx::MouseCursorObject*>(vx::ApplicationMouseCursor())->cursor,
            LoadCursorA(nullptr, IDC_IBEAM));
  // Clears the application's cursor so that later tests do not inherit the beam.
  appMouseCursorSetter(nullptr, 0, nullptr);
  vx::ReleaseObject(arrow);
  vx::ReleaseObject(watch);
}

TEST_F(SystemTest, KeyboardAndMouseState) {
  RuntimeObject* k = getKeyboardObject();
  ASSERT_NE(k, nullptr);
  EXPECT_EQ(std::string(vx::str::text(k->cls->name)), "Sys$Keyboard");
  EXPECT_EQ(keyboardAsyncKeyDown(k, 10), 0u);  // code 10 names no key
  EXPECT_EQ(asyncModifierKeyGetter(k, 0x4), 0u);
  EXPECT_EQ(modifierKeyGetter(k, 0x200), 0u);
  // The point lies inside the 1280 by 1024 screen, so Windows does not clip it and the getters can
  // return it exactly.
  SetCursorPos(123, 234);
  EXPECT_EQ(getMouseX(), 123);
  EXPECT_EQ(getMouseY(), 234);
  EXPECT_EQ(getMouseDown(), 0u);
  vx::ReleaseObject(k);
}

TEST_F(SystemTest, MsgBoxShowsTheTextCaptionedMessage) {
  gBoxes.clear();
  vx::SetMessageBoxHook(Capture);
  RuntimeString* t = vx::str::makeC("Hello there");
  RuntimeMsgBox(t);
  RuntimeMsgBox(nullptr);
  // Unhooked before the assertions, because a failing ASSERT_EQ leaves the test at once and would
  // keep Capture installed.
  vx::SetMessageBoxHook(nullptr);
  vx::str::release(t);
  ASSERT_EQ(gBoxes.size(), 2u);
  EXPECT_EQ(gBoxes[0], "Message|Hello there");
  EXPECT_EQ(gBoxes[1], "Message|");
}

TEST_F(SystemTest, GestaltAnswersTheVersionAndNothingElse) {
  RuntimeObject* sys = getSystemObject();
  ASSERT_NE(sys, nullptr);
  RuntimeString* sysv = vx::str::makeC("sysv");
  RuntimeString* other = vx::str::makeC("abcd");
  // -1 marks the value as unwritten: a known selector must replace it, while an unknown one
  // returns 0 and leaves it alone.
  int32_t v = -1;
  EXPECT_EQ(systemGestalt(sys, sysv, &v), 1u);
  EXPECT_GT(v, 0x0400);
  v = -1;
  EXPECT_EQ(systemGestalt(sys, other, &v), 0u);
  EXPECT_EQ(v, -1);
  vx::str::release(sysv);
  vx::str::release(other);
  vx::ReleaseObject(sys);
}
