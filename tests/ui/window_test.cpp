// Windows made from descriptions, seen from outside: the window tree, the
// order of Open and Close events, control arrays and clones, CancelClose, the
// lock rules after a resize, the window's MouseDown capture and the
// background colour on screen.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "app/layers.h"
#include "base/strings/string.h"
#include "runtime/loop/event_loop.h"
#include "runtime/objects/class_records.h"
#include "runtime/objects/class_table.h"
#include "runtime/objects/objects.h"
#include "runtime/startup/startup.h"
#include "system/cursors/cursors.h"
#include "tests/ui/description_builder.h"
#include "ui/panes/pane.h"
#include "ui/panes/pane_state.h"
#include "ui/windows/view_window.h"
#include "ui/windows/window_classes.h"
#include "ui/windows/window_routines.h"

using namespace vx;
using namespace vx::ui;
using uitest::ControlSpec;
using uitest::Describe;

namespace vx {
// Creates windows from byte descriptions and checks them from outside, through the Win32 window
// tree, the recorded events and the runtime's getters. The fixture puts a window class in slot 0
// of the application class table and a control class in slot 1; their hooks append to gEvents, and
// two flags decide what the CancelClose and MouseDown handlers answer. Tests that need other
// classes refill the slots before they create a window. Most input is sent with SendMessageA, so
// its effects can be checked as soon as the call returns. Sizes assume a screen of 1280 x 1024.
void InstallWindows();
}

namespace {
std::vector<std::string> gEvents;
// What OnCancelClose answers: true keeps the window open.
bool gCancel = false;
// What OnMouseDown answers: true makes the window take the mouse, so that the button's release is
// reported as well.
bool gTakeMouse = false;

// Gives a control its name, with the index in brackets if it is in an array, as in "Button(2)".
// Any object that is not a control is reported as "window", whatever it is.
std::string NameOf(RuntimeObject* o) {
  if (IsControlObject(o)) {
    std::string n(str::text(AsControl(o)->name), str::length(AsControl(o)->name));
    if (AsControl(o)->index != kNoIndex) n += "(" + std::to_string(AsControl(o)->index) + ")";
    return n;
  }
  return "window";
}

void OnOpen(RuntimeObject* o) { gEvents.push_back(NameOf(o) + " Open"); }
void OnClose(RuntimeObject* o) { gEvents.push_back(NameOf(o) + " Close"); }
uint32_t OnCancelClose(RuntimeObject* o) {
  gEvents.push_back("window CancelClose");
  return gCancel;
}
uint32_t OnMouseDown(RuntimeObject*, int32_t x, int32_t y) {
  gEvents.push_back("down " + std::to_string(x) + "," + std::to_string(y));
  return gTakeMouse;
}
// Leaves out the position, so the drag events are all alike.
void OnMouseDrag(RuntimeObject*, int32_t x, int32_t y) { gEvents.push_back("drag"); }
void OnMouseUp(RuntimeObject*, int32_t x, int32_t y) { gEvents.push_back("up " + std::to_string(x) + "," + std::to_string(y)); }
void OnResized(RuntimeObject*) { gEvents.push_back("Resized"); }

class TestPane : public CustomPane {
 public:
  using CustomPane::CustomPane;
};

// The CreatePane hook: builds the pane from the data already in the control object and links the
// two in both directions, since the runtime goes from object to pane and the window from pane to
// object.
void CreateTestPane(RuntimeObject* o) {
  ControlObject* c = AsControl(o);
  TestPane* p = new TestPane(c->windowPane, c->tabPanelIndex, c->bounds);
  p->AttachControl(o);
  c->pane = p;
}

// Adds a handler for the named event to a class. The routine is untyped, so its parameters must be
// the ones the event passes: none beyond the object for Open, two coordinates more for MouseDown.
void AddHook(ClassRecord* cls, const char* name, void* routine) {
  RuntimeString* s = str::makeC(name);
  PrependHook(cls, s, routine, 0);
  str::release(s);
}

// Each test starts with new window and control classes and an empty event list; TearDown closes
// what a failed test left open, then runs the deferred disposal.
struct WindowTest : ::testing::Test {
  ClassRecord* windowClass = nullptr;
  ClassRecord* controlClass = nullptr;
  void SetUp() override {
    gEvents.clear();
    gCancel = false;
    gTakeMouse = false;
    InstallWindows();
    RegisterWindowAndControlClasses();
    // Made once for the whole run; the class derived from it further down is new each time, so
    // event hooks don't pile up between tests.
    static ClassRecord* builtControl = nullptr;
    if (!builtControl) {
      builtControl = NewClassRecord("TestControl");
      builtControl->superclass = RectControlClass();
      builtControl->instanceSize = kControlInstanceSize;
      builtControl->builtIn = 1;
      AddHook(builtControl, "CreatePane", reinterpret_cast<void*>(CreateTestPane));
    }
    windowClass = NewClassRecord("TestWindow");
    windowClass->superclass = WindowClass();
    windowClass->instanceSize = kWindowInstanceSize;
    AddHook(windowClass, "Open", reinterpret_cast<void*>(OnOpen));
    AddHook(windowClass, "Close", reinterpret_cast<void*>(OnClose));
    AddHook(windowClass, "CancelClose", reinterpret_cast<void*>(OnCancelClose));
    AddHook(windowClass, "MouseDown", reinterpret_cast<void*>(OnMouseDown));
    AddHook(windowClass, "MouseDrag", reinterpret_cast<void*>(OnMouseDrag));
    AddHook(windowClass, "MouseUp", reinterpret_cast<void*>(OnMouseUp));
    AddHook(windowClass, "Resized", reinterpret_cast<void*>(OnResized));
    // Has the Open and Close handlers but no CreatePane of its own: that hook is found in the
    // superclass, so every control made here also exercises the inheritance.
    controlClass = NewClassRecord("");
    controlClass->superclass = builtControl;
    controlClass->instanceSize = kControlInstanceSize;
    AddHook(controlClass, "Open", reinterpret_cast<void*>(OnOpen));
    AddHook(controlClass, "Close", reinterpret_cast<void*>(OnClose));
    // Slot 0 is the window and slot 1 the control. The first number of each control in a
    // description refers to these slots.
    ResetApplicationClassTable(2);
    SetApplicationClass(0, windowClass);
    SetApplicationClass(1, controlClass);
  }
  void TearDown() override {
    while (RuntimeViewWindow* v = FirstViewWindow()) v->Close();
    DisposeDeferred();
  }
};

// Without an index the smallest 32-bit integer is written, which means outside any control array.
uitest::Pairs Control(const std::string& name, int left, int top, int width, int height, const std::string& index = "-2147483648") {
  return {{"Name", name}, {"Index", index}, {"Visible", "True"}, {"Enabled", "True"},
          {"Left", std::to_string(left)}, {"Top", std::to_string(top)},
          {"Width", std::to_string(width)}, {"Height", std::to_string(height)}};
}

// Tests override a value by appending the same key again, because the later pair takes effect: a
// second "Visible" of "False" gives a hidden window. With placement 5 the client area starts
// exactly at Left and Top.
uitest::Pairs WindowPairs(const std::string& frame = "0") {
  return {{"Title", "Probe"}, {"Visible", "True"}, {"Frame", frame}, {"Placement", "5"}, {"Left", "50"},
          {"Top", "60"}, {"Width", "300"}, {"Height", "200"}, {"CloseBox", "True"}, {"GrowIcon", "True"}};
}
}  // namespace

TEST_F(WindowTest, OpensTheWindowWithItsControlsInDescriptionOrder) {
  std::vector<unsigned char> d = Describe(0, WindowPairs(), {{1, Control("First", 10, 10, 50, 20)},
                                                             {1, Control("Second", 10, 40, 50, 20)}});
  // Filled in by the creation and set back to null by the close, so the application's variable
  // never points to a closed window.
  RuntimeObject* variable = nullptr;
  RuntimeObject* w = RuntimeCreateWindow(d.data(), &variable);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(variable, w);
  // The size the window was made with, reported when it is first shown, is
  // no resize.
  EXPECT_EQ(gEvents, (std::vector<std::string>{"First Open", "Second Open", "window Open"}));
  // The window tree: a visible "VXWindow" with the title, client 300 x 200 at 50, 60.
  HWND h = reinterpret_cast<HWND>(windowHWNDGetter(w, 0));
  ASSERT_TRUE(IsWindow(h));
  char text[32] = {};
  GetClassNameA(h, text, sizeof text);
  EXPECT_STREQ(text, "VXWindow");
  GetWindowTextA(h, text, sizeof text);
  EXPECT_STREQ(text, "Probe");
  EXPECT_TRUE(IsWindowVisible(h));
  RECT c;
  GetClientRect(h, &c);
  // A client rectangle starts at 0, 0, so right and bottom are the width and height.
  EXPECT_EQ(c.right, 300);
  EXPECT_EQ(c.bottom, 200);
  POINT o = {0, 0};
  ClientToScreen(h, &o);
  EXPECT_EQ(o.x, 50);
  EXPECT_EQ(o.y, 60);
  // Lower case on purpose: the lookup must find "Second" regardless of case.
  RuntimeString* second = str::makeC("second");
  RuntimeObject* s = RuntimeControlFetch(w, second);
  ASSERT_NE(s, nullptr);
  HWND sh = AsControl(s)->pane->Handle();
  EXPECT_EQ(GetParent(sh), h);
  // The way back from a window handle to its pane must give the same pane the control object
  // holds.
  EXPECT_EQ(Pane::FromHandle(sh), AsControl(s)->pane);
  // The position index runs 0 left, 1 top, 2 width, 3 height, for controls and windows alike.
  EXPECT_EQ(ctlPosGetter(s, 1), 40);
  EXPECT_EQ(windowControlCountGetter(w, 0), 2);
  EXPECT_EQ(getWindowCount(), 1);
  str::release(second);
  gEvents.clear();
  RuntimeCloseWindow(w);
  ASSERT_EQ(gEvents.size(), 4u);
  // The question comes first, while nothing has been taken down; then the controls close in
  // description order, and the window last.
  EXPECT_EQ(gEvents[0], "window CancelClose");
  EXPECT_EQ(gEvents[1], "First Close");
  EXPECT_EQ(gEvents[2], "Second Close");
  EXPECT_EQ(gEvents[3], "window Close");
  EXPECT_EQ(variable, nullptr);
  // The object loses its pane at once, while the system window is checked only after the deferred
  // disposal. The object itself lives on through the test's reference.
  EXPECT_EQ(AsWindow(w)->pane, nullptr);
  EXPECT_EQ(getWindowCount(), 0);
  DisposeDeferred();
  EXPECT_FALSE(IsWindow(h));
  ReleaseObject(w);
}

TEST_F(WindowTest, CancelCloseKeepsEverything) {
  std::vector<unsigned char> d = Describe(0, WindowPairs(), {{1, Control("First", 10, 10, 50, 20)}});
  RuntimeObject* w = RuntimeCreateWindow(d.data(), nullptr);
  HWND h = reinterpret_cast<HWND>(windowHWNDGetter(w, 0));
  gCancel = true;
  gEvents.clear();
  // The message a click on the close box leads to, so the veto is tested on the user's path and
  // not only through RuntimeCloseWindow.
  SendMessageA(h, WM_CLOSE, 0, 0);
  ASSERT_EQ(gEvents.size(), 1u);
  EXPECT_EQ(gEvents[0], "window CancelClose");
  EXPECT_TRUE(IsWindow(h));
  EXPECT_NE(AsWindow(w)->pane, nullptr);
  EXPECT_EQ(windowControlCountGetter(w, 0), 1);
  // The same window closes normally once the answer changes, so a refused close leaves nothing
  // behind that blocks the next one.
  gCancel = false;
  SendMessageA(h, WM_CLOSE, 0, 0);
  EXPECT_EQ(AsWindow(w)->pane, nullptr);
  ReleaseObject(w);
}

TEST_F(WindowTest, ControlArraysAndClonesAreKeyedByIndex) {
  std::vector<unsigned char> d = Describe(0, WindowPairs(), {{1, Control("Button", 10, 10, 50, 20, "0")},
                                                             {1, Control("Button", 10, 40, 50, 20, "1")},
                                                             {1, Control("Solo", 10, 70, 50, 20)}});
  RuntimeObject* w = RuntimeCreateWindow(d.data(), nullptr);
  RuntimeString* button = str::makeC("Button");
  // Hands out a reference that must be released, whereas what RuntimeControlFetch returns is not
  // released in these tests.
  RuntimeObject* b1 = RuntimeControlArrayItemReference(w, button, 1);
  ASSERT_NE(b1, nullptr);
  EXPECT_EQ(ctlPosGetter(b1, 1), 40);
  ReleaseObject(b1);
  gEvents.clear();
  RuntimeObject* clone = RuntimeCloneControlReference(w, button);
  ASSERT_NE(clone, nullptr);
  // With 0 and 1 taken, the clone gets the next index, 2. It also gets a pane and its Open event
  // at once.
  EXPECT_EQ(AsControl(clone)->index, 2);
  EXPECT_TRUE(AsControl(clone)->cloned);
  ASSERT_NE(AsControl(clone)->pane, nullptr);
  ASSERT_EQ(gEvents.size(), 1u);
  EXPECT_EQ(gEvents[0], "Button(2) Open");
  RuntimeObject* b2 = RuntimeControlArrayItemReference(w, button, 2);
  EXPECT_EQ(b2, clone);
  ReleaseObject(b2);
  ReleaseObject(clone);
  // A clone of a control outside an array goes under Name*0; a second one
  // replaces it in the dictionary while its pane stays in the window.
  RuntimeString* solo = str::makeC("Solo");
  RuntimeObject* c1 = RuntimeCloneControlReference(w, solo);
  RuntimeObject* c2 = RuntimeCloneControlReference(w, solo);
  // The key under which a window keeps an indexed control: the name, an asterisk and the index.
  RuntimeString* key = str::makeC("Solo*0");
  EXPECT_EQ(RuntimeControlFetch(w, key), c2);
  ReleaseObject(c1);  // the window keeps the replaced clone alive
  ReleaseObject(c2);
  HWND h = reinterpret_cast<HWND>(windowHWNDGetter(w, 0));
  // A click on the replaced clone's pane reaches a live object.
  SendMessageA(h, WM_LBUTTONDOWN, 0, MAKELPARAM(20, 80));
  RuntimeString* missing = str::makeC("Nothing");
  // A name the window doesn't have gives null and no clone.
  EXPECT_EQ(RuntimeCloneControlReference(w, missing), nullptr);
  str::release(button);
  str::release(solo);
  str::release(key);
  str::release(missing);
  RuntimeCloseWindow(w);
  ReleaseObject(w);
}

TEST_F(WindowTest, LockRulesAfterAResize) {
  // Locked on both sides: the left edge stays at 10 and the width takes up the 40 the window
  // gains, 50 + 40 = 90.
  uitest::Pairs stretch = Control("Stretch", 10, 10, 50, 20);
  stretch.push_back({"LockLeft", "True"});
  stretch.push_back({"LockRight", "True"});
  // Locked right and bottom only: the size stays and the position follows the far edges, from 10,
  // 40 to 10 + 40 = 50 and 40 + 30 = 70.
  uitest::Pairs move = Control("Move", 10, 40, 50, 20);
  move.push_back({"LockRight", "True"});
  move.push_back({"LockBottom", "True"});
  uitest::Pairs stay = Control("Stay", 10, 70, 50, 20);
  stay.push_back({"LockLeft", "True"});
  std::vector<unsigned char> d = Describe(0, WindowPairs(), {{1, stretch}, {1, move}, {1, stay}});
  RuntimeObject* w = RuntimeCreateWindow(d.data(), nullptr);
  gEvents.clear();
  // Width and height are set one after the other, so the rules run for two separate resizes and
  // their results must add up.
  windowPosSetter(w, 2, 340);  // 40 wider
  windowPosSetter(w, 3, 230);  // 30 taller
  // Looks the control up by name on each use. The result is not released, only the name string
  // made for the search.
  auto ctl = [&](const char* n) {
    RuntimeString* s = str::makeC(n);
    RuntimeObject* o = RuntimeControlFetch(w, s);
    str::release(s);
    return o;
  };
  EXPECT_EQ(ctlPosGetter(ctl("Stretch"), 0), 10);
  EXPECT_EQ(ctlPosGetter(ctl("Stretch"), 2), 90);
  EXPECT_EQ(ctlPosGetter(ctl("Move"), 0), 50);
  EXPECT_EQ(ctlPosGetter(ctl("Move"), 1), 70);
  EXPECT_EQ(ctlPosGetter(ctl("Move"), 2), 50);
  EXPECT_EQ(ctlPosGetter(ctl("Stay"), 0), 10);
  EXPECT_EQ(ctlPosGetter(ctl("Stay"), 2), 50);
  // The child window moved with the control.
  RECT r;
  // Gives screen coordinates, which have to be turned into the window's own before they can be
  // compared with the control's position.
  GetWindowRect(AsControl(ctl("Move"))->pane->Handle(), &r);
  POINT p = {r.left, r.top};
  ScreenToClient(reinterpret_cast<HWND>(windowHWNDGetter(w, 0)), &p);
  EXPECT_EQ(p.x, 50);
  EXPECT_EQ(p.y, 70);
  EXPECT_FALSE(gEvents.empty());
  // Only the last event is checked, since the two setters may each report a resize.
  EXPECT_EQ(gEvents.back(), "Resized");
  // A size report that changes nothing (a restore to the same size) still
  // runs Resized, and moves nothing.
  gEvents.clear();
  HWND h = reinterpret_cast<HWND>(windowHWNDGetter(w, 0));
  RECT client;
  GetClientRect(h, &client);
  // The new size travels in the last argument, width in the low half and height in the high half.
  SendMessageA(h, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
  EXPECT_EQ(gEvents, (std::vector<std::string>{"Resized"}));
  EXPECT_EQ(ctlPosGetter(ctl("Move"), 0), 50);
  RuntimeCloseWindow(w);
  ReleaseObject(w);
}

TEST_F(WindowTest, MouseDownFalseGivesNoDragAndNoUp) {
  std::vector<unsigned char> d = Describe(0, WindowPairs(), {});
  RuntimeObject* w = RuntimeCreateWindow(d.data(), nullptr);
  HWND h = reinterpret_cast<HWND>(windowHWNDGetter(w, 0));
  gEvents.clear();
  SendMessageA(h, WM_LBUTTONDOWN, 0, MAKELPARAM(30, 40));
  // The answer was false, so the window must not hold the mouse; the release sent next then goes
  // unreported.
  EXPECT_EQ(CapturePane(), nullptr);
  SendMessageA(h, WM_LBUTTONUP, 0, MAKELPARAM(31, 41));
  ASSERT_EQ(gEvents.size(), 1u);
  EXPECT_EQ(gEvents[0], "down 30,40");
  gTakeMouse = true;
  gEvents.clear();
  SendMessageA(h, WM_LBUTTONDOWN, 0, MAKELPARAM(30, 40));
  EXPECT_NE(CapturePane(), nullptr);
  SendMessageA(h, WM_LBUTTONUP, 0, MAKELPARAM(31, 41));
  EXPECT_EQ(CapturePane(), nullptr);
  // Exactly the press and the release: no mouse movement was sent, so there is no drag.
  ASSERT_EQ(gEvents.size(), 2u);
  EXPECT_EQ(gEvents[1], "up 31,41");
  RuntimeCloseWindow(w);
  ReleaseObject(w);
}

TEST_F(WindowTest, FrameOutsideTheTableIsTheDocumentFrame) {
  std::vector<unsigned char> d = Describe(0, WindowPairs("12"), {});
  RuntimeObject* w = RuntimeCreateWindow(d.data(), nullptr);
  ASSERT_NE(w, nullptr);
  // Kind 8 is also what frame "0" gives, so an unknown number falls back to the document frame and
  // not to an error.
  EXPECT_EQ(static_cast<RuntimeViewWindow*>(AsWindow(w)->pane)->FrameKind(), 8);
  RuntimeCloseWindow(w);
  ReleaseObject(w);
}

TEST_F(WindowTest, BackColorIsOnScreen) {
  uitest::Pairs pairs = WindowPairs("4");
  pairs.push_back({"HasBackColor", "True"});
  pairs.push_back({"BackColor", std::to_string(0xFF8000)});  // orange
  std::vector<unsigned char> d = Describe(0, pairs, {});
  RuntimeObject* w = RuntimeCreateWindow(d.data(), nullptr);
  HWND h = reinterpret_cast<HWND>(windowHWNDGetter(w, 0));
  // Forces the first paint now, since a pixel read from the screen would otherwise show what was
  // there before.
  UpdateWindow(h);
  HDC screen = GetDC(nullptr);
  // The middle of the 300 x 200 client area, away from the frame.
  POINT p = {150, 100};
  ClientToScreen(h, &p);
  EXPECT_EQ(GetPixel(screen, p.x, p.y), RGB(0xFF, 0x80, 0x00));
  ReleaseDC(nullptr, screen);
  RuntimeCloseWindow(w);
  ReleaseObject(w);
}

namespace {
// Closes the window while RuntimeCreateWindow is still at work on it, which is the latest step of
// opening a handler can interrupt.
void CloseInOpen(RuntimeObject* w) {
  gEvents.push_back("window Open");
  RuntimeCloseWindow(w);
}
int gBinders = 0;
// Used as a class constructor, so the count is the number of binder objects created.
void CountBinder(RuntimeObject*, ClassRecord*) { ++gBinders; }
}  // namespace

TEST_F(WindowTest, AWindowClosedInItsOwnOpenGivesNil) {
  ClassRecord* closing = NewClassRecord("ClosingWindow");
  closing->superclass = WindowClass();
  closing->instanceSize = kWindowInstanceSize;
  AddHook(closing, "Open", reinterpret_cast<void*>(CloseInOpen));
  AddHook(closing, "CancelClose", reinterpret_cast<void*>(OnCancelClose));
  // Takes the place of the fixture's window class; the description still asks for class 0.
  SetApplicationClass(0, closing);
  std::vector<unsigned char> d = Describe(0, WindowPairs(), {{1, Control("First", 10, 10, 50, 20)}});
  RuntimeObject* variable = nullptr;
  RuntimeObject* w = RuntimeCreateWindow(d.data(), &variable);
  // The creation reports the early close by returning null, so the test has no reference to
  // release here.
  EXPECT_EQ(w, nullptr);
  EXPECT_EQ(variable, nullptr);
  EXPECT_EQ(getWindowCount(), 0);
  // A lower bound only: closing the control may add its own Close event after these three.
  ASSERT_GE(gEvents.size(), 3u);
  EXPECT_EQ(gEvents[0], "First Open");
  EXPECT_EQ(gEvents[1], "window Open");
  EXPECT_EQ(gEvents[2], "window CancelClose");
}

TEST_F(WindowTest, FramesMapToKindsAndDefaultPlacements) {
  struct Case {
    const char* frame;
    int kind;
    bool modal;
  };
  const Case cases[] = {{"0", 8, false}, {"1", 3, true}, {"2", 2, true}, {"3", 1, false},
                        {"4", 4, true},  {"5", 5, true}, {"6", 6, false}, {"7", 9, false}};
  for (const Case& c : cases) {
    uitest::Pairs pairs = WindowPairs(c.frame);
    // Comes after the "5" from WindowPairs and so replaces it; 0 lets each frame use its own
    // placement.
    pairs.push_back({"Placement", "0"});  // the frame's own placement
    std::vector<unsigned char> d = Describe(0, pairs, {});
    RuntimeObject* w = RuntimeCreateWindow(d.data(), nullptr);
    ASSERT_NE(w, nullptr) << c.frame;
    RuntimeViewWindow* v = static_cast<RuntimeViewWindow*>(AsWindow(w)->pane);
    EXPECT_EQ(v->FrameKind(), c.kind) << c.frame;
    // Frames 1, 2, 4 and 5 must switch on modal behaviour as soon as they open, without a call to
    // RuntimeShowModal.
    EXPECT_EQ(IsModal(v->Handle()), c.modal) << c.frame;
    // Placement 4 (frames 0 and 6) moves 10 right and 50 down; 2 centres; 0 moves 4 and 100.
    int left = windowPosGetter(w, 0);
    // 50 from the description plus 10.
    if (c.kind == 8 || c.kind == 6) EXPECT_EQ(left, 60) << c.frame;
    if (c.kind == 1 || c.kind == 9) EXPECT_EQ(left, 54) << c.frame;
    // Centred on the screen and then moved by the given Left: 50 + (1280 - 300) / 2 = 540. This
    // holds only on a display 1280 wide.
    if (c.kind >= 2 && c.kind <= 5) EXPECT_EQ(left, 50 + (1280 - 300) / 2) << c.frame;
    RuntimeCloseWindow(w);
    ReleaseObject(w);
  }
}

TEST_F(WindowTest, InvisibleWindowsStayHidden) {
  uitest::Pairs pairs = WindowPairs();
  // Replaces the "True" that WindowPairs has already put in.
  pairs.push_back({"Visible", "False"});
  std::vector<unsigned char> d = Describe(0, pairs, {});
  RuntimeObject* w = RuntimeCreateWindow(d.data(), nullptr);
  HWND h = reinterpret_cast<HWND>(windowHWNDGetter(w, 0));
  EXPECT_FALSE(IsWindowVisible(h));
  EXPECT_EQ(WindowVisibleGetter(w, 0), 0u);
  RuntimeShowWindow(w);
  EXPECT_TRUE(IsWindowVisible(h));
  RuntimeHideWindow(w);
  EXPECT_FALSE(IsWindowVisible(h));
  RuntimeCloseWindow(w);
  ReleaseObject(w);
}

TEST_F(WindowTest, MembersThatAreNotControlsGetNoPaneAndNoOpen) {
  // Has no superclass, so it is not a control, though a description can still list it as a member
  // of the window.
  ClassRecord* plain = NewClassRecord("PlainMember");
  plain->instanceSize = 32;
  // A trap: if Open were run for this member, NameOf would call it "window" and a second "window
  // Open" would break the exact comparison below.
  AddHook(plain, "Open", reinterpret_cast<void*>(OnOpen));
  ResetApplicationClassTable(3);
  SetApplicationClass(0, windowClass);
  SetApplicationClass(1, controlClass);
  SetApplicationClass(2, plain);
  std::vector<unsigned char> d = Describe(0, WindowPairs(), {{2, {{"Name", "Timer1"}, {"Index", "-2147483648"}}},
                                                             {1, Control("First", 10, 10, 50, 20)}});
  RuntimeObject* w = RuntimeCreateWindow(d.data(), nullptr);
  RuntimeString* name = str::makeC("Timer1");
  RuntimeObject* t = RuntimeControlFetch(w, name);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->cls, plain);
  // The member is still created, can be found by name and knows its window; it only goes without a
  // pane and isn't counted as a control.
  EXPECT_EQ(t->window, w);
  EXPECT_EQ(windowControlCountGetter(w, 0), 1);
  EXPECT_EQ(gEvents, (std::vector<std::string>{"First Open", "window Open"}));
  str::release(name);
  RuntimeCloseWindow(w);
  ReleaseObject(w);
}

TEST_F(WindowTest, BindingsWithMembersOutOfRangeAreSkipped) {
  ClassRecord* binder = NewClassRecord("CountingBinder");
  binder->instanceSize = 24;
  binder->constructor = CountBinder;
  ResetApplicationClassTable(3);
  SetApplicationClass(0, windowClass);
  SetApplicationClass(1, controlClass);
  SetApplicationClass(2, binder);
  // Written by hand because Describe takes just a class, pairs and controls, and this description
  // needs bindings as well.
  uitest::StreamWriter s;
  uitest::Pairs pairs = WindowPairs();
  s.Number(static_cast<int32_t>(pairs.size())).Number(0).PairList(pairs);
  uitest::Pairs a = Control("A", 10, 10, 50, 20), b = Control("B", 10, 40, 50, 20);
  // Two members, so the valid positions are 0 and 1. For each one the class slot comes first, then
  // the number of pairs, then the pairs.
  s.Number(2).Number(1).Number(static_cast<int32_t>(a.size())).PairList(a).Number(1).Number(static_cast<int32_t>(b.size())).PairList(b);
  s.Number(4);
  // Each record names the source member, the target member and the class of the binder, here slot
  // 2, with texts in between that stay empty.
  s.Number(-1).Text("").Number(1).Text("").Number(2).Text("").Text("");  // negative source
  s.Number(0).Text("").Number(2).Text("").Number(2).Text("").Text("");   // target one past the end
  s.Number(0).Text("").Number(-7).Text("").Number(2).Text("").Text("");  // negative target
  s.Number(0).Text("").Number(1).Text("").Number(2).Text("").Text("");   // a binding that resolves
  std::vector<unsigned char> d = s.Description();
  gBinders = 0;
  RuntimeObject* w = RuntimeCreateWindow(d.data(), nullptr);
  ASSERT_NE(w, nullptr);
  // Of the four records only the last has both ends in range. The others must be passed over
  // without ending the creation or upsetting the reading of the records after them.
  EXPECT_EQ(gBinders, 1);
  RuntimeCloseWindow(w);
  ReleaseObject(w);
}

TEST_F(WindowTest, ShowModalReturnsWhenTheWindowCloses) {
  std::vector<unsigned char> d = Describe(0, WindowPairs("1"), {});
  RuntimeObject* w = RuntimeCreateWindow(d.data(), nullptr);
  HWND h = reinterpret_cast<HWND>(windowHWNDGetter(w, 0));
  EXPECT_TRUE(IsModal(h));
  // Posted and not sent: RuntimeShowModal does not return until the window closes, so the request
  // has to be waiting in the queue before it starts.
  PostMessageA(h, WM_CLOSE, 0, 0);
  RuntimeShowModal(w);
  EXPECT_EQ(AsWindow(w)->pane, nullptr);
  // The handle must no longer count as modal, or other windows would stay blocked after the close.
  EXPECT_FALSE(IsModal(h));
  ReleaseObject(w);
  ResetLoopState();  // the last-window rule asked the loop to stop
}

using WindowDeathTest = WindowTest;

TEST_F(WindowDeathTest, ADamagedDescriptionEndsWithAMessage) {
  ::testing::FLAGS_gtest_death_test_style = "threadsafe";
  uitest::StreamWriter s;
  // Announces 1000 pairs and then ends, so reading on would run past the buffer.
  s.Number(1000).Number(0);
  std::vector<unsigned char> d = s.Description();
  // Runs the call in a child process, which is expected to exit with code 0 after writing this
  // message to its error output; the test process itself goes on.
  EXPECT_EXIT(RuntimeCreateWindow(d.data(), nullptr), ::testing::ExitedWithCode(0),
              "a window description is damaged: a count is larger than the bytes that follow");
}

TEST_F(WindowTest, FullScreenComesAfterOpenAndHoldsThePosition) {
  uitest::Pairs pairs = WindowPairs("4");
  pairs.push_back({"FullScreen", "True"});
  std::vector<unsigned char> d = Describe(0, pairs, {});
  RuntimeObject* w = RuntimeCreateWindow(d.data(), nullptr);
  EXPECT_EQ(windowFullScreenGetter(w, 0), 1u);
  // The whole display, which must therefore be 1280 x 1024 for this test.
  EXPECT_EQ(windowPosGetter(w, 2), 1280);
  EXPECT_EQ(windowPosGetter(w, 3), 1024);
  // While the window is full screen the new left edge is ignored. It isn't saved for later either:
  // leaving full screen brings back 50 and not 77.
  windowPosSetter(w, 0, 77);
  EXPECT_EQ(windowPosGetter(w, 0), 0);
  windowFullScreenSetter(w, 0, 0);
  EXPECT_EQ(windowPosGetter(w, 0), 50);
  EXPECT_EQ(windowPosGetter(w, 2), 300);
  RuntimeCloseWindow(w);
  ReleaseObject(w);
}

namespace {
void OnActivate(RuntimeObject*) { gEvents.push_back("Activate"); }
void OnDeactivate(RuntimeObject*) { gEvents.push_back("Deactivate"); }

class CommandPane : public CustomPane {
 public:
  using CustomPane::CustomPane;
  // Records only the two activation commands, so that others a pane receives don't disturb the
  // counts, and passes every code on to the base class.
  void Command(int code) override {
    if (code == kCommandActivate || code == kCommandDeactivate) gEvents.push_back("command " + std::to_string(code));
    CustomPane::Command(code);
  }
};
void CreateCommandPane(RuntimeObject* o) {
  ControlObject* c = AsControl(o);
  CommandPane* p = new CommandPane(c->windowPane, c->tabPanelIndex, c->bounds);
  p->AttachControl(o);
  c->pane = p;
}
}  // namespace

// A window whose menu bar is hidden hides the taskbar while it is active:
// the application losing activation shows it, gaining it hides it again. The
// virtual display has no taskbar: the test puts one of that class up.
TEST_F(WindowTest, TheTaskbarIsHiddenAgainWhenTheApplicationComesBack) {
  WNDCLASSA tray = {};
  tray.lpfnWndProc = DefWindowProcA;
  tray.hInstance = GetModuleHandleA(nullptr);
  tray.lpszClassName = "Shell_TrayWnd";
  RegisterClassA(&tray);
  // Created visible, so that the first check proves it was hidden by the activation.
  HWND bar = CreateWindowExA(WS_EX_TOOLWINDOW, "Shell_TrayWnd", "", WS_POPUP | WS_VISIBLE, 0, 0, 40, 10, nullptr,
                             nullptr, tray.hInstance, nullptr);
  ASSERT_NE(bar, nullptr);
  uitest::Pairs pairs = WindowPairs();
  pairs.push_back({"MenuBarVisible", "False"});
  std::vector<unsigned char> d = Describe(0, pairs, {});
  RuntimeObject* win = RuntimeCreateWindow(d.data(), nullptr);
  ASSERT_NE(win, nullptr);
  HWND h = reinterpret_cast<HWND>(windowHWNDGetter(win, 0));
  SendMessageA(h, WM_ACTIVATE, WA_ACTIVE, 0);
  EXPECT_FALSE(IsWindowVisible(bar));
  // The second argument tells whether the application gains (TRUE) or loses (FALSE) activation,
  // apart from which of its windows is active.
  SendMessageA(h, WM_ACTIVATEAPP, FALSE, 0);
  EXPECT_TRUE(IsWindowVisible(bar));
  SendMessageA(h, WM_ACTIVATEAPP, TRUE, 0);
  EXPECT_FALSE(IsWindowVisible(bar));
  // The window is closed before the bar is destroyed, as it may still want to show the bar again.
  RuntimeCloseWindow(win);
  ReleaseObject(win);
  DestroyWindow(bar);
}

TEST_F(WindowTest, ActivationFiresTheEventsAndTellsThePanes) {
  ClassRecord* w = NewClassRecord("ActivatingWindow");
  w->superclass = WindowClass();
  w->instanceSize = kWindowInstanceSize;
  AddHook(w, "Activate", reinterpret_cast<void*>(OnActivate));
  AddHook(w, "Deactivate", reinterpret_cast<void*>(OnDeactivate));
  ClassRecord* c = NewClassRecord("CommandControl");
  c->superclass = RectControlClass();
  c->instanceSize = kControlInstanceSize;
  c->builtIn = 1;
  AddHook(c, "CreatePane", reinterpret_cast<void*>(CreateCommandPane));
  // Both slots are replaced: this test needs a window with only the activation handlers, and a
  // pane that records its commands.
  SetApplicationClass(0, w);
  SetApplicationClass(1, c);
  uitest::Pairs pairs = WindowPairs("4");
  pairs.push_back({"MenuBarVisible", "True"});
  std::vector<unsigned char> d = Describe(0, pairs, {{1, Control("P", 10, 10, 50, 20)}});
  RuntimeObject* win = RuntimeCreateWindow(d.data(), nullptr);
  HWND h = reinterpret_cast<HWND>(windowHWNDGetter(win, 0));
  RuntimeString* name = str::makeC("P");
  Pane* p = AsControl(RuntimeControlFetch(win, name))->pane;
  str::release(name);
  // Gives the window a focus pane to remember when it is deactivated and to restore afterwards.
  SetFocusPane(p);
  gEvents.clear();
  SendMessageA(h, WM_ACTIVATE, WA_INACTIVE, 0);
  ASSERT_EQ(gEvents.size(), 2u);
  // On deactivation the pane hears of it before the window's event; on activation, further down,
  // the event comes first.
  EXPECT_EQ(gEvents[0], "command 1001");
  EXPECT_EQ(gEvents[1], "Deactivate");
  // An inactive window keeps no focus pane; the pane is only remembered for the next activation.
  EXPECT_EQ(FocusPane(), nullptr);
  gEvents.clear();
  SendMessageA(h, WM_ACTIVATE, WA_ACTIVE, 0);
  ASSERT_EQ(gEvents.size(), 2u);
  EXPECT_EQ(gEvents[0], "Activate");
  EXPECT_EQ(gEvents[1], "command 1000");
  EXPECT_EQ(FocusPane(), p);  // the remembered focus pane has it again
  RuntimeCloseWindow(win);
  ReleaseObject(win);
}

TEST_F(WindowTest, TheCursorComesFromTheApplicationThenTheControlThenTheWindow) {
  std::vector<unsigned char> d = Describe(0, WindowPairs("4"), {{1, Control("First", 10, 10, 50, 20)}});
  RuntimeObject* w = RuntimeCreateWindow(d.data(), nullptr);
  HWND h = reinterpret_cast<HWND>(windowHWNDGetter(w, 0));
  RuntimeObject* beam = getIBeamCursor();
  RuntimeObject* watch = getWatchCursor();
  RuntimeString* name = str::makeC("First");
  RuntimeObject* first = RuntimeControlFetch(w, name);
  str::release(name);
  controlMouseCursorSetter(first, 0, beam);
  formMouseCursorSetter(w, 0, watch);
  RuntimeViewWindow* v = static_cast<RuntimeViewWindow*>(AsWindow(w)->pane);
  // The control covers 10 to 59 by 10 to 29, so 20, 15 is over it, while 200, 150 is over the bare
  // window.
  EXPECT_TRUE(v->AdjustCursor(20, 15));  // over the control
  // System cursors are shared: loading the same one again gives the same handle, so comparing
  // handles is enough.
  EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_IBEAM));
  EXPECT_TRUE(v->AdjustCursor(200, 150));  // over the window
  EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_WAIT));
  RuntimeObject* arrow = getArrowCursor();
  // The application's cursor must win even though the control below the point still has its own.
  appMouseCursorSetter(nullptr, 0, arrow);
  EXPECT_TRUE(v->AdjustCursor(20, 15));
  EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_ARROW));
  // This setting belongs to the application and not to the window, so it would outlast the test if
  // it were not cleared.
  appMouseCursorSetter(nullptr, 0, nullptr);
  ReleaseObject(arrow);
  ReleaseObject(beam);
  ReleaseObject(watch);
  (void)h;
  RuntimeCloseWindow(w);
  ReleaseObject(w);
}
