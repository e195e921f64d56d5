// The menu bar as a user meets it, in the process that owns it (Wine refuses
// some menu reads from another process): labels with their shortcut texts,
// greyed and checked states after the enabling pass that WM_INITMENU runs, a
// menu command and a shortcut key reaching the right handler in the dispatch
// order, items cloned and removed, and the quit item.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "base/strings/string.h"
#include "runtime/loop/event_loop.h"
#include "runtime/objects/class_records.h"
#include "runtime/objects/class_table.h"
#include "runtime/objects/objects.h"
#include "runtime/startup/startup.h"
#include "runtime/loader/image_bounds.h"
#include "tests/core/image_builder.h"
#include "tests/ui/description_builder.h"
#include "tests/ui/menus/menu_builder.h"
#include "ui/dispatch/keyboard_routing.h"
#include "ui/menus/command_numbers.h"
#include "ui/menus/menu_item.h"
#include "ui/menus/menu_routines.h"
#include "ui/panes/pane_state.h"
#include "ui/windows/window_classes.h"
#include "ui/windows/window_routines.h"

using namespace vx;
using namespace vx::ui;
using namespace uitest;

namespace vx {
// Declared by hand, so the signatures must be kept equal to the definitions. SetUpTestSuite calls
// both before it looks up any class.
void InstallWindows();
void InstallMenus();
}  // namespace vx

namespace {
// Every traced handler appends one line, so a comparison with the whole vector checks which
// handlers ran, in which order, and that nothing else did.
std::vector<std::string> gTrace;
// What the handlers answer. False passes a command on to the next in line, or lets a close go
// ahead; SetUp clears all five.
bool gWindowResult, gAppResult, gItemResult, gQuitHandled, gRefuseClose;
// The item names ItemEnableMenu enables during the enabling pass. The comparison is exact in case,
// and members of a menu array share one name, so "Recent" enables them all.
std::vector<std::string> gToEnable;

std::string S(RuntimeString* s) { return std::string(str::text(s), static_cast<size_t>(str::length(s))); }
std::string NameOf(RuntimeObject* item) { return S(AsMenuItem(item)->name); }

uint32_t WindowCopy(RuntimeObject*) {
  gTrace.push_back("window EditCopy");
  return gWindowResult;
}
uint32_t WindowArray(RuntimeObject*, int32_t index) {
  gTrace.push_back("window Recent " + std::to_string(index));
  return 1;
}
void WindowEnableMenuItems(RuntimeObject*) { gTrace.push_back("window EnableMenuItems"); }
// Leaves no trace, so the quit tests can compare the trace without counting how often the window
// was asked.
uint32_t WindowCancelClose(RuntimeObject*) { return gRefuseClose; }
uint32_t AppCopy(RuntimeObject*) {
  gTrace.push_back("app EditCopy");
  return gAppResult;
}
uint32_t ItemAction(RuntimeObject* item) {
  gTrace.push_back("item Action " + NameOf(item));
  return gItemResult;
}
void ItemEnableMenu(RuntimeObject* item) {
  for (const std::string& n : gToEnable) {
    if (n == NameOf(item)) RuntimeEnableMenu(item);
  }
}
uint32_t QuitAction(RuntimeObject*) {
  gTrace.push_back("quit Action");
  return gQuitHandled;
}
// The quit item's application subclass asks to be enabled never; the built-in
// rule enables it all the same.
void QuitEnableMenu(RuntimeObject* item) { AsMenuItem(item)->enabled = 0; }

RuntimeString* Str(const std::string& s) { return str::make(s.data(), static_cast<int32_t>(s.size())); }

void AddHook(ClassRecord* cls, const char* name, void* routine) {
  RuntimeString* s = str::makeC(name);
  PrependHook(cls, s, routine, 0);
  str::release(s);
}
// Ties a routine to an item by name. Matching ignores case: the window registers "editcopy" below
// and still receives EditCopy.
void AddMenuHandler(ClassRecord* cls, const char* item, void* routine) {
  RuntimeString* s = str::makeC(item);
  PrependMenuHandler(cls, s, routine);
  str::release(s);
}

// A focus pane that answers menus as an EditField does: it enables what it
// can do and takes the commands of its items.
class EditingPane : public CustomPane {
 public:
  using CustomPane::CustomPane;
  bool AcceptsFocus() const override { return true; }
  void EnableMenuItems() override {
    gTrace.push_back("pane EnableMenuItems");
    RuntimeString* n = str::makeC("EditCopy");
    // The lookup hands back a reference of its own, which is released once the item is enabled.
    // The bar must contain an EditCopy for this pane to be used.
    RuntimeObject* copy = RuntimeMenuReference(n);
    str::release(n);
    RuntimeEnableMenu(copy);
    ReleaseObject(copy);
  }
  // The pane is traced whether or not it takes the command; with takes false the command goes on
  // to the window.
  bool MenuCommand(void* item) override {
    gTrace.push_back("pane " + NameOf(static_cast<RuntimeObject*>(item)));
    return takes;
  }
  bool takes = false;
};

uint32_t ContextualAction(RuntimeObject*, RuntimeString* item) {
  gTrace.push_back("contextual Action " + S(item));
  return 0;
}
// IsCMMClick() is asked while the click is being handled, which is when its answer belongs to that
// click.
uint32_t WindowMouseDown(RuntimeObject*, int32_t, int32_t) {
  gTrace.push_back(IsCMMClick() ? "contextual click" : "plain click");
  return 1;
}
// Timer callback that ends the open menu. Without it an unanswered menu would hold the test in
// Windows' own menu loop.
void CALLBACK CloseMenu(HWND, UINT, UINT_PTR, DWORD) { EndMenu(); }

// Class indexes of the application table.
enum { kItem = 0, kQuit = 1, kTraceItem = 2, kWindow = 3, kTraceQuit = 4, kNotAnItem = 5, kContextual = 6 };

// The label comes back as Windows holds it, with the shortcut text after a tab, as in
// "Copy\tCtrl+C". A position that does not exist gives an empty string.
std::string LabelAt(HMENU m, int position) {
  char text[128] = {};
  GetMenuStringA(m, static_cast<UINT>(position), text, sizeof text, MF_BYPOSITION);
  return text;
}

// The classes are registered once for the process, while each test builds its own bar and window,
// and TearDown takes them away again.
struct MenusTest : ::testing::Test {
  RuntimeObject* window = nullptr;
  HWND hwnd = nullptr;

  static void SetUpTestSuite() {
    InstallWindows();
    InstallMenus();
    RegisterWindowAndControlClasses();
    static bool made = false;
    // The suite set-up can run again in one process when the tests are repeated. Class records and
    // handlers made twice would run twice, so the second time stops here.
    if (made) return;
    made = true;
    ClassRecord* item = FindClassC("MenuItem");
    ClassRecord* quit = FindClassC("QuitMenuItem");
    ClassRecord* trace = NewClassRecord("TraceItem");
    trace->superclass = item;
    trace->instanceSize = 72;
    AddHook(trace, "Action", reinterpret_cast<void*>(ItemAction));
    AddHook(trace, "EnableMenu", reinterpret_cast<void*>(ItemEnableMenu));
    ClassRecord* w = NewClassRecord("MenuWindow");
    w->superclass = WindowClass();
    w->instanceSize = kWindowInstanceSize;
    AddMenuHandler(w, "editcopy", reinterpret_cast<void*>(WindowCopy));
    AddMenuHandler(w, "Recent", reinterpret_cast<void*>(WindowArray));
    AddHook(w, "EnableMenuItems", reinterpret_cast<void*>(WindowEnableMenuItems));
    AddHook(w, "CancelClose", reinterpret_cast<void*>(WindowCancelClose));
    AddHook(w, "MouseDown", reinterpret_cast<void*>(WindowMouseDown));
    ClassRecord* contextual = NewClassRecord("");
    contextual->superclass = FindClassC("ContextualMenu");
    contextual->instanceSize = 104;
    AddHook(contextual, "Action", reinterpret_cast<void*>(ContextualAction));
    ClassRecord* tq = NewClassRecord("TraceQuit");
    tq->superclass = quit;
    tq->instanceSize = 72;
    AddHook(tq, "Action", reinterpret_cast<void*>(QuitAction));
    AddHook(tq, "EnableMenu", reinterpret_cast<void*>(QuitEnableMenu));
    StartApplicationObject();
    // Goes on the application object's own class record, so the object has to be started before
    // this line.
    AddMenuHandler(ApplicationObject()->cls, "EditCopy", reinterpret_cast<void*>(AppCopy));
    // The size must cover the enum of class indexes above. Descriptions refer to classes by these
    // positions, so a new class needs an entry in both places.
    ResetApplicationClassTable(7);
    SetApplicationClass(kContextual, contextual);
    SetApplicationClass(kItem, item);
    SetApplicationClass(kQuit, quit);
    SetApplicationClass(kTraceItem, trace);
    SetApplicationClass(kWindow, w);
    SetApplicationClass(kTraceQuit, tq);
    // Date is a real class but no menu item; the refusal test names it as the class of an item.
    SetApplicationClass(kNotAnItem, FindClassC("Date"));
  }

  void SetUp() override {
    gTrace.clear();
    gToEnable.clear();
    gWindowResult = gAppResult = gItemResult = gQuitHandled = gRefuseClose = false;
    ResetLoopState();
  }
  // The window goes first, while the bar it carries still exists, then deferred objects, then the
  // bar, and last the command numbers its items held. A test that saw its window closed by a quit
  // sets window to null, so it is not closed twice.
  void TearDown() override {
    if (window) {
      RuntimeCloseWindow(window);
      ReleaseObject(window);
      window = nullptr;
    }
    DisposeDeferred();
    DestroyMenuBar();
    ResetCommandNumbers();
    ResetLoopState();
  }

  // A failed assertion here ends Build and not the test that called it, so later checks in that
  // test may fail as a consequence.
  void Build(const std::vector<MenuSpec>& tops) {
    std::vector<unsigned char> d = DescribeMenus(tops);
    const char* problem = nullptr;
    ASSERT_TRUE(BuildMenuBar(d.data(), static_cast<int32_t>(d.size()), &problem));
  }
  // Overwrites window and hwnd. TearDown closes just the latest one, so a test that opens two must
  // keep and close the first itself.
  void OpenWindow(const std::vector<ControlSpec>& controls = {}) {
    std::vector<unsigned char> d = Describe(
        kWindow, {{"Title", "Menus"}, {"Visible", "True"}, {"Frame", "0"}, {"Placement", "5"}, {"Left", "60"},
                  {"Top", "60"}, {"Width", "300"}, {"Height", "200"}, {"MenuBarVisible", "True"}},
        controls);
    window = RuntimeCreateWindow(d.data(), nullptr);
    hwnd = reinterpret_cast<HWND>(windowHWNDGetter(window, 0));
  }
  // What Windows does before it shows the bar's menus.
  void OpenMenus() { SendMessageA(hwnd, WM_INITMENU, reinterpret_cast<WPARAM>(GetMenu(hwnd)), 0); }
  HMENU MenuAt(int position) { return GetSubMenu(GetMenu(hwnd), position); }
  // Returns a borrowed pointer: the reference is given back at once, and the object lives as long
  // as the menu holds it. Callers must not release it. Null when there is no such item or it is a
  // member of an array.
  RuntimeObject* Ref(const char* name) {
    RuntimeString* s = str::makeC(name);
    RuntimeObject* o = RuntimeMenuReference(s);
    str::release(s);
    if (o) ReleaseObject(o);  // the menu keeps it
    return o;
  }
  // The item must exist, since the result of the lookup is used unchecked.
  int32_t CommandOf(const char* name) { return AsMenuItem(Ref(name))->command; }
  // Delivers the command as a chosen menu item does, but without opening a menu first, so no
  // enabling pass shows up in the trace.
  void Click(const char* name) { SendMessageA(hwnd, WM_COMMAND, static_cast<WPARAM>(CommandOf(name)), 0); }
  // Puts the modifiers into this thread's key table, routes one key-down message and returns
  // whether the routing took it. Unlike Click, a shortcut runs the enabling pass before its item.
  bool Press(int vk, bool control, bool shift = false) {
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[VK_CONTROL] = control ? 0x80 : 0;
    keys[VK_SHIFT] = shift ? 0x80 : 0;
    SetKeyboardState(keys);
    MSG m = {};
    m.hwnd = hwnd;
    m.message = WM_KEYDOWN;
    m.wParam = static_cast<WPARAM>(vk);
    bool handled = RouteKeyboard(&m);
    // Both modifiers are released again, or the next press would be read with them held.
    keys[VK_CONTROL] = keys[VK_SHIFT] = 0;
    SetKeyboardState(keys);
    return handled;
  }
  // For a position that does not exist Windows answers -1, which has every flag bit set, so a flag
  // means something only where there is an item.
  UINT StateAt(HMENU m, int position) { return GetMenuState(m, static_cast<UINT>(position), MF_BYPOSITION); }
};

// Only part of this reaches the screen: the first top-level record has kind 1 and the last kind 2,
// neither shown, and the two items of kind 2 are left out. One menu with three items remains.
std::vector<MenuSpec> Example() {
  return {Top("", {Item("About...", "aAbout", "A")}, 1),
          Top("File", {Item("Copy", "EditCopy", "C", kTraceItem), Item("Quit", "FileQuit", "Q", kQuit),
                       Item("x", "NotBuilt", "", 0, 2), Item("About...", "aAbout", "A"),
                       Item("y", "NotBuilt", "", 0, 2)}),
          Top("", {}, 2)};
}
}  // namespace

TEST_F(MenusTest, TheExampleBarShowsOneMenuWithItsShortcutTexts) {
  Build(Example());
  OpenWindow();
  HMENU bar = GetMenu(hwnd);
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(GetMenuItemCount(bar), 1);
  EXPECT_EQ(LabelAt(bar, 0), "File");
  HMENU file = MenuAt(0);
  ASSERT_EQ(GetMenuItemCount(file), 3);
  EXPECT_EQ(LabelAt(file, 0), "Copy\tCtrl+C");
  EXPECT_EQ(LabelAt(file, 1), "Quit\tCtrl+Q");
  EXPECT_EQ(LabelAt(file, 2), "About...\tCtrl+A");
  EXPECT_EQ(GetMenuItemID(file, 0), static_cast<UINT>(CommandOf("EditCopy")));
  // An item that is not built has no object either, so it cannot be found by name.
  EXPECT_EQ(Ref("NotBuilt"), nullptr);
  MenuItemObject* quit = AsMenuItem(Ref("FileQuit"));
  EXPECT_EQ(quit->header.cls, FindClassC("QuitMenuItem"));
  EXPECT_EQ(S(quit->balloonHelp), "help");
  EXPECT_EQ(quit->index, INT32_MIN);
  // Positions count from 0 among the built items, so Quit is 1.
  EXPECT_EQ(quit->position, 1);
}

TEST_F(MenusTest, SeparatorsSubmenusAndShiftedAndFunctionKeys) {
  Build({Top("Edit", {Item("Undo", "EditUndo", "Shift-Z"), Item("-", "Sep1"), Item("Reload", "Reload", "F12"),
                      Sub("More", "More", {Item("Deep", "Deep", "D")})}),
         Top("", {Sub("Hidden", "HiddenSub", {Item("Found", "FoundUnderKind1")})}, 1)});
  OpenWindow();
  HMENU edit = MenuAt(0);
  ASSERT_EQ(GetMenuItemCount(edit), 4);
  EXPECT_EQ(LabelAt(edit, 0), "Undo\tCtrl+Shft+Z");
  // An item whose text is "-" becomes a separator line, yet it takes up a position like the
  // others.
  EXPECT_TRUE(GetMenuState(edit, 1, MF_BYPOSITION) & MF_SEPARATOR);
  EXPECT_EQ(LabelAt(edit, 2), "Reload\tF12");
  HMENU more = GetSubMenu(edit, 3);
  ASSERT_NE(more, nullptr);
  EXPECT_EQ(LabelAt(more, 0), "Deep\tCtrl+D");
  // Hidden and shown again, the item keeps its submenu.
  gToEnable = {"More", "Deep"};
  // Writing the field does not touch the Windows menu; the change shows at the next OpenMenus().
  AsMenuItem(Ref("More"))->visible = 0;
  OpenMenus();
  EXPECT_EQ(GetMenuItemCount(edit), 3);
  AsMenuItem(Ref("More"))->visible = 1;
  OpenMenus();
  ASSERT_EQ(GetMenuItemCount(edit), 4);
  // The same handle as before: hiding must take the entry out without destroying the submenu below
  // it, since removing it the wrong way would free that menu too.
  EXPECT_EQ(GetSubMenu(edit, 3), more);
  EXPECT_EQ(LabelAt(more, 0), "Deep\tCtrl+D");
  // Items of a submenu under a menu that is not shown still exist.
  EXPECT_NE(Ref("FoundUnderKind1"), nullptr);
  // The submenu's own item under the menu of kind 1 is not built, though the item inside it is.
  EXPECT_EQ(Ref("HiddenSub"), nullptr);
}

TEST_F(MenusTest, TheEnablingPassGreysWhatNobodyEnablesAndKeepsTheQuitItemEnabled) {
  Build({Top("File", {Item("Open", "FileOpen", "O", kTraceItem), Item("Save", "FileSave", "S", kTraceItem),
                      Item("Quit", "FileQuit", "Q", kTraceQuit)})});
  OpenWindow();
  gToEnable = {"FileOpen"};
  AsMenuItem(Ref("FileSave"))->checked = 1;
  OpenMenus();
  HMENU file = MenuAt(0);
  EXPECT_FALSE(StateAt(file, 0) & MF_GRAYED);
  EXPECT_TRUE(StateAt(file, 1) & MF_GRAYED);
  // Checked and greyed are independent: Save is both here.
  EXPECT_TRUE(StateAt(file, 1) & MF_CHECKED);
  EXPECT_FALSE(StateAt(file, 2) & MF_GRAYED);  // the quit item, whatever its subclass says
  ASSERT_EQ(gTrace.size(), 1u);
  // One entry for one opening: the window is asked once, not once for each item.
  EXPECT_EQ(gTrace[0], "window EnableMenuItems");
  // Enabled set by code lasts only until a menu opens.
  AsMenuItem(Ref("FileSave"))->enabled = 1;
  AsMenuItem(Ref("FileSave"))->checked = 0;
  OpenMenus();
  EXPECT_TRUE(StateAt(file, 1) & MF_GRAYED);
  EXPECT_FALSE(StateAt(file, 1) & MF_CHECKED);
}

TEST_F(MenusTest, AMenuCommandGoesToTheWindowThenTheApplicationThenTheItem) {
  Build(Example());
  OpenWindow();
  Click("EditCopy");
  // All three decline, so this is the full order. The steps below cut it short from the end, first
  // at the application and then at the window.
  EXPECT_EQ(gTrace, (std::vector<std::string>{"window EditCopy", "app EditCopy", "item Action EditCopy"}));
  gTrace.clear();
  gAppResult = true;
  Click("EditCopy");
  EXPECT_EQ(gTrace, (std::vector<std::string>{"window EditCopy", "app EditCopy"}));
  gTrace.clear();
  // The application would still take the command, but it is not asked once the window has.
  gWindowResult = true;
  Click("EditCopy");
  EXPECT_EQ(gTrace, (std::vector<std::string>{"window EditCopy"}));
  // A command number that belongs to no item is reported as not handled.
  EXPECT_FALSE(MenuDispatch(4321));
}

TEST_F(MenusTest, TheFocusPaneIsAskedFirstInTheDispatchAndInTheEnablingPass) {
  Build(Example());
  OpenWindow();
  EditingPane* pane = new EditingPane(AsWindow(window)->pane, 0, Rect16{10, 10, 30, 100});
  SetFocusPane(pane);
  OpenMenus();
  EXPECT_EQ(gTrace, (std::vector<std::string>{"pane EnableMenuItems", "window EnableMenuItems"}));
  // gToEnable is empty, so the pane alone has enabled Copy.
  EXPECT_FALSE(StateAt(MenuAt(0), 0) & MF_GRAYED);
  gTrace.clear();
  Click("EditCopy");
  EXPECT_EQ(gTrace, (std::vector<std::string>{"pane EditCopy", "window EditCopy", "app EditCopy", "item Action EditCopy"}));
  gTrace.clear();
  pane->takes = true;
  // The pane now takes the command, so the window, application and item handlers stay out of the
  // trace. The two enabling entries come from the pass a shortcut runs first.
  EXPECT_TRUE(Press('C', true));
  EXPECT_EQ(gTrace, (std::vector<std::string>{"pane EnableMenuItems", "window EnableMenuItems", "pane EditCopy"}));
  // The focus is taken away before TearDown closes the window the pane belongs to.
  SetFocusPane(nullptr);
}

TEST_F(MenusTest, AShortcutRunsItsItemOnlyWhileTheItemIsEnabled) {
  Build({Top("File", {Item("Open", "FileOpen", "O", kTraceItem), Item("Reload", "Reload", "F12", kTraceItem),
                      Item("Other", "Other", "Shift-O", kTraceItem)})});
  OpenWindow();
  gToEnable = {"FileOpen", "Reload", "Other"};
  EXPECT_TRUE(Press('O', true));
  EXPECT_TRUE(Press(VK_F12, false));
  // Ctrl+Shift+O is a different shortcut from Ctrl+O, so Other runs and FileOpen does not.
  EXPECT_TRUE(Press('O', true, true));
  EXPECT_EQ(gTrace, (std::vector<std::string>{"window EnableMenuItems", "item Action FileOpen", "window EnableMenuItems",
                                              "item Action Reload", "window EnableMenuItems", "item Action Other"}));
  // Nobody enables them now: the keys are still the items' (nothing else
  // sees them) but run nothing, as a click on a greyed item does.
  gToEnable.clear();
  gTrace.clear();
  EXPECT_TRUE(Press('O', true));
  EXPECT_TRUE(Press(VK_F12, false));
  EXPECT_EQ(gTrace, (std::vector<std::string>{"window EnableMenuItems", "window EnableMenuItems"}));
  // A key that is no shortcut goes on to the rest of the routing.
  EXPECT_FALSE(Press('P', true));
  EXPECT_FALSE(Press(VK_F11, false));
}

TEST_F(MenusTest, BetweenTwoItemsWithTheSameShortcutTheLaterOneWins) {
  Build({Top("A", {Item("First", "First", "K", kTraceItem)}), Top("B", {Item("Second", "Second", "K", kTraceItem)})});
  OpenWindow();
  gToEnable = {"First", "Second"};
  Press('K', true);
  // Two entries are the enabling pass and one action. The earlier item with the same key does not
  // run as well.
  ASSERT_EQ(gTrace.size(), 2u);
  EXPECT_EQ(gTrace[1], "item Action Second");
}

TEST_F(MenusTest, SettingTextKeepsTheShortcutAndHidingKeepsTheCheckMark) {
  Build({Top("File", {Item("Open", "FileOpen", "O", kTraceItem), Item("Save", "FileSave", "S", kTraceItem),
                      Item("Close", "FileClose", "W", kTraceItem)})});
  OpenWindow();
  RuntimeObject* save = Ref("FileSave");
  RuntimeString* t = Str("Save All");
  // The label changes at once, with no menu opened in between.
  menuItemTextSetter(save, 0, t);
  str::release(t);
  HMENU file = MenuAt(0);
  EXPECT_EQ(LabelAt(file, 1), "Save All\tCtrl+S");
  RuntimeString* back = menuItemTextGetter(save, 0);
  // The getter returns the item's own text, without the tab and shortcut that the label carries.
  EXPECT_EQ(S(back), "Save All");
  str::release(back);
  // Hidden: gone from the menu, and what follows moves up.
  gToEnable = {"FileOpen", "FileSave", "FileClose"};
  AsMenuItem(save)->checked = 1;
  AsMenuItem(save)->visible = 0;
  OpenMenus();
  ASSERT_EQ(GetMenuItemCount(file), 2);
  EXPECT_EQ(LabelAt(file, 1), "Close\tCtrl+W");
  // The stored position follows the real menu: with Save hidden, Close moves from 2 to 1.
  EXPECT_EQ(AsMenuItem(Ref("FileClose"))->position, 1);
  AsMenuItem(save)->visible = 1;
  OpenMenus();
  ASSERT_EQ(GetMenuItemCount(file), 3);
  EXPECT_EQ(LabelAt(file, 1), "Save All\tCtrl+S");
  EXPECT_TRUE(StateAt(file, 1) & MF_CHECKED);
  // Shown again, the item keeps its command number, so its shortcut and clicks still find it.
  EXPECT_EQ(GetMenuItemID(file, 1), static_cast<UINT>(AsMenuItem(save)->command));
}

// Members 0 and 2 exist, so the clone gets index 1. It is placed in the menu after the last
// member, at position 3 between Two and End, and takes its text and class from the member "Two".
TEST_F(MenusTest, ACloneTakesTheSmallestFreeIndexAfterTheLastMember) {
  MenuSpec r0 = Item("Zero", "Recent", "", kTraceItem), r2 = Item("Two", "Recent", "", kTraceItem);
  r0.index = 0;
  r2.index = 2;
  Build({Top("File", {r0, Item("Mid", "Mid"), r2, Item("End", "End")})});
  OpenWindow();
  EXPECT_EQ(Ref("Recent"), nullptr);  // array members are found by index only
  // Lower case on purpose: the array is found whatever the case of the name.
  RuntimeString* name = Str("recent");
  RuntimeObject* clone = RuntimeCloneMenu(name);
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(AsMenuItem(clone)->index, 1);
  EXPECT_EQ(S(AsMenuItem(clone)->text), "Two");
  EXPECT_EQ(clone->cls->name ? S(clone->cls->name) : "", "TraceItem");
  RuntimeObject* again = RuntimeMenuArrayReference(name, 1);
  EXPECT_EQ(again, clone);
  // The lookup returned a second reference to the clone; the one from RuntimeCloneMenu is kept
  // until the end of the test.
  ReleaseObject(again);
  gToEnable = {"Recent"};
  OpenMenus();
  HMENU file = MenuAt(0);
  ASSERT_EQ(GetMenuItemCount(file), 5);
  EXPECT_EQ(LabelAt(file, 3), "Two");
  EXPECT_EQ(GetMenuItemID(file, 3), static_cast<UINT>(AsMenuItem(clone)->command));
  // Its command runs the window's array handler with its index.
  SendMessageA(hwnd, WM_COMMAND, static_cast<WPARAM>(AsMenuItem(clone)->command), 0);
  // The window's array handler receives the index, 1, and with it can tell members that share the
  // name Recent apart. Only the last entry is compared, as OpenMenus() has traced too.
  EXPECT_EQ(gTrace.back(), "window Recent 1");
  // Closed: out of the menu; the reference the caller holds stays good.
  RuntimeCloseMenuItem(clone);
  // The item leaves the menu at once, without waiting for the next opening.
  EXPECT_EQ(GetMenuItemCount(file), 4);
  EXPECT_EQ(LabelAt(file, 3), "End");
  RuntimeObject* none = RuntimeMenuArrayReference(name, 1);
  EXPECT_EQ(none, nullptr);
  ReleaseObject(clone);
  str::release(name);
  name = Str("NoSuchItem");
  EXPECT_EQ(RuntimeCloneMenu(name), nullptr);
  str::release(name);
}

TEST_F(MenusTest, ARemovedItemTakesItsShortcutWithIt) {
  Build({Top("File", {Item("Print", "FilePrint", "P", kTraceItem), Item("Recent", "Recent", "", kTraceItem)})});
  OpenWindow();
  gToEnable = {"FilePrint", "Recent"};
  // Read before the item is closed, because afterwards the name finds nothing.
  int32_t printCommand = CommandOf("FilePrint");
  RuntimeCloseMenuItem(Ref("FilePrint"));
  EXPECT_EQ(GetMenuItemCount(MenuAt(0)), 1);
  // The freed command number goes to the next new item; the old key must not
  // run it.
  RuntimeString* name = Str("Recent");
  // Recent is not in an array here, and it can be cloned all the same.
  RuntimeObject* clone = RuntimeCloneMenu(name);
  str::release(name);
  // The lowest free number is handed out first, so the clone gets the one Print gave up. A
  // shortcut left behind under that number would now run the clone.
  EXPECT_EQ(AsMenuItem(clone)->command, printCommand);
  ReleaseObject(clone);
  gTrace.clear();
  EXPECT_FALSE(Press('P', true));
  EXPECT_TRUE(gTrace.empty());
}

TEST_F(MenusTest, TheQuitItemRunsTheQuitSequenceUnlessItsOwnActionHandlesIt) {
  Build({Top("File", {Item("Quit", "FileQuit", "Q", kTraceQuit)})});
  OpenWindow();
  gQuitHandled = true;
  Click("FileQuit");
  // An Action that returns true has dealt with the quit itself, so the window stays open and the
  // loop runs on.
  EXPECT_EQ(gTrace, (std::vector<std::string>{"quit Action"}));
  EXPECT_FALSE(LoopQuitRequested());
  // Refused by the window's CancelClose: nothing closes and the loop goes on.
  gQuitHandled = false;
  gRefuseClose = true;
  // The key counts as taken even though the window refused the quit.
  EXPECT_TRUE(Press('Q', true));
  EXPECT_FALSE(LoopQuitRequested());
  EXPECT_TRUE(IsWindow(hwnd));
  gRefuseClose = false;
  Click("FileQuit");
  EXPECT_TRUE(LoopQuitRequested());
  EXPECT_FALSE(IsWindow(hwnd));
  // The quit has closed the window, so the test only drops its reference, and clears the pointer
  // so that TearDown does not close it again.
  ReleaseObject(window);
  window = nullptr;
}

// With no Action hook on the class the built-in behaviour is on its own: a click leads straight to
// the quit sequence.
TEST_F(MenusTest, APlainQuitItemQuits) {
  Build({Top("File", {Item("Quit", "FileQuit", "Q", kQuit)})});
  OpenWindow();
  Click("FileQuit");
  EXPECT_TRUE(LoopQuitRequested());
  EXPECT_FALSE(IsWindow(hwnd));
  ReleaseObject(window);
  window = nullptr;
}

uint32_t SuperHandler(RuntimeObject*, int32_t index) {
  gTrace.push_back("super Recent " + std::to_string(index));
  return 1;
}
// Returns 0, so the search goes on to the superclass.
uint32_t DecliningHandler(RuntimeObject*, int32_t index) {
  gTrace.push_back("own Recent " + std::to_string(index));
  return 0;
}

TEST_F(MenusTest, InheritedMenuHandlersAreAskedNearestClassFirst) {
  MenuSpec r = Item("Two", "Recent", "", kTraceItem);
  r.index = 2;
  Build({Top("File", {r})});
  ClassRecord* super = NewClassRecord("HandlingControl");
  super->instanceSize = 88;
  AddMenuHandler(super, "recent", reinterpret_cast<void*>(SuperHandler));
  ClassRecord* own = NewClassRecord("");
  own->superclass = super;
  own->instanceSize = 88;
  // Both classes handle Recent, with the name in different case, and both must be found.
  AddMenuHandler(own, "Recent", reinterpret_cast<void*>(DecliningHandler));
  RuntimeObject* control = CreateInstance(own);
  RuntimeString* name = Str("Recent");
  RuntimeObject* item = RuntimeMenuArrayReference(name, 2);
  str::release(name);
  ASSERT_NE(item, nullptr);
  // Starts at the control's own class and climbs: "own" declines, "super" takes it, and so the
  // whole call answers true.
  EXPECT_TRUE(RunInheritedMenuHandlers(control, AsMenuItem(item)));
  EXPECT_EQ(gTrace, (std::vector<std::string>{"own Recent 2", "super Recent 2"}));
  // Looks at the handlers of the one class given and does not climb, so the declining handler
  // makes the answer false.
  EXPECT_FALSE(RunMenuHandlers(control, own, AsMenuItem(item)));
  ReleaseObject(item);
  ReleaseObject(control);
}

TEST_F(MenusTest, TheMenuBarOutlivesItsWindowAndGoesToTheNextDocumentWindow) {
  Build(Example());
  OpenWindow();
  HMENU bar = GetMenu(hwnd);
  // Kept aside because the next OpenWindow() overwrites window; this test has to close and release
  // it.
  RuntimeObject* first = window;
  OpenWindow();
  HWND second = hwnd;
  // One bar cannot hang on two windows, so the second has none while the first is open.
  EXPECT_EQ(GetMenu(second), nullptr);
  RuntimeCloseWindow(first);
  ReleaseObject(first);
  DisposeDeferred();
  // Windows destroys a menu together with the window it is attached to, so the bar has to be
  // detached before the first window goes.
  EXPECT_TRUE(IsMenu(bar));
  EXPECT_EQ(GetMenu(second), bar);
  EXPECT_EQ(Frames().firstDocumentWindow, AsWindow(window)->pane);
}

TEST_F(MenusTest, ADescriptionNamingAClassThatIsNoMenuItemIsRefused) {
  std::vector<unsigned char> d = DescribeMenus({Top("File", {Item("Odd", "Odd", "", kNotAnItem)})});
  const char* problem = nullptr;
  EXPECT_FALSE(BuildMenuBar(d.data(), static_cast<int32_t>(d.size()), &problem));
  EXPECT_NE(problem, nullptr);
  EXPECT_FALSE(MenuBarBuilt());
  d = DescribeMenus(Example());
  // Three bytes short: a cut description must leave no half-built bar behind either.
  EXPECT_FALSE(BuildMenuBar(d.data(), static_cast<int32_t>(d.size()) - 3, &problem));
  EXPECT_FALSE(MenuBarBuilt());
}

TEST_F(MenusTest, AContextualMenuShowsItsRowsAndSendsTheChosenTextToAction) {
  ASSERT_NE(FindClassC("ContextualMenu"), nullptr);
  // The index -2147483648 is INT32_MIN, the value for a control that is not in an array, so Popup
  // is fetched by name alone.
  OpenWindow({{kContextual, {{"Name", "Popup"}, {"Index", "-2147483648"}, {"UseCMM", "True"}}}});
  RuntimeString* name = Str("Popup");
  RuntimeObject* popup = RuntimeControlFetch(window, name);
  str::release(name);
  ASSERT_NE(popup, nullptr);
  for (const char* row : {"Cut", "Copy"}) {
    RuntimeString* r = Str(row);
    contextualMenuAddRow(popup, r);
    str::release(r);
  }
  contextualMenuAddSeparator(popup);
  // Clears Cut, Copy and the separator, so only the rows added next can be chosen.
  contextualMenuResetContent(popup);  // starts again
  for (const char* row : {"Undo", "-", "Paste"}) {
    RuntimeString* r = Str(row);
    if (std::string(row) == "-") contextualMenuAddSeparator(popup);
    else contextualMenuAddRow(popup, r);
    str::release(r);
  }
  // The user presses Up (the last row) and Return while the menu is open; a
  // timer closes the menu should the keys not arrive.
  SetForegroundWindow(hwnd);
  // Posted before the menu opens, because contextualMenuOpen does not return until the menu is
  // closed; the menu's own loop then reads these keys from the queue. With nothing selected, Up
  // goes to the last row, Paste.
  PostMessageA(hwnd, WM_KEYDOWN, VK_UP, 0);
  PostMessageA(hwnd, WM_KEYDOWN, VK_RETURN, 0);
  UINT_PTR guard = SetTimer(nullptr, 0, 3000, CloseMenu);
  contextualMenuOpen(popup);
  // The timer must not outlive the menu, or its callback could end a menu opened later within the
  // 3000 ms.
  KillTimer(nullptr, guard);
  EXPECT_EQ(gTrace, (std::vector<std::string>{"contextual Action Paste"}));
  // Which click asks for a contextual menu: the right button's.
  gTrace.clear();
  // Sent straight to the window, so each click is handled before the next line runs and the trace
  // keeps their order.
  SendMessageA(hwnd, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(20, 20));
  SendMessageA(hwnd, WM_RBUTTONUP, 0, MAKELPARAM(20, 20));
  SendMessageA(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 20));
  SendMessageA(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(20, 20));
  EXPECT_EQ(gTrace, (std::vector<std::string>{"contextual click", "plain click"}));
}

// The menu bar as start-up meets it: project item kind 2, the byte length and
// the bytes. A damaged one ends start-up with the loader's kind of message.
TEST_F(MenusTest, TheMenuBarProjectItemIsBuiltAndDamageIsRefusedCleanly) {
  // In the "cut short" case the stated length agrees with the bytes, so the damage has to be found
  // while reading the description. In the last case all bytes are there, but the length 0x7FFFFFF0
  // reaches far beyond the section.
  std::vector<unsigned char> bar = DescribeMenus(Example());
  struct Case {
    const char* what;
    uint32_t length;
    size_t keep;
    bool built;
  } cases[] = {{"whole", static_cast<uint32_t>(bar.size()), bar.size(), true},
               {"cut short", static_cast<uint32_t>(bar.size() - 5), bar.size() - 5, false},
               {"longer than the section", 0x7FFFFFF0u, bar.size(), false}};
  for (const Case& c : cases) {
    // Takes away the bar of the case before, so MenuBarBuilt() below speaks for this case alone.
    DestroyMenuBar();
    coretest::DataSectionBuilder data;
    uint32_t item = data.Words({2, c.length});
    data.Bytes(std::vector<unsigned char>(bar.begin(), bar.begin() + static_cast<long>(c.keep)));
    // Written last, because it holds the address of the item written above.
    uint32_t descriptor = data.Words({0, 1, item});
    // Tells the loader where the data lies; the stated length is judged against these bounds.
    SetImageSections(nullptr, 0, data.data(), data.size());
    RuntimeString* problem = nullptr;
    bool ok = BuildProjectItems(reinterpret_cast<const void*>(static_cast<uintptr_t>(descriptor)), &problem);
    // The bounds point into data, which ends with this round of the loop, so they are cleared
    // first.
    SetImageSections(nullptr, 0, nullptr, 0);
    EXPECT_EQ(ok, c.built) << c.what;
    EXPECT_EQ(MenuBarBuilt(), c.built) << c.what;
    if (!c.built) {
      EXPECT_EQ(S(problem), "The application could not be started because its project items are damaged.") << c.what;
    }
    str::release(problem);
  }
  EXPECT_TRUE(RuntimeProjectObject(1) == nullptr);
}
