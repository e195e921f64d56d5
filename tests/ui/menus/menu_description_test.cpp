// The menu bar description reader, shortcut texts and command numbers: what
// needs no window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/strings/string.h"
#include "tests/ui/menus/menu_builder.h"
#include "ui/menus/command_numbers.h"
#include "ui/menus/menu_description.h"
#include "ui/menus/shortcuts.h"

using namespace vx;
using namespace vx::ui;
using namespace uitest;

namespace {
// Copies the text by its stored length; the string stays owned by the record it came from.
std::string S(RuntimeString* s) { return std::string(str::text(s), static_cast<size_t>(str::length(s))); }

// Three top-level records: an application menu, a File menu of five items of which two are marked
// not built, and an empty one that is not built.
std::vector<unsigned char> Example() {
  return DescribeMenus({Top("", {Item("About...", "aAbout", "A")}, kRecordApplicationMenu),
                        Top("File", {Item("Copy", "EditCopy", "C"), Item("Quit", "FileQuit", "Q", 1),
                                     Item("x", "gone", "", 0, kRecordNotBuilt), Item("About...", "aAbout", "A"),
                                     Item("y", "gone", "", 0, kRecordNotBuilt)}),
                        Top("", {}, kRecordNotBuilt)});
}
}  // namespace

TEST(MenuDescription, ReadsTopLevelRecordsItemsAndSubmenus) {
  std::vector<unsigned char> d = DescribeMenus(
      {Top("File", {Item("Open", "FileOpen", "O"), Sub("Recent", "Recent", {Item("One", "RecentOne", "", 2)})})});
  std::vector<MenuRecord> r;
  const char* problem = nullptr;
  ASSERT_TRUE(ReadMenuDescription(d.data(), static_cast<int32_t>(d.size()), &r, &problem));
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(S(r[0].text), "File");
  ASSERT_EQ(r[0].items.size(), 2u);
  EXPECT_EQ(S(r[0].items[0].name), "FileOpen");
  EXPECT_EQ(S(r[0].items[0].commandKey), "O");
  // WriteMenuRecord gives every record the balloon help "help", so this checks that the field is
  // read from its right place between its neighbours.
  EXPECT_EQ(S(r[0].items[0].balloonHelp), "help");
  // MenuSpec leaves the index at INT32_MIN, which is how an item outside an array is written.
  EXPECT_EQ(r[0].items[0].index, kNotInArray);
  EXPECT_TRUE(r[0].items[1].hasSubmenu);
  ASSERT_EQ(r[0].items[1].items.size(), 1u);
  EXPECT_EQ(r[0].items[1].items[0].classIndex, 2);
  // The records hold strings, so a description that was read must be freed by the caller.
  FreeMenuDescription(&r);
}

TEST(MenuDescription, TheExampleOfThreeTopLevelRecordsIsRead) {
  std::vector<unsigned char> d = Example();
  std::vector<MenuRecord> r;
  const char* problem = nullptr;
  ASSERT_TRUE(ReadMenuDescription(d.data(), static_cast<int32_t>(d.size()), &r, &problem));
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0].kind, kRecordApplicationMenu);
  // The reader keeps records marked not built: all five items are here. Leaving them out is up to
  // the code that builds the bar.
  EXPECT_EQ(r[1].items.size(), 5u);
  EXPECT_EQ(r[2].kind, kRecordNotBuilt);
  FreeMenuDescription(&r);
}

TEST(MenuDescription, TheTwoOldNotInArrayIndexesReadAsNotInArray) {
  for (uint32_t alias : {0x80000010u, 0x80100000u}) {
    MenuSpec i = Item("A", "A");
    // As signed numbers the two are -2147483632 and -2146435072. Both must come out as kNotInArray
    // and not as array indexes.
    i.index = static_cast<int32_t>(alias);
    std::vector<unsigned char> d = DescribeMenus({Top("M", {i})});
    std::vector<MenuRecord> r;
    const char* problem = nullptr;
    ASSERT_TRUE(ReadMenuDescription(d.data(), static_cast<int32_t>(d.size()), &r, &problem));
    EXPECT_EQ(r[0].items[0].index, kNotInArray);
    FreeMenuDescription(&r);
  }
}

TEST(MenuDescription, DamageIsRefusedWithAMessage) {
  std::vector<unsigned char> good = Example();
  // Every cut-short description is refused.
  for (size_t n = 0; n < good.size(); ++n) {
    std::vector<MenuRecord> r;
    const char* problem = nullptr;
    // Starts at length 0, so the empty description is refused too. Each refusal must set a message
    // and leave the list empty, which is why nothing is freed here.
    EXPECT_FALSE(ReadMenuDescription(good.data(), static_cast<int32_t>(n), &r, &problem)) << n;
    EXPECT_NE(problem, nullptr);
    EXPECT_TRUE(r.empty());
  }
  // A count far beyond the bytes, and a negative one.
  for (int32_t count : {0x7FFFFFFF, 100000, -1}) {
    StreamWriter w;
    w.Number(count);
    std::vector<unsigned char> d = w.Bytes();
    // Zeros follow the count, so there are bytes to read after it. Even so, 64 bytes cannot hold
    // 100000 records.
    d.resize(64, 0);
    std::vector<MenuRecord> r;
    const char* problem = nullptr;
    EXPECT_FALSE(ReadMenuDescription(d.data(), static_cast<int32_t>(d.size()), &r, &problem)) << count;
  }
  // Submenus nested without end.
  MenuSpec deep = Item("leaf", "leaf");
  // Each round wraps the last result in one more submenu, so the leaf ends up kMaxMenuDepth + 4
  // submenus down. The bytes are otherwise well formed: the depth alone is the reason to refuse.
  for (int i = 0; i < kMaxMenuDepth + 4; ++i) deep = Sub("s", "s", {deep});
  std::vector<unsigned char> d = DescribeMenus({Top("M", {deep})});
  std::vector<MenuRecord> r;
  const char* problem = nullptr;
  EXPECT_FALSE(ReadMenuDescription(d.data(), static_cast<int32_t>(d.size()), &r, &problem));
}

// A plain key gains Ctrl, while a function key shows only the modifiers it names: "Q" gives
// "Ctrl+Q" but "F5" stays "F5". Option is dropped, modifier names match in either case, and a dash
// with nothing after it is the key itself, so "Shift-" gives "Ctrl+Shft+-".
TEST(Shortcuts, TheTextOfACommandKey) {
  struct Case {
    const char* key;
    const char* text;
  } cases[] = {{"Q", "Ctrl+Q"},           {"Shift-Q", "Ctrl+Shft+Q"}, {"Option-Q", "Ctrl+Q"},
               {"F5", "F5"},              {"Control-F5", "Ctrl+F5"},  {"-", "Ctrl+-"},
               {"", ""},                  {"shift-alt-F2", "Shft+Alt+F2"}, {"Alt-X", "Ctrl+Alt+X"},
               {"Shift-", "Ctrl+Shft+-"}, {"F12", "F12"}};
  for (const Case& c : cases) {
    EXPECT_EQ(ShortcutTextOf(c.key, static_cast<int32_t>(std::string(c.key).size())), c.text) << c.key;
  }
}

// The flags are Ctrl, Shift and Alt in that order. The texts have to match those made from command
// keys, since that is how a press finds its item. Function keys count from 0x70 for F1, so 0x7B is
// F12 and 0x87 is F24.
TEST(Shortcuts, TheTextOfAKeyPress) {
  EXPECT_EQ(KeyPressText(true, false, false, 'Q'), "Ctrl+Q");
  EXPECT_EQ(KeyPressText(true, true, false, 'Q'), "Ctrl+Shft+Q");
  EXPECT_EQ(KeyPressText(false, false, true, 0x7B), "Alt+F12");
  EXPECT_EQ(KeyPressText(false, false, false, 0x87), "F24");
  const char* names[] = {"Space", "PgUp", "PgDn", "End", "Home", "Left", "Up", "Right",
                         "Down", "Select", "Print", "Execute", "Snapshot", "Ins", "Del", "Help"};
  // The table runs in key code order from 0x20: 0x2D is entry 13, "Ins".
  for (int vk = 0x20; vk <= 0x2F; ++vk) EXPECT_EQ(KeyNameOf(vk), names[vk - 0x20]);
  EXPECT_EQ(KeyNameOf(27), "Esc");
  EXPECT_EQ(KeyNameOf(8), "Bsp");
  EXPECT_EQ(KeyNameOf(9), "Tab");
  EXPECT_EQ(KeyNameOf(12), "Clr");
  EXPECT_EQ(KeyNameOf(13), "Enter");
  EXPECT_EQ(KeyNameOf('7'), "7");
}

TEST(Shortcuts, TheNewestEntryWinsAndRemovalTakesEveryEntryOfACommand) {
  ShortcutList l;
  l.Add(1000, "Ctrl+Q");
  l.Add(1001, "ctrl+q");
  // The lookup ignores case, and the later entry hides the earlier one without replacing it: once
  // 1001 is removed, 1000 answers to the same key again.
  EXPECT_EQ(l.Find("CTRL+Q"), 1001);
  EXPECT_STREQ(l.TextOf(1000), "Ctrl+Q");
  l.Remove(1001);
  EXPECT_EQ(l.Find("Ctrl+Q"), 1000);
  l.Remove(1000);
  EXPECT_EQ(l.Find("Ctrl+Q"), -1);
  EXPECT_EQ(l.TextOf(1000), nullptr);
}

// Numbers start at 1000 and the lowest free one is handed out first, so a freed 1000 comes back
// before 1002 is used. When all are taken the answer is 0, which is therefore never a real
// command.
TEST(CommandNumbers, FirstFreeSlotThenZeroWhenFull) {
  ResetCommandNumbers();
  EXPECT_EQ(TakeCommandNumber(), 1000);
  EXPECT_EQ(TakeCommandNumber(), 1001);
  FreeCommandNumber(1000);
  EXPECT_EQ(TakeCommandNumber(), 1000);
  for (int i = 2; i < kItemCommandSlots; ++i) EXPECT_EQ(TakeCommandNumber(), 1000 + i);
  EXPECT_EQ(TakeCommandNumber(), 0);
  // Freeing the 0 that stands for "full" must open no slot: the next number taken is 2023, the one
  // freed after it.
  FreeCommandNumber(0);
  FreeCommandNumber(2023);
  EXPECT_EQ(TakeCommandNumber(), 2023);
  // The numbers are shared by the whole process, so they are given back for whatever test runs
  // next.
  ResetCommandNumbers();
}
