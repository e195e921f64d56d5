// Push buttons, check boxes, radio buttons and group boxes seen from outside:
// the window tree, their states after synthetic clicks and keys, and what
// their relays are told.
#include <gtest/gtest.h>
#include <windows.h>

#include "tests/ui/controls/control_window.h"
#include "ui/controls/buttons/button_panes.h"
#include "ui/panes/pane_state.h"

using namespace vx::ui;
using vxtest::LogRelay;
using vxtest::R;

namespace {
std::string ClassOf(HWND h) {
  char b[64] = {};
  GetClassNameA(h, b, sizeof b);
  return b;
}
std::string TextOf(HWND h) {
  char b[128] = {};
  GetWindowTextA(h, b, sizeof b);
  return b;
}
// A click as the user makes it: press and release inside the control.
void Click(HWND h) {
  SendMessageA(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  SendMessageA(h, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  vxtest::Pump();
}
void Key(HWND h, WPARAM vk) {
  SendMessageA(h, WM_KEYDOWN, vk, 0);
  SendMessageA(h, WM_KEYUP, vk, 0xC0000000);
  vxtest::Pump();
}
DWORD StyleOf(HWND h) { return static_cast<DWORD>(GetWindowLongA(h, GWL_STYLE)); }

struct ButtonControls : ::testing::Test {
  std::vector<std::string> log;
};
}  // namespace

TEST_F(ButtonControls, APushButtonIsAStandardButtonInsideARuntimePane) {
  vxtest::TestWindow w;
  LogRelay relay(&log, "ok");
  PushButtonPane* b = new PushButtonPane(w.get(), 0, R(10, 10, 40, 110), "OK", &relay);
  EXPECT_EQ(ClassOf(b->Handle()), "VX_Pane");
  EXPECT_NE(GetWindowLongA(b->Handle(), GWL_EXSTYLE) & WS_EX_TRANSPARENT, 0);
  ASSERT_NE(b->Button(), nullptr);
  EXPECT_EQ(ClassOf(b->Button()), "Button");
  EXPECT_EQ(GetParent(b->Button()), b->Handle());
  EXPECT_EQ(StyleOf(b->Button()) & 0xF, static_cast<DWORD>(BS_PUSHBUTTON));
  EXPECT_EQ(TextOf(b->Button()), "OK");
  EXPECT_EQ(b->Inner()->TabPanelIndex(), -1);
  RECT r;
  GetWindowRect(b->Button(), &r);
  EXPECT_EQ(r.right - r.left, 100);
  EXPECT_EQ(r.bottom - r.top, 30);

  Click(b->Button());
  ASSERT_EQ(log, (std::vector<std::string>{"ok clicked"}));
  b->Push();
  EXPECT_EQ(log.size(), 2u);
  // Space on the focused button clicks it too.
  SetFocus(b->Button());
  Key(b->Button(), VK_SPACE);
  EXPECT_EQ(log.size(), 3u);
  // Disabled: neither clicks nor Push reach the action.
  b->SetEnabled(false, true);
  EXPECT_FALSE(IsWindowEnabled(b->Button()));
  Click(b->Button());
  b->Push();
  EXPECT_EQ(log.size(), 3u);

  b->SetCaption("Cancel");
  EXPECT_EQ(TextOf(b->Button()), "Cancel");
  b->ShowAsDefault(true);
  EXPECT_EQ(StyleOf(b->Button()) & 0xF, static_cast<DWORD>(BS_DEFPUSHBUTTON));
  b->ShowAsDefault(false);
  EXPECT_EQ(StyleOf(b->Button()) & 0xF, static_cast<DWORD>(BS_PUSHBUTTON));
}

TEST_F(ButtonControls, ACheckBoxTogglesItselfAndEveryChangeRunsTheAction) {
  vxtest::TestWindow w;
  LogRelay relay(&log, "box");
  CheckBoxPane* c = new CheckBoxPane(w.get(), 0, R(10, 10, 30, 150), "Check", true, &relay);
  EXPECT_EQ(StyleOf(c->Button()) & 0xFFFF, static_cast<DWORD>(BS_CHECKBOX | BS_NOTIFY));
  EXPECT_EQ(SendMessageA(c->Button(), BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_TRUE(log.empty());
  Click(c->Button());
  EXPECT_EQ(SendMessageA(c->Button(), BM_GETCHECK, 0, 0), BST_UNCHECKED);
  Click(c->Button());
  EXPECT_EQ(SendMessageA(c->Button(), BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(log.size(), 2u);
  // Setting the present value still runs the action.
  c->SetValue(true);
  c->SetValue(true);
  EXPECT_EQ(log.size(), 4u);
  EXPECT_TRUE(c->Value());
  c->SetValue(false);
  EXPECT_FALSE(c->Value());
  // The focus notification makes the pane the focus pane.
  SetFocus(c->Button());
  vxtest::Pump();
  EXPECT_EQ(FocusPane(), c);
}

TEST_F(ButtonControls, RadioGroupsAreTheSmallestEnclosingPaneOfTheSamePage) {
  vxtest::TestWindow w;
  LogRelay ra(&log, "a"), rb(&log, "b"), rc(&log, "c"), rd(&log, "d"), re(&log, "e");
  GroupBoxPane* left = new GroupBoxPane(w.get(), 0, R(10, 10, 150, 190), "Left");
  RadioButtonPane* a = new RadioButtonPane(w.get(), 0, R(30, 20, 50, 180), "A", true, &ra);
  RadioButtonPane* b = new RadioButtonPane(w.get(), 0, R(60, 20, 80, 180), "B", false, &rb);
  new GroupBoxPane(w.get(), 0, R(10, 200, 150, 390), "Right");
  RadioButtonPane* c = new RadioButtonPane(w.get(), 0, R(30, 210, 50, 380), "C", true, &rc);
  RadioButtonPane* d = new RadioButtonPane(w.get(), 0, R(60, 210, 80, 380), "D", false, &rd);
  // Same place as B's group, another tab panel page.
  RadioButtonPane* e = new RadioButtonPane(w.get(), 2, R(90, 20, 110, 180), "E", true, &re);
  EXPECT_EQ(ClassOf(left->Handle()), "Button");
  EXPECT_EQ(StyleOf(left->Handle()) & 0xF, static_cast<DWORD>(BS_GROUPBOX));
  EXPECT_EQ(GetParent(a->Handle()), left->Handle());
  EXPECT_EQ(StyleOf(a->Button()) & 0xFFFF, static_cast<DWORD>(BS_RADIOBUTTON | BS_NOTIFY));

  // A click on B (whose notifications pass through the group box).
  Click(b->Button());
  EXPECT_TRUE(b->Value());
  EXPECT_FALSE(a->Value());
  EXPECT_TRUE(c->Value());
  EXPECT_TRUE(e->Value());
  EXPECT_EQ(log, (std::vector<std::string>{"a unclicked", "b clicked"}));
  log.clear();
  // Setting Value from code: the other group is untouched.
  d->SetValue(true);
  EXPECT_FALSE(c->Value());
  EXPECT_TRUE(b->Value());
  EXPECT_EQ(log, (std::vector<std::string>{"c unclicked", "d clicked"}));
  log.clear();
  // False only unchecks this one.
  d->SetValue(false);
  EXPECT_FALSE(d->Value());
  EXPECT_FALSE(c->Value());
  EXPECT_EQ(log, (std::vector<std::string>{"d unclicked"}));
  // A group box lets clicks through to the window.
  EXPECT_FALSE(left->MouseDown(15, 140, 0));
}

TEST_F(ButtonControls, WithoutAnEnclosingPaneTheWholePageIsTheGroup) {
  vxtest::TestWindow w;
  LogRelay r1(&log, "1"), r2(&log, "2"), r3(&log, "3");
  RadioButtonPane* one = new RadioButtonPane(w.get(), 0, R(10, 10, 30, 100), "1", true, &r1);
  RadioButtonPane* two = new RadioButtonPane(w.get(), 0, R(200, 250, 220, 350), "2", true, &r2);
  RadioButtonPane* other = new RadioButtonPane(w.get(), 1, R(100, 10, 120, 100), "3", true, &r3);
  Click(one->Button());
  EXPECT_TRUE(one->Value());
  EXPECT_FALSE(two->Value());
  EXPECT_TRUE(other->Value());
}
