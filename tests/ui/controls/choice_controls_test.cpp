// Pop-up menus, contextual menus and tab panels seen from outside: rows, the
// selection after keys and from code, the drop-down list's height, the menu's
// chosen row without a WM_COMMAND, and the tab pages shown by the container.
#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include "runtime/objects/objects.h"
#include "tests/ui/controls/control_window.h"
#include "ui/controls/buttons/button_panes.h"
#include "ui/controls/choice/choice_panes.h"
#include "ui/panes/window_procedure.h"

using namespace vx::ui;
using vxtest::LogRelay;
using vxtest::R;

namespace {
struct ChoiceControls : ::testing::Test {
  std::vector<std::string> log;
};
int gMenuCommands = 0;
void CountCommand(int) { ++gMenuCommands; }
void CALLBACK CloseMenu(HWND, UINT, UINT_PTR, DWORD) { EndMenu(); }
}  // namespace

TEST_F(ChoiceControls, APopupMenuKeepsRowsAndRunsChangeForKeysAndCode) {
  vxtest::TestWindow w;
  LogRelay relay(&log, "popup");
  PopupMenuPane* p = new PopupMenuPane(w.get(), 0, R(10, 10, 30, 160), &relay);
  char name[32] = {};
  GetClassNameA(p->Handle(), name, sizeof name);
  EXPECT_STREQ(name, "ComboBox");
  // CBS_DROPDOWNLIST; the control hands WS_VSCROLL on to its list.
  EXPECT_EQ(GetWindowLongA(p->Handle(), GWL_STYLE) & 3, CBS_DROPDOWNLIST);
  p->AddRows("Red\rGreen\rBlue", 14);
  p->AddSeparator();
  EXPECT_EQ(p->RowCount(), 4);
  EXPECT_EQ(SendMessageA(p->Handle(), CB_GETCOUNT, 0, 0), 4);
  EXPECT_EQ(p->Row(3), "-");
  EXPECT_EQ(p->ListIndex(), -1);
  EXPECT_EQ(p->Text(), "");
  EXPECT_TRUE(log.empty());

  p->SetListIndex(1);  // from code: Change runs
  EXPECT_EQ(SendMessageA(p->Handle(), CB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(p->Text(), "Green");
  EXPECT_EQ(log, (std::vector<std::string>{"popup changed"}));
  // The down key in the closed list selects the next row.
  SetFocus(p->Handle());
  SendMessageA(p->Handle(), WM_KEYDOWN, VK_DOWN, 0);
  vxtest::Pump();
  EXPECT_EQ(p->ListIndex(), 2);
  EXPECT_EQ(log.size(), 2u);

  p->InsertRow(0, "Black");
  p->SetRow(1, "Crimson");
  EXPECT_EQ(p->Row(0), "Black");
  EXPECT_EQ(p->Row(1), "Crimson");
  p->RemoveRow(0);
  EXPECT_EQ(p->Row(0), "Crimson");
  EXPECT_EQ(p->RowCount(), 4);
  p->DeleteAllRows();
  EXPECT_EQ(p->RowCount(), 0);
}

TEST_F(ChoiceControls, RowTagsHoldAReferenceUntilReplacedOrRemoved) {
  vxtest::TestWindow w;
  PopupMenuPane* p = new PopupMenuPane(w.get(), 0, R(10, 10, 30, 160), nullptr);
  p->AddRow("one");
  p->AddRow("two");
  EXPECT_EQ(p->RowTag(0), nullptr);
  RuntimeObject tag = {};
  tag.refCount = 1;
  p->SetRowTag(0, &tag);
  p->SetRowTag(1, &tag);
  EXPECT_EQ(tag.refCount, 3u);
  EXPECT_EQ(p->RowTag(1), &tag);
  p->SetRow(1, "deux");  // keeps the tag
  EXPECT_EQ(p->RowTag(1), &tag);
  p->SetRowTag(1, nullptr);
  EXPECT_EQ(tag.refCount, 2u);
  p->RemoveRow(0);
  EXPECT_EQ(tag.refCount, 1u);
}

// The window is given the field's height plus the list's, so the open list is
// 200 pixels below the field whatever the control's Height.
TEST_F(ChoiceControls, TheDropDownListIs200PixelsBelowTheFieldAlsoAfterAResize) {
  vxtest::TestWindow w;
  PopupMenuPane* p = new PopupMenuPane(w.get(), 0, R(10, 10, 30, 160), nullptr);
  for (int i = 0; i < 30; ++i) p->AddRow("row");
  RECT field, dropped;
  GetWindowRect(p->Handle(), &field);
  SendMessageA(p->Handle(), CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
  int fieldHeight = field.bottom - field.top;
  EXPECT_GT(fieldHeight, 10);
  EXPECT_EQ(dropped.bottom - dropped.top, kDropDownListHeight);
  p->SetBounds(R(40, 10, 60, 260), true);
  SendMessageA(p->Handle(), CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
  EXPECT_EQ(dropped.bottom - dropped.top, kDropDownListHeight);
  GetWindowRect(p->Handle(), &field);
  EXPECT_EQ(field.bottom - field.top, fieldHeight);
  EXPECT_EQ(dropped.right - dropped.left, 250);
}

TEST_F(ChoiceControls, AContextualMenuReturnsTheChosenRowWithoutACommandMessage) {
  EXPECT_EQ(kContextualMenuFlags, 0x180u);
  vxtest::TestWindow w;
  Menus().command = CountCommand;
  gMenuCommands = 0;
  ContextualMenu m;
  m.AddRow("Cut");
  m.AddSeparator();
  m.AddRow("Paste");
  ASSERT_NE(m.Menu(), nullptr);
  EXPECT_EQ(GetMenuItemCount(m.Menu()), 3);
  EXPECT_EQ(GetMenuItemID(m.Menu(), 0), 4000u);
  EXPECT_EQ(GetMenuItemID(m.Menu(), 1), 5u);
  EXPECT_EQ(GetMenuItemID(m.Menu(), 2), 4001u);
  // The user presses Up (the last row) and Return while the menu is open; a
  // timer closes the menu should the keys not arrive.
  SetForegroundWindow(w->Handle());
  PostMessageA(w->Handle(), WM_KEYDOWN, VK_UP, 0);
  PostMessageA(w->Handle(), WM_KEYDOWN, VK_RETURN, 0);
  UINT_PTR guard = SetTimer(nullptr, 0, 3000, CloseMenu);
  std::string chosen;
  bool picked = m.Open(w->Handle(), 100, 100, &chosen);
  KillTimer(nullptr, guard);
  vxtest::Pump();
  EXPECT_TRUE(picked);
  EXPECT_EQ(chosen, "Paste");
  EXPECT_EQ(gMenuCommands, 0);
  Menus().command = nullptr;
  // Resetting starts the numbering again.
  m.Reset();
  EXPECT_EQ(m.Menu(), nullptr);
  m.AddRow("Again");
  EXPECT_EQ(GetMenuItemID(m.Menu(), 0), 4000u);
}

TEST_F(ChoiceControls, ATabPanelStartsAt1AndShowsOnlyTheControlsOfItsPage) {
  vxtest::TestWindow w;
  LogRelay relay(&log, "tabs");
  TabPanelPane* t = new TabPanelPane(w.get(), 0, R(10, 10, 200, 300), "One\rTwo\rThree", 13, &relay);
  char name[32] = {};
  GetClassNameA(t->Handle(), name, sizeof name);
  EXPECT_STREQ(name, "SysTabControl32");
  EXPECT_EQ(SendMessageA(t->Handle(), TCM_GETITEMCOUNT, 0, 0), 3);
  EXPECT_EQ(t->Value(), 1);
  PushButtonPane* zero = new PushButtonPane(w.get(), 0, R(50, 20, 70, 100), "zero", nullptr);
  PushButtonPane* first = new PushButtonPane(w.get(), 1, R(80, 20, 100, 100), "first", nullptr);
  PushButtonPane* second = new PushButtonPane(w.get(), 2, R(110, 20, 130, 100), "second", nullptr);
  PushButtonPane* outside = new PushButtonPane(w.get(), 0, R(250, 20, 270, 100), "outside", nullptr);
  // Not a child of the tab control: pages are shown by the container.
  EXPECT_NE(GetParent(first->Handle()), t->Handle());
  t->UpdatePages();  // as when the window has been built
  EXPECT_FALSE(zero->ShownByContainer());
  EXPECT_FALSE(IsWindowVisible(zero->Handle()));
  EXPECT_TRUE(IsWindowVisible(first->Handle()));
  EXPECT_FALSE(IsWindowVisible(second->Handle()));
  EXPECT_TRUE(IsWindowVisible(outside->Handle()));
  EXPECT_TRUE(log.empty());

  t->SetValue(2);
  EXPECT_EQ(SendMessageA(t->Handle(), TCM_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(log, (std::vector<std::string>{"tabs changed"}));
  EXPECT_FALSE(IsWindowVisible(first->Handle()));
  EXPECT_TRUE(IsWindowVisible(second->Handle()));
  EXPECT_FALSE(IsWindowVisible(zero->Handle()));

  // The user moves to the third tab with the keyboard: TCN_SELCHANGE.
  SetFocus(t->Handle());
  SendMessageA(t->Handle(), WM_KEYDOWN, VK_RIGHT, 0);
  vxtest::Pump();
  EXPECT_EQ(t->Value(), 3);
  EXPECT_EQ(log.size(), 2u);
  EXPECT_FALSE(IsWindowVisible(second->Handle()));
}
