// Event dispatch seen from outside: keyboard routing (Tab order, Ctrl+Tab,
// Return and Escape to the default and cancel buttons, the window's KeyDown)
// and the mouse tracker's MouseEnter, MouseMove and MouseExit.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "base/strings/string.h"
#include "runtime/loop/event_loop.h"
#include "runtime/objects/class_records.h"
#include "runtime/objects/class_table.h"
#include "runtime/objects/objects.h"
#include "tests/ui/description_builder.h"
#include "ui/dispatch/keyboard_routing.h"
#include "ui/panes/pane.h"
#include "ui/panes/pane_state.h"
#include "ui/windows/view_window.h"
#include "ui/windows/window_classes.h"
#include "ui/windows/window_routines.h"

using namespace vx;
using namespace vx::ui;
using uitest::Describe;

namespace vx {
// Builds a real window with three focusable controls and drives keyboard routing and mouse
// tracking on it directly. The hooks and panes append what reaches them to one global log, and the
// tests compare that log, the focus and the routing result. SetUp has to clear the globals, fill
// the class table, create the window and install the routing functions in that order. TearDown
// undoes the routing before it closes the window.
void InstallWindows();
}

namespace {
// Global because the hooks and routing functions are plain functions with no way to reach the
// fixture.
std::vector<std::string> gEvents;
bool gWindowKeyResult = false;

std::string NameOf(RuntimeObject* o) {
  if (!IsControlObject(o)) return "window";
  return std::string(str::text(AsControl(o)->name), str::length(AsControl(o)->name));
}

class FocusPane : public CustomPane {
 public:
  using CustomPane::CustomPane;
  bool AcceptsFocus() const override { return true; }
  bool KeyDown(int key, int second, int modifiers) override {
    gEvents.push_back(NameOf(Control()) + " key " + std::to_string(key));
    // False leaves the key unused, so routing goes on to the window's KeyDown.
    return false;
  }
  void FocusFromKeyboard() override { gEvents.push_back(NameOf(Control()) + " from keyboard"); }
  void Idle() override { gEvents.push_back(NameOf(Control()) + " idle"); }
};

// Links control and pane both ways: AttachControl lets the pane find its control, which NameOf
// needs for the log, and the pane field lets PaneOf get from the control to its pane.
void CreateFocusPane(RuntimeObject* o) {
  ControlObject* c = AsControl(o);
  FocusPane* p = new FocusPane(c->windowPane, c->tabPanelIndex, c->bounds);
  p->AttachControl(o);
  c->pane = p;
}

// The result decides whether routing stops here: true consumes the key, false lets Tab, Return and
// Escape do their work.
uint32_t OnWindowKey(RuntimeObject*, RuntimeString* key) {
  gEvents.push_back("window KeyDown " + std::string(str::text(key), str::length(key)));
  return gWindowKeyResult;
}
void OnEnter(RuntimeObject* o) { gEvents.push_back(NameOf(o) + " MouseEnter"); }
void OnExit(RuntimeObject* o) { gEvents.push_back(NameOf(o) + " MouseExit"); }
void OnMove(RuntimeObject* o, int32_t x, int32_t y) {
  gEvents.push_back(NameOf(o) + " MouseMove " + std::to_string(x) + "," + std::to_string(y));
}

Pane* gDefault = nullptr;
Pane* gCancelButton = nullptr;
Pane* DefaultButton(WindowPane*) { return gDefault; }
Pane* CancelButton(WindowPane*) { return gCancelButton; }
// "Other" counts as a button in every test; A and B do so only while they are set as the default
// or cancel button.
bool IsButton(Pane* p) { return p == gDefault || p == gCancelButton || NameOf(p->Control()) == "Other"; }
void Push(Pane* p) { gEvents.push_back("push " + NameOf(p->Control())); }

void AddHook(ClassRecord* cls, const char* name, void* routine) {
  RuntimeString* s = str::makeC(name);
  PrependHook(cls, s, routine, 0);
  str::release(s);
}

// All values are text, as the description stores them. The size is fixed at 40 by 20, so A at
// 10,10 reaches to 50,30, which the tracker test relies on.
uitest::Pairs Control(const std::string& name, int left, int top) {
  return {{"Name", name}, {"Index", "-2147483648"}, {"Visible", "True"}, {"Enabled", "True"},
          {"Left", std::to_string(left)}, {"Top", std::to_string(top)}, {"Width", "40"}, {"Height", "20"}};
}

struct DispatchTest : ::testing::Test {
  RuntimeObject* window = nullptr;
  HWND hwnd = nullptr;
  void SetUp() override {
    gEvents.clear();
    gWindowKeyResult = false;
    gDefault = gCancelButton = nullptr;
    InstallWindows();
    RegisterWindowAndControlClasses();
    // Static, so this class is made once and shared by all the tests, while the window class and
    // the unnamed control class are made anew for each.
    static ClassRecord* builtControl = nullptr;
    if (!builtControl) {
      builtControl = NewClassRecord("FocusControl");
      builtControl->superclass = RectControlClass();
      builtControl->instanceSize = kControlInstanceSize;
      builtControl->builtIn = 1;
      AddHook(builtControl, "CreatePane", reinterpret_cast<void*>(CreateFocusPane));
    }
    ClassRecord* w = NewClassRecord("KeyWindow");
    w->superclass = WindowClass();
    w->instanceSize = kWindowInstanceSize;
    AddHook(w, "KeyDown", reinterpret_cast<void*>(OnWindowKey));
    AddHook(w, "MouseEnter", reinterpret_cast<void*>(OnEnter));
    AddHook(w, "MouseExit", reinterpret_cast<void*>(OnExit));
    AddHook(w, "MouseMove", reinterpret_cast<void*>(OnMove));
    ClassRecord* c = NewClassRecord("");
    // The unnamed class holds only the mouse hooks; the hook that creates the pane comes from its
    // superclass.
    c->superclass = builtControl;
    c->instanceSize = kControlInstanceSize;
    AddHook(c, "MouseEnter", reinterpret_cast<void*>(OnEnter));
    AddHook(c, "MouseExit", reinterpret_cast<void*>(OnExit));
    AddHook(c, "MouseMove", reinterpret_cast<void*>(OnMove));
    // The class numbers in the description below are indexes into this table: 0 for the window and
    // 1 for each control. It has to be filled before the window is created.
    ResetApplicationClassTable(2);
    SetApplicationClass(0, w);
    SetApplicationClass(1, c);
    std::vector<unsigned char> d = Describe(
        0, {{"Title", "Keys"}, {"Visible", "True"}, {"Frame", "4"}, {"Placement", "5"}, {"Left", "100"},
            {"Top", "100"}, {"Width", "300"}, {"Height", "200"}},
        {{1, Control("A", 10, 10)}, {1, Control("B", 10, 40)}, {1, Control("Other", 10, 70)}});
    window = RuntimeCreateWindow(d.data(), nullptr);
    hwnd = reinterpret_cast<HWND>(windowHWNDGetter(window, 0));
    KeyRouting() = {nullptr, DefaultButton, CancelButton, IsButton, Push};
  }
  void TearDown() override {
    // Emptied first, since the routing functions hand out panes that belong to the window about to
    // be closed.
    KeyRouting() = {};
    RuntimeCloseWindow(window);
    ReleaseObject(window);
    DisposeDeferred();
  }
  // The name has to be that of an existing control, as the result is used without a check.
  Pane* PaneOf(const char* name) {
    RuntimeString* s = str::makeC(name);
    RuntimeObject* o = RuntimeControlFetch(window, s);
    str::release(s);
    return AsControl(o)->pane;
  }
  // Hands the message straight to the router without queueing it. True means the router used the
  // key; false means it is left for normal handling.
  bool Key(int vk) {
    MSG m = {};
    m.hwnd = hwnd;
    m.message = WM_KEYDOWN;
    m.wParam = static_cast<WPARAM>(vk);
    return RouteKeyboard(&m);
  }
};
}  // namespace

TEST_F(DispatchTest, TabMovesTheFocusInPaneOrderAndWraps) {
  WindowPane* w = AsWindow(window)->pane;
  EXPECT_TRUE(Key(VK_TAB));
  EXPECT_EQ(w->FocusPane(), PaneOf("A"));
  EXPECT_TRUE(Key(VK_TAB));
  EXPECT_EQ(w->FocusPane(), PaneOf("B"));
  EXPECT_TRUE(Key(VK_TAB));
  // The third Tab reaches Other and this fourth one goes past the end.
  EXPECT_TRUE(Key(VK_TAB));
  EXPECT_EQ(w->FocusPane(), PaneOf("A"));  // wrapped
  ASSERT_FALSE(gEvents.empty());
  // The window's KeyDown is logged before the focus moves, with Tab given as its character.
  EXPECT_EQ(gEvents[0], "window KeyDown \t");
  EXPECT_EQ(gEvents[1], "A from keyboard");
}

TEST_F(DispatchTest, ShiftTabGoesBackwardsAndHiddenPanesAreSkipped) {
  WindowPane* w = AsWindow(window)->pane;
  SetFocusPane(PaneOf("A"));
  // Going backwards from A wraps to the end of the order, where Other would be next if it were
  // visible.
  PaneOf("Other")->Command(kCommandHide);
  BYTE keys[256];
  GetKeyboardState(keys);
  // 0x80 is the bit that marks a key as down. It is cleared again after the call because the
  // keyboard state belongs to the thread and would carry over into later tests.
  keys[VK_SHIFT] = 0x80;
  SetKeyboardState(keys);
  EXPECT_TRUE(Key(VK_TAB));
  keys[VK_SHIFT] = 0;
  SetKeyboardState(keys);
  EXPECT_EQ(w->FocusPane(), PaneOf("B"));  // the last one, Other being hidden
}

// Tab passes over a disabled pane as over a hidden one; disabling the focus
// pane takes the focus from it.
TEST_F(DispatchTest, TabSkipsDisabledPanesAndDisablingTakesTheFocus) {
  WindowPane* w = AsWindow(window)->pane;
  SetFocusPane(PaneOf("A"));
  PaneOf("B")->Command(kCommandDisable);
  EXPECT_TRUE(Key(VK_TAB));
  EXPECT_EQ(w->FocusPane(), PaneOf("Other"));
  PaneOf("Other")->Command(kCommandDisable);
  // Qualified because this file has a class named FocusPane as well. Both the overall focus and
  // the window's own record of it have to be empty.
  EXPECT_EQ(vx::ui::FocusPane(), nullptr);
  EXPECT_EQ(w->FocusPane(), nullptr);
}

TEST_F(DispatchTest, ControlTabIsNotUsedForFocus) {
  BYTE keys[256];
  GetKeyboardState(keys);
  keys[VK_CONTROL] = 0x80;
  SetKeyboardState(keys);
  EXPECT_FALSE(Key(VK_TAB));
  keys[VK_CONTROL] = 0;
  SetKeyboardState(keys);
  EXPECT_EQ(AsWindow(window)->pane->FocusPane(), nullptr);
}

TEST_F(DispatchTest, FocusPaneGetsTranslatedKeysFirst) {
  SetFocusPane(PaneOf("A"));
  // Drops whatever setting the focus logged, so the counts and indexes below start with the key.
  gEvents.clear();
  EXPECT_FALSE(Key(VK_HOME));
  ASSERT_EQ(gEvents.size(), 2u);
  // Home reaches the pane as 1, while Left further down arrives as 37, its plain virtual key code.
  // The second event is the window's KeyDown, which follows because the pane returned false.
  EXPECT_EQ(gEvents[0], "A key 1");
  gEvents.clear();
  Key(VK_LEFT);
  EXPECT_EQ(gEvents[0], "A key 37");
}

TEST_F(DispatchTest, WindowKeyDownTrueConsumesTheKey) {
  gWindowKeyResult = true;
  EXPECT_TRUE(Key(VK_TAB));
  // The window's KeyDown runs before the Tab handling, so a consumed Tab leaves the focus where it
  // was, here on no pane.
  EXPECT_EQ(AsWindow(window)->pane->FocusPane(), nullptr);
}

TEST_F(DispatchTest, ReturnPushesTheFocusedButtonOrTheDefault) {
  EXPECT_FALSE(Key(VK_RETURN));  // no default button: the key is left to the control
  gDefault = PaneOf("B");
  EXPECT_TRUE(Key(VK_RETURN));
  EXPECT_EQ(gEvents.back(), "push B");
  // B is still the default button, but a focused pane that IsButton accepts goes before it.
  SetFocusPane(PaneOf("Other"));
  EXPECT_TRUE(Key(VK_RETURN));
  EXPECT_EQ(gEvents.back(), "push Other");
  // Without a cancel button Escape is not used, even though a button has the focus.
  EXPECT_FALSE(Key(VK_ESCAPE));
  gCancelButton = PaneOf("A");
  EXPECT_TRUE(Key(VK_ESCAPE));
  EXPECT_EQ(gEvents.back(), "push A");
}

TEST_F(DispatchTest, TrackerFiresEnterMoveAndExit) {
  POINT p = {15, 15};  // inside A
  ClientToScreen(hwnd, &p);
  SetCursorPos(p.x, p.y);
  TrackMouse();
  // Only a lower bound, so further events after the expected ones do not fail the test.
  ASSERT_GE(gEvents.size(), 4u);
  EXPECT_EQ(gEvents[0], "window MouseEnter");
  EXPECT_EQ(gEvents[1], "A MouseEnter");
  // The control gets the window's coordinates: relative to A's own corner at 10,10 the point would
  // be 5,5.
  EXPECT_EQ(gEvents[2], "A MouseMove 15,15");
  EXPECT_EQ(gEvents[3], "window MouseMove 15,15");
  gEvents.clear();
  // To the right of all the controls, which end at x 50, so A is left while the window stays
  // entered and gets no second MouseEnter.
  p = {200, 150};
  ClientToScreen(hwnd, &p);
  SetCursorPos(p.x, p.y);
  TrackMouse();
  ASSERT_GE(gEvents.size(), 2u);
  EXPECT_EQ(gEvents[0], "A MouseExit");
  EXPECT_EQ(gEvents[1], "window MouseMove 200,150");
  gEvents.clear();
  SetCursorPos(5, 5);  // outside the window
  TrackMouse();
  ASSERT_EQ(gEvents.size(), 1u);
  EXPECT_EQ(gEvents[0], "window MouseExit");
}

TEST_F(DispatchTest, TheFocusPaneGetsItsIdleCallEachPass) {
  SetFocusPane(PaneOf("B"));
  MSG m;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
  gEvents.clear();
  // A message that does nothing, so the pass has one to take from the queue that was just emptied.
  PostMessageA(hwnd, WM_NULL, 0, 0);
  RunLoopPass();
  ASSERT_EQ(gEvents.size(), 1u);
  EXPECT_EQ(gEvents[0], "B idle");
}
