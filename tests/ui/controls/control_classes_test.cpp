// The control classes in windows made from descriptions, seen from outside:
// the standard controls they make, their properties through the routines,
// and the events that posted clicks, keys and assignments run.
#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/strings/string.h"
#include "runtime/loop/event_loop.h"
#include "runtime/objects/class_records.h"
#include "runtime/objects/class_table.h"
#include "runtime/objects/objects.h"
#include "runtime/objects/properties.h"
#include "tests/ui/controls/control_window.h"
#include "tests/ui/controls/freed_memory.h"
#include "tests/ui/description_builder.h"
#include "ui/controls/buttons/button_panes.h"
#include "ui/controls/classes/control_objects.h"
#include "ui/controls/timers/timer_list.h"
#include "ui/dispatch/keyboard_routing.h"
#include "ui/panes/pane.h"
#include "ui/panes/pane_state.h"
#include "ui/windows/view_window.h"
#include "ui/windows/window_classes.h"
#include "ui/windows/window_routines.h"

#undef RegisterClass

using namespace vx;
using namespace vx::ui;

namespace vx {
// SetUp calls these three before it registers the classes, and nothing in the headers included
// here is relied on to declare them.
void InstallWindows();
void InstallControls();
void InstallEditField();
}

extern "C" {
// The tests call these routines directly on objects taken from the window. Where the int32_t after
// the object has no name, they pass 0 for it.
uint32_t checkBoxValueGetter(RuntimeObject* o, int32_t);
void checkBoxValueSetter(RuntimeObject* o, int32_t, uint32_t v);
uint32_t radioValueGetter(RuntimeObject* o, int32_t);
void RuntimePopupAddRow(RuntimeObject* o, RuntimeString* text);
int32_t RuntimePopupCountGetter(RuntimeObject* o, int32_t);
int32_t RuntimePopupSelectionGetter(RuntimeObject* o, int32_t);
void RuntimePopupSelectionSetter(RuntimeObject* o, int32_t, int32_t index);
RuntimeString* popupTextGetter(RuntimeObject* o, int32_t);
RuntimeString* RuntimePopupGetRow(RuntimeObject* o, int32_t row);
int32_t tabPanelValueGetter(RuntimeObject* o, int32_t);
void tabPanelValueSetter(RuntimeObject* o, int32_t, int32_t v);
int32_t progressMaximumGetter(RuntimeObject* o, int32_t);
void progressMaximumSetter(RuntimeObject* o, int32_t, int32_t v);
// One getter and setter pair serves several properties, and the offset picks which. In the tests
// below 92 reaches Value and 100 reaches LineStep.
int32_t scrollerPropGetter(RuntimeObject* o, int32_t offset);
void scrollerPropSetter(RuntimeObject* o, int32_t offset, int32_t v);
void pushButtonPush(RuntimeObject* o);
void pushButtonTitleSetter(RuntimeObject* o, int32_t, RuntimeString* v);
RuntimeObject* canvasGraphicsGetter(RuntimeObject* o, int32_t);
void linePosSetter(RuntimeObject* o, int32_t offset, int32_t v);
// dx and dy are the distance to scroll. With scrollControls 0 the enclosed controls keep their
// places; with 1 they move by the same distance.
void canvasScroll(RuntimeObject* canvas, int32_t dx, int32_t dy, int32_t left, int32_t top, int32_t width,
                  int32_t height, uint32_t scrollControls);
}

namespace {
// The handlers append "name event" here in the order they run. Several tests compare the whole
// list, so an extra, lost or reordered event fails them. SetUp empties it.
std::vector<std::string> gEvents;

// The text is copied by its stored length, not up to a zero byte. The result is the first half of
// each log entry, so the names given in the descriptions are also the names the tests expect.
std::string NameOf(RuntimeObject* o) {
  if (!IsControlObject(o)) return "timer";  // a Timer is no Control: it has no control name
  return std::string(str::text(AsControl(o)->name), str::length(AsControl(o)->name));
}
void OnOpen(RuntimeObject* o) { gEvents.push_back(NameOf(o) + " Open"); }
void OnClose(RuntimeObject* o) { gEvents.push_back(NameOf(o) + " Close"); }
void OnAction(RuntimeObject* o) { gEvents.push_back(NameOf(o) + " Action"); }
void OnChange(RuntimeObject* o) { gEvents.push_back(NameOf(o) + " Change"); }
void OnValueChanged(RuntimeObject* o) { gEvents.push_back(NameOf(o) + " ValueChanged"); }
void OnPaint(RuntimeObject* o, RuntimeObject* g) { gEvents.push_back(NameOf(o) + " Paint"); }
// Returning 1 takes the click. The canvas pane then holds the capture until the button is
// released, which is how the matching MouseUp comes to it.
uint32_t OnMouseDown(RuntimeObject* o, int32_t x, int32_t y) {
  gEvents.push_back(NameOf(o) + " MouseDown " + std::to_string(x) + "," + std::to_string(y));
  return 1;
}
void OnMouseUp(RuntimeObject* o, int32_t x, int32_t y) {
  gEvents.push_back(NameOf(o) + " MouseUp " + std::to_string(x) + "," + std::to_string(y));
}

// A handler that closes its own window: the event that does it, and whether it
// then lets a loop pass dispose of what was closed (as a modal box would).
std::string gCloseOn;
// When true, the disposal runs while the handler is still on the stack, so the code that called
// the handler returns to panes that have already been disposed of.
bool gPassAfterClose = false;
// The window the closing handlers act on. It holds no reference of its own: Open sets it once the
// window exists, and TearDown clears it before closing, so a handler running outside that span
// closes nothing.
RuntimeObject* gWindow = nullptr;
// Logs first, then closes if the whole "name event" text matches. With gCloseOn "Top MouseDown"
// the canvas Top closes the window, while a MouseDown in Below is merely logged. The object is not
// touched after the close, since it may be gone by then.
void CloseIfAsked(RuntimeObject* o, const std::string& event) {
  gEvents.push_back(NameOf(o) + " " + event);
  if (gCloseOn != NameOf(o) + " " + event || !gWindow) return;
  RuntimeCloseWindow(gWindow);
  if (gPassAfterClose) DisposeDeferred();
}
// What the closing MouseDown handler answers after the close: true claims the click and asks for
// the drag although the window is already closed.
bool gTakeAfterClose = false;
uint32_t OnClosingMouseDown(RuntimeObject* o, int32_t, int32_t) {
  CloseIfAsked(o, "MouseDown");
  return gTakeAfterClose;  // not taken: the panes below would be offered the click
}
void OnClosingMouseMove(RuntimeObject* o, int32_t, int32_t) { CloseIfAsked(o, "MouseMove"); }
void OnClosingPaint(RuntimeObject* o, RuntimeObject*) { CloseIfAsked(o, "Paint"); }
void OnClosingChange(RuntimeObject* o) { CloseIfAsked(o, "Change"); }

// The routine travels as a void pointer, so the compiler can't check its signature. A handler must
// match its event by hand: MouseDown takes two coordinates and returns a uint32_t, Paint takes a
// second object. The name string made here is released once the hook is in.
void AddHook(ClassRecord* cls, const char* name, void* routine) {
  RuntimeString* s = str::makeC(name);
  PrependHook(cls, s, routine, 0);
  str::release(s);
}

// Builds the properties of one control as text pairs. Those shared by the controls come first,
// then whatever the test adds.
uitest::Pairs Control(const std::string& name, int left, int top, int width, int height, uitest::Pairs more = {}) {
  uitest::Pairs p = {{"Name", name}, {"Index", "-2147483648"}, {"Visible", "True"}, {"Enabled", "True"},
                     {"Left", std::to_string(left)}, {"Top", std::to_string(top)},
                     {"Width", std::to_string(width)}, {"Height", std::to_string(height)}};
  // The extra pairs are appended, not merged: a name that is already in the common list would
  // appear twice in the description.
  p.insert(p.end(), more.begin(), more.end());
  return p;
}

// Application classes 1.. are subclasses of the built-in controls with handlers.
const char* const kKinds[] = {"PushButton", "CheckBox", "RadioButton", "GroupBox",  "StaticText", "PopupMenu",
                              "TabPanel",   "ProgressBar", "Slider",   "ScrollBar", "Canvas",     "Timer",
                              "Line",       "Rectangle"};
// Application class indexes start at 1 because 0 is the window class. "PushButton" gives 1,
// "Canvas" 11 and "Rectangle" 14; a name that isn't in the list gives -1.
int KindIndex(const char* kind) {
  for (int i = 0; i < int(sizeof kKinds / sizeof *kKinds); ++i) {
    if (std::string(kKinds[i]) == kind) return i + 1;
  }
  return -1;
}

// The closing classes are numbered right after the kinds. With 14 kinds they are 15, 16 and 17,
// and they shift by themselves when a kind is added.
constexpr int kClosingCanvas = 1 + int(sizeof kKinds / sizeof *kKinds);
constexpr int kClosingButton = kClosingCanvas + 1;
constexpr int kClosingPopup = kClosingButton + 1;

// SetUp fills the class table, Open makes the window, Get and Hwnd reach into it, and TearDown
// takes it down. Open overwrites both window and turn, so a test that opens more than one window
// must release the two itself in between, as the closing test does.
struct ControlClasses : ::testing::Test {
  void SetUp() override {
    gEvents.clear();
    InstallGraphics();
    InstallWindows();
    InstallControls();
    InstallEditField();
    // This has to come before the lookups below, which find the built-in classes by name.
    RegisterWindowAndControlClasses();
    ClassRecord* window = NewClassRecord("ProbeWindow");
    window->superclass = WindowClass();
    // The subclass adds no fields, so it takes the size of a plain window. The control subclasses
    // below take their base's size for the same reason.
    window->instanceSize = kWindowInstanceSize;
    // The highest index used is kClosingPopup, 17, and index 0 counts too, hence 18 entries.
    ResetApplicationClassTable(kClosingPopup + 1);
    SetApplicationClass(0, window);
    for (const char* kind : kKinds) {
      ClassRecord* base = FindClassC(kind);
      // A fatal failure in SetUp keeps the test body from running. TearDown still runs, and finds
      // window and turn null.
      ASSERT_NE(base, nullptr) << kind;
      ClassRecord* cls = NewClassRecord("");
      cls->superclass = base;
      cls->instanceSize = base->instanceSize;
      // These four hooks go on each kind without asking which events it runs. The event lists in
      // the tests show which ones really come.
      AddHook(cls, "Action", reinterpret_cast<void*>(OnAction));
      AddHook(cls, "Change", reinterpret_cast<void*>(OnChange));
      AddHook(cls, "ValueChanged", reinterpret_cast<void*>(OnValueChanged));
      AddHook(cls, "Paint", reinterpret_cast<void*>(OnPaint));
      if (std::string(kind) == "Canvas") {
        AddHook(cls, "MouseDown", reinterpret_cast<void*>(OnMouseDown));
        AddHook(cls, "MouseUp", reinterpret_cast<void*>(OnMouseUp));
      }
      // Open and Close are hooked here so that the timer test can show that they don't run.
      // Without the hooks their absence from the log would prove nothing.
      if (std::string(kind) == "Timer") {
        AddHook(cls, "Open", reinterpret_cast<void*>(OnOpen));
        AddHook(cls, "Close", reinterpret_cast<void*>(OnClose));
      }
      SetApplicationClass(KindIndex(kind), cls);
    }
    // Application class 1 + kinds: a canvas and a push button whose handlers
    // may close the window.
    ClassRecord* closingCanvas = NewClassRecord("");
    closingCanvas->superclass = FindClassC("Canvas");
    // The size is read through the superclass, so that pointer must be set first.
    closingCanvas->instanceSize = closingCanvas->superclass->instanceSize;
    AddHook(closingCanvas, "MouseDown", reinterpret_cast<void*>(OnClosingMouseDown));
    AddHook(closingCanvas, "MouseMove", reinterpret_cast<void*>(OnClosingMouseMove));
    AddHook(closingCanvas, "Paint", reinterpret_cast<void*>(OnClosingPaint));
    SetApplicationClass(kClosingCanvas, closingCanvas);
    ClassRecord* closingButton = NewClassRecord("");
    closingButton->superclass = FindClassC("PushButton");
    closingButton->instanceSize = closingButton->superclass->instanceSize;
    AddHook(closingButton, "MouseMove", reinterpret_cast<void*>(OnClosingMouseMove));
    SetApplicationClass(kClosingButton, closingButton);
    ClassRecord* closingPopup = NewClassRecord("");
    closingPopup->superclass = FindClassC("PopupMenu");
    closingPopup->instanceSize = closingPopup->superclass->instanceSize;
    AddHook(closingPopup, "Change", reinterpret_cast<void*>(OnClosingChange));
    SetApplicationClass(kClosingPopup, closingPopup);
    // A test that stopped at a failed assertion can leave these set. Cleared here, they can't make
    // a handler of the next window close it.
    gCloseOn.clear();
    gPassAfterClose = false;
  }
  void TearDown() override {
    // Cleared before the close, so a closing handler that runs during it finds no window and does
    // not close a second time.
    gWindow = nullptr;
    if (window) {
      // The timer test has already closed its window when it gets here, so this can be the second
      // close of the same object. The reference that Open got is given back afterwards.
      RuntimeCloseWindow(window);
      ReleaseObject(window);
    }
    // What the close put aside is disposed of before the mutex goes to the next waiting test.
    DisposeDeferred();
    if (turn) {
      ReleaseMutex(turn);
      CloseHandle(turn);
    }
  }
  RuntimeObject* Open(const std::vector<uitest::ControlSpec>& controls) {
    // A named mutex is shared between processes, so tests that need the screen take turns. It is
    // created unowned, and the wait below takes it. That wait ends after 60 seconds at the latest,
    // and the test then goes on rather than hang.
    turn = CreateMutexA(nullptr, FALSE, "vxrt control tests screen");
    if (turn) WaitForSingleObject(turn, 60000);
    uitest::Pairs pairs = {{"Title", "Controls"}, {"Visible", "True"}, {"Frame", "0"}, {"Placement", "5"},
                           {"Left", "760"}, {"Top", "560"}, {"Width", "400"}, {"Height", "300"}};
    std::vector<unsigned char> d = uitest::Describe(0, pairs, controls);
    window = RuntimeCreateWindow(d.data(), nullptr);
    // Set after the creation, so events that run while the controls are being made can't close a
    // half-built window. The pump then handles the messages the creation left behind.
    gWindow = window;
    vxtest::Pump();
    return window;
  }
  // The lookup returns a counted reference, which is given back at once. The pointer is therefore
  // borrowed: it is good as long as the window keeps the control, and must not be used after the
  // window has been disposed of.
  RuntimeObject* Get(const char* name) {
    RuntimeString* s = str::makeC(name);
    RuntimeObject* o = RuntimeControlReference(window, s);
    str::release(s);
    if (o) ReleaseObject(o);  // the window keeps it
    return o;
  }
  // Returns the handle of the pane. For push buttons, check boxes and radio buttons that is the
  // surrounding pane, and the standard button inside it comes from Button(). A Timer is no Control
  // and must not be asked for here.
  HWND Hwnd(const char* name) {
    Pane* p = AsControl(Get(name))->pane;
    return p ? p->Handle() : nullptr;
  }
  // Owns the reference returned by RuntimeCreateWindow. Null tells TearDown that there is nothing
  // to close.
  RuntimeObject* window = nullptr;
  HANDLE turn = nullptr;
};

// Press and release both fall inside the control, as a standard button needs for a click.
// SendMessage returns after the control has handled the message; the pump then takes whatever was
// posted.
void Click(HWND h) {
  SendMessageA(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
  SendMessageA(h, WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
  vxtest::Pump();
}
// Takes over the caller's reference: the text is copied first and the string then released, so the
// argument must not be used again.
std::string Take(RuntimeString* s) {
  std::string t(str::text(s), str::length(s));
  str::release(s);
  return t;
}
}  // namespace

TEST_F(ControlClasses, ButtonsFromADescriptionRunTheirActions) {
  Open({{KindIndex("PushButton"), Control("OK", 10, 10, 80, 24, {{"Caption", "Go"}, {"Default", "True"}})},
        {KindIndex("CheckBox"), Control("Box", 10, 40, 120, 20, {{"Caption", "Check"}, {"Value", "True"}})},
        {KindIndex("GroupBox"), Control("Group", 150, 10, 200, 100, {{"Caption", "Pick"}})},
        {KindIndex("RadioButton"), Control("A", 160, 30, 100, 20, {{"Caption", "A"}, {"Value", "True"}})},
        {KindIndex("RadioButton"), Control("B", 160, 60, 100, 20, {{"Caption", "B"}})}});
  ASSERT_NE(window, nullptr);
  RuntimeObject* ok = Get("OK");
  PushButtonPane* okPane = static_cast<PushButtonPane*>(AsControl(ok)->pane);
  ASSERT_NE(okPane, nullptr);
  char text[16] = {};
  GetWindowTextA(okPane->Button(), text, sizeof text);
  EXPECT_STREQ(text, "Go");
  EXPECT_EQ(GetWindowLongA(okPane->Button(), GWL_STYLE) & 0xF, BS_DEFPUSHBUTTON);
  Click(okPane->Button());
  pushButtonPush(ok);
  RuntimeString* title = str::makeC("Stop");
  pushButtonTitleSetter(ok, 0, title);
  str::release(title);
  GetWindowTextA(okPane->Button(), text, sizeof text);
  EXPECT_STREQ(text, "Stop");

  RuntimeObject* box = Get("Box");
  HWND boxButton = static_cast<ButtonPane*>(AsControl(box)->pane)->Button();
  EXPECT_EQ(SendMessageA(boxButton, BM_GETCHECK, 0, 0), BST_CHECKED);
  // The design value is True, so one click brings the box to 0. The setter below then assigns the
  // 0 it already has.
  Click(boxButton);
  EXPECT_EQ(checkBoxValueGetter(box, 0), 0u);
  checkBoxValueSetter(box, 0, 0);  // the present value: Action still runs
  EXPECT_EQ(SendMessageA(boxButton, BM_GETCHECK, 0, 0), BST_UNCHECKED);

  RuntimeObject* b = Get("B");
  Click(static_cast<ButtonPane*>(AsControl(b)->pane)->Button());
  EXPECT_EQ(radioValueGetter(b, 0), 1u);
  EXPECT_EQ(radioValueGetter(Get("A"), 0), 0u);
  // OK ran once for the click and once for the push, Box once for the click and once for the
  // assignment. Unchecking A as B was chosen left no entry.
  EXPECT_EQ(gEvents, (std::vector<std::string>{"OK Action", "OK Action", "Box Action", "Box Action", "B Action"}));
}

TEST_F(ControlClasses, PopupMenusTabPanelsAndRangesFromADescription) {
  Open({{KindIndex("PopupMenu"), Control("Colour", 10, 10, 120, 20, {{"InitialValue", "Red\rGreen\rBlue"},
                                                                      {"ListIndex", "2"}})},
        {KindIndex("TabPanel"), Control("Tabs", 10, 50, 250, 150, {{"TabDefinition", "One\rTwo"}})},
        {KindIndex("StaticText"), Control("Zero", 20, 90, 80, 20, {{"Text", "page 0"}, {"TabPanelIndex", "0"}})},
        {KindIndex("StaticText"), Control("First", 20, 120, 80, 20, {{"Text", "page 1"}, {"TabPanelIndex", "1"}})},
        {KindIndex("StaticText"), Control("Second", 20, 150, 80, 20, {{"Text", "page 2"}, {"TabPanelIndex", "2"}})},
        {KindIndex("ProgressBar"), Control("Bar", 10, 210, 200, 16, {{"Maximum", "70000"}, {"Value", "35000"}})},
        {KindIndex("Slider"), Control("Level", 10, 240, 200, 30, {{"Minimum", "0"}, {"Maximum", "10"}, {"Value", "3"}})},
        {KindIndex("ScrollBar"), Control("Roll", 280, 10, 16, 200, {{"Maximum", "50"}, {"LineStep", "5"}})}});
  ASSERT_NE(window, nullptr);
  // The design ListIndex is applied at creation through the setter: Change ran.
  RuntimeObject* colour = Get("Colour");
  EXPECT_EQ(RuntimePopupCountGetter(colour, 0), 3);
  // List indexes start at 0, so the design value 2 selects the third of the three rows, "Blue".
  EXPECT_EQ(SendMessageA(Hwnd("Colour"), CB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(Take(popupTextGetter(colour, 0)), "Blue");
  EXPECT_EQ(Take(RuntimePopupGetRow(colour, 0)), "Red");
  RuntimePopupSelectionSetter(colour, 0, 0);
  EXPECT_EQ(Take(popupTextGetter(colour, 0)), "Red");

  // A tab panel starts at 1; a control with TabPanelIndex 0 inside it is hidden.
  RuntimeObject* tabs = Get("Tabs");
  // The panel's value counts from 1 but TCM_GETCURSEL counts from 0, so after the value is set to
  // 2 the control reports 1.
  EXPECT_EQ(tabPanelValueGetter(tabs, 0), 1);
  EXPECT_EQ(SendMessageA(Hwnd("Tabs"), TCM_GETITEMCOUNT, 0, 0), 2);
  EXPECT_FALSE(IsWindowVisible(Hwnd("Zero")));
  EXPECT_TRUE(IsWindowVisible(Hwnd("First")));
  EXPECT_FALSE(IsWindowVisible(Hwnd("Second")));
  tabPanelValueSetter(tabs, 0, 2);
  EXPECT_EQ(SendMessageA(Hwnd("Tabs"), TCM_GETCURSEL, 0, 0), 1);
  EXPECT_FALSE(IsWindowVisible(Hwnd("First")));
  EXPECT_TRUE(IsWindowVisible(Hwnd("Second")));

  RuntimeObject* bar = Get("Bar");
  // 70000 doesn't fit in 16 bits, where it would be cut to 4464, so this fails if the maximum is
  // passed on through a 16-bit range. PBM_GETRANGE with FALSE answers the upper limit.
  EXPECT_EQ(progressMaximumGetter(bar, 0), 70000);
  EXPECT_EQ(SendMessageA(Hwnd("Bar"), PBM_GETRANGE, FALSE, 0), 70000);
  EXPECT_EQ(SendMessageA(Hwnd("Bar"), PBM_GETPOS, 0, 0), 35000);

  RuntimeObject* level = Get("Level");
  EXPECT_EQ(SendMessageA(Hwnd("Level"), TBM_GETPOS, 0, 0), 3);
  // Offset 92 is Value. The move from 3 to 7 logs one ValueChanged. Assigning 7 again logs none,
  // unlike the check box and its Action.
  scrollerPropSetter(level, 92, 7);
  EXPECT_EQ(scrollerPropGetter(level, 92), 7);
  scrollerPropSetter(level, 92, 7);  // unchanged: no event

  RuntimeObject* roll = Get("Roll");
  // A standard scroll bar reports to its parent, so the message goes there with the bar's handle
  // in lParam. One line down from 0 with LineStep 5 gives 5.
  SendMessageA(GetParent(Hwnd("Roll")), WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), reinterpret_cast<LPARAM>(Hwnd("Roll")));
  EXPECT_EQ(scrollerPropGetter(roll, 92), 5);
  // The first Colour Change comes from the design ListIndex during creation, the second from the
  // assignment. The design value 3 of Level logs nothing.
  EXPECT_EQ(gEvents, (std::vector<std::string>{"Colour Change", "Colour Change", "Tabs Change", "Level ValueChanged",
                                               "Roll ValueChanged"}));
}

TEST_F(ControlClasses, ReturnAndEscapePushTheDefaultAndCancelButtons) {
  Open({{KindIndex("PushButton"), Control("OK", 10, 10, 80, 24, {{"Caption", "OK"}, {"Default", "True"}})},
        {KindIndex("PushButton"), Control("Cancel", 100, 10, 80, 24, {{"Caption", "Cancel"}, {"Cancel", "True"}})},
        {KindIndex("PushButton"), Control("Other", 190, 10, 80, 24, {{"Caption", "Other"}})}});
  ASSERT_NE(window, nullptr);
  HWND h = reinterpret_cast<HWND>(windowHWNDGetter(window, 0));
  // Builds a key press aimed at the window itself and hands it straight to the routing, without
  // the message queue. The answer tells whether the routing used the key.
  auto key = [&](WPARAM vk) {
    MSG m = {h, WM_KEYDOWN, vk, 0, 0, {0, 0}};
    return RouteKeyboard(&m);
  };
  PushButtonPane* ok = static_cast<PushButtonPane*>(AsControl(Get("OK"))->pane);
  PushButtonPane* other = static_cast<PushButtonPane*>(AsControl(Get("Other"))->pane);
  // No pane has been given the focus yet, so Return goes to the button marked Default and Escape
  // to the one marked Cancel.
  EXPECT_TRUE(key(VK_RETURN));
  EXPECT_TRUE(key(VK_ESCAPE));
  // A focused push button takes Return and the default look.
  SetFocusPane(other);
  EXPECT_EQ(GetWindowLongA(other->Button(), GWL_STYLE) & 0xF, BS_DEFPUSHBUTTON);
  EXPECT_EQ(GetWindowLongA(ok->Button(), GWL_STYLE) & 0xF, BS_PUSHBUTTON);
  EXPECT_TRUE(key(VK_RETURN));
  // Without a focus pane the default look goes back to OK. At each step one of the two buttons has
  // it, never both.
  SetFocusPane(nullptr);
  EXPECT_EQ(GetWindowLongA(ok->Button(), GWL_STYLE) & 0xF, BS_DEFPUSHBUTTON);
  EXPECT_EQ(GetWindowLongA(other->Button(), GWL_STYLE) & 0xF, BS_PUSHBUTTON);
  EXPECT_EQ(gEvents, (std::vector<std::string>{"OK Action", "Cancel Action", "Other Action"}));
}

TEST_F(ControlClasses, CanvasesPaintAndShapesFollowTheirProperties) {
  Open({{KindIndex("Canvas"), Control("Sketch", 10, 10, 100, 80)},
        {KindIndex("Line"), Control("Rule", 0, 0, 0, 0, {{"X1", "150"}, {"Y1", "20"}, {"X2", "250"}, {"Y2", "20"},
                                                           {"LineColor", std::to_string(0xFF0000)}})},
        {KindIndex("Rectangle"), Control("Box", 150, 40, 60, 40, {{"FillColor", std::to_string(0x00FF00)}})}});
  ASSERT_NE(window, nullptr);
  HWND h = reinterpret_cast<HWND>(windowHWNDGetter(window, 0));
  // RDW_UPDATENOW paints before the call returns, so the Paint event is already in the log when it
  // is looked for.
  RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  vxtest::Pump();
  // How often the canvas paints is not fixed, so the test looks for the entry instead of comparing
  // the whole list.
  EXPECT_NE(std::find(gEvents.begin(), gEvents.end(), "Sketch Paint"), gEvents.end());
  // A click in the canvas arrives relative to it, and the mouse-up follows.
  HWND sketch = Hwnd("Sketch");
  // The point is in the canvas's own coordinates. The log must say 5,6 and not 15,16, although the
  // canvas sits at 10,10 in the window.
  SendMessageA(sketch, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 6));
  EXPECT_NE(CapturePane(), nullptr);
  SendMessageA(sketch, WM_LBUTTONUP, 0, MAKELPARAM(7, 8));
  EXPECT_EQ(CapturePane(), nullptr);
  EXPECT_NE(std::find(gEvents.begin(), gEvents.end(), "Sketch MouseDown 5,6"), gEvents.end());
  EXPECT_NE(std::find(gEvents.begin(), gEvents.end(), "Sketch MouseUp 7,8"), gEvents.end());
  // The getter hands out a counted reference, which the caller has to release.
  RuntimeObject* g = canvasGraphicsGetter(Get("Sketch"), 0);
  EXPECT_NE(g, nullptr);
  ReleaseObject(g);
  vxtest::Shot s(h, 0, 0, 300, 100);
  // The line runs from x 150 to x 250 at one height: 250 - 150 + 1 = 101 pixels. The count covers
  // the whole shot, so nothing else in it may have this colour.
  EXPECT_EQ(s.Count(0xFF0000), 101);  // both end points
  // The rectangle covers 150 to 210 across and 40 to 80 down, so this point lies well inside its
  // fill.
  EXPECT_EQ(s.At(180, 60), 0x00FF00u);
  // Moving an end point moves the line's pane.
  RuntimeObject* rule = Get("Rule");
  // Offset 100 is the height of one end. It moves from 20 to 30, and as the bottom edge is
  // exclusive the bounds end at 31.
  linePosSetter(rule, 100, 30);
  EXPECT_EQ(AsControl(rule)->bounds.bottom, 31);
}

// Scrolling a canvas with scroll controls moves the controls
// it encloses (also through a canvas inside it), never the others.
TEST_F(ControlClasses, ScrollingACanvasMovesWhatItEncloses) {
  // Sheet reaches from 10 to 210 across. Inner lies inside it and Inside lies in Inner, while
  // Outside starts at 230, past Sheet's right edge.
  Open({{KindIndex("Canvas"), Control("Sheet", 10, 10, 200, 150)},
        {KindIndex("Canvas"), Control("Inner", 20, 20, 100, 100)},
        {KindIndex("PushButton"), Control("Inside", 30, 30, 60, 20)},
        {KindIndex("PushButton"), Control("Outside", 230, 30, 60, 20)}});
  ASSERT_NE(window, nullptr);
  HWND top = reinterpret_cast<HWND>(windowHWNDGetter(window, 0));
  HWND inside = Hwnd("Inside");
  // Reads where the real window is, to show that it moved along with the stored bounds. A RECT is
  // mapped as two points, hence the 2.
  auto leftOf = [top](HWND h) {  // in the window's client coordinates
    RECT r;
    GetWindowRect(h, &r);
    MapWindowPoints(nullptr, top, reinterpret_cast<POINT*>(&r), 2);
    return r.left;
  };
  canvasScroll(Get("Sheet"), 0, 0, 0, 0, -10000, -10000, 1);  // no distance: nothing moves
  EXPECT_EQ(AsControl(Get("Inside"))->bounds.left, 30);
  canvasScroll(Get("Sheet"), 5, 0, 0, 0, -10000, -10000, 0);  // the picture only
  EXPECT_EQ(AsControl(Get("Inside"))->bounds.left, 30);
  // Inside goes from 30,30 to 35,27. Both canvases enclose it, but it must move once: 35, not 40.
  canvasScroll(Get("Sheet"), 5, -3, 0, 0, -10000, -10000, 1);
  EXPECT_EQ(AsControl(Get("Inside"))->bounds.left, 35);
  EXPECT_EQ(AsControl(Get("Inside"))->bounds.top, 27);
  EXPECT_EQ(AsControl(Get("Inner"))->bounds.left, 25);
  EXPECT_EQ(leftOf(inside), 35);
  EXPECT_EQ(AsControl(Get("Outside"))->bounds.left, 230);
  EXPECT_EQ(AsControl(Get("Sheet"))->bounds.left, 10);
}

TEST_F(ControlClasses, ATimerFromADescriptionFiresThroughTheLoop) {
  Open({{KindIndex("Timer"), Control("Tick", 0, 0, 0, 0, {{"Mode", "1"}, {"Period", "0"}})}});
  ASSERT_NE(window, nullptr);
  RuntimeObject* tick = Get("Tick");
  ASSERT_NE(tick, nullptr);
  EXPECT_TRUE(TimerLinked(reinterpret_cast<TimerObject*>(tick)));
  EXPECT_TRUE(AnyTimerEnabled());
  // The time is passed in, so the test needn't wait. With Period 0 the timer is due 5 milliseconds
  // from now.
  FireTimersAt(GetTickCount() + 5);
  EXPECT_EQ(gEvents, (std::vector<std::string>{"timer Action"}));
  // Mode 1 fires once and then falls back to 0.
  EXPECT_EQ(timerModeGetter(tick, 0), 0);
  // A Timer is not a Control: no Open or Close, not counted, no pane.
  EXPECT_FALSE(IsControlObject(tick));
  EXPECT_EQ(FindClassC("Timer")->superclass, nullptr);
  EXPECT_EQ(windowControlCountGetter(window, 0), 0);
  RuntimeCloseWindow(window);
  EXPECT_EQ(gEvents, (std::vector<std::string>{"timer Action"}));
}

TEST_F(ControlClasses, WithoutDesignValuesNothingIsSelectedAndTheBarFills) {
  Open({{KindIndex("PopupMenu"), Control("Plain", 10, 10, 120, 20, {{"InitialValue", "One\rTwo"}})},
        {KindIndex("ProgressBar"), Control("Bar", 10, 50, 200, 16)}});
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(RuntimePopupSelectionGetter(Get("Plain"), 0), -1);
  EXPECT_EQ(Take(popupTextGetter(Get("Plain"), 0)), "");
  // With no Maximum in the description the bar takes 100, and the control must have been told so
  // too.
  EXPECT_EQ(progressMaximumGetter(Get("Bar"), 0), 100);
  EXPECT_EQ(SendMessageA(Hwnd("Bar"), PBM_GETRANGE, FALSE, 0), 100);
  EXPECT_TRUE(gEvents.empty());
}

TEST_F(ControlClasses, InstanceSizesAreTheToolchains) {
  // vxlink and vx_classes.h take the window and control sizes from this table;
  // an application subclass of a control lays its fields out after them.
  struct Entry {
    const char* name;
    uint32_t size;
  } table[] = {
#define VX_BUILTIN_CLASS(identifier, name, size)
#define VX_BUILTIN_CONTROL_CLASS(identifier, name, size) {name, size},
#include "tools/include/vx_builtin_classes.def"
#undef VX_BUILTIN_CLASS
#undef VX_BUILTIN_CONTROL_CLASS
  };
  // The table holds the rows made by VX_BUILTIN_CONTROL_CLASS. VX_BUILTIN_CLASS expands to nothing
  // here, so the classes listed with it are not compared.
  for (const Entry& e : table) {
    ClassRecord* cls = FindClassC(e.name);
    ASSERT_NE(cls, nullptr) << e.name;
    EXPECT_EQ(cls->instanceSize, e.size) << e.name;
  }
}

TEST_F(ControlClasses, PropertyNamesAreTheToolchains) {
  // vxdesc warns of a property the class does not have by this list; every
  // name the runtime answers to for a window or control class must be in it,
  // in the order FindProperty finds them, and nothing else.
  struct Line {
    std::string cls, name, type, access;
  };
  std::vector<Line> listed = {
#define VX_PROPERTY(cls, name, type, access) {cls, name, type, access},
#include "tools/include/vx_builtin_properties.def"
#undef VX_PROPERTY
  };
  const char* const classes[] = {
#define VX_BUILTIN_CLASS(identifier, name, size)
#define VX_BUILTIN_CONTROL_CLASS(identifier, name, size) name,
#include "tools/include/vx_builtin_classes.def"
#undef VX_BUILTIN_CLASS
#undef VX_BUILTIN_CONTROL_CLASS
  };
  std::vector<Line> actual;
  for (const char* name : classes) {
    ClassRecord* cls = FindClassC(name);
    ASSERT_NE(cls, nullptr) << name;
    // Goes from the class up through its superclasses, so its own properties come before inherited
    // ones. OwnProperty answers null past the last entry, which ends the inner loop.
    for (const ClassRecord* c = cls; c; c = c->superclass) {
      for (int32_t i = 0; const PropertyEntry* p = OwnProperty(c, i); ++i) {
        if (FindProperty(cls, p->name, int32_t(strlen(p->name))) != p) continue;  // hidden by a subclass
        const PropertyType* type = static_cast<const PropertyType*>(p->type);
        // The type pointer is null, a class record or a plain property type, and the kind tells
        // the last two apart. It is read through PropertyType in both cases, so a ClassRecord must
        // keep its kind at the same place.
        std::string typeName = !type                         ? ""
                               : type->kind == kClassRecordKind
                                   ? std::string(str::text(static_cast<const ClassRecord*>(p->type)->name), size_t(str::length(static_cast<const ClassRecord*>(p->type)->name)))
                                   : type->name;
        actual.push_back({name, p->name, typeName, p->setter ? "" : "read-only"});
      }
    }
  }
  // Both lists become one text each, so order and repeated entries count as well as the names.
  std::string want, got;
  for (const Line& l : listed) want += l.cls + " " + l.name + " " + l.type + " " + l.access + "\n";
  for (const Line& l : actual) got += l.cls + " " + l.name + " " + l.type + " " + l.access + "\n";
  // On a difference the failure prints all the lines the list should hold, ready to be pasted into
  // the .def file.
  if (want != got) {
    std::string lines;
    for (const Line& l : actual)
      lines += "VX_PROPERTY(\"" + l.cls + "\", \"" + l.name + "\", \"" + l.type + "\", \"" + l.access + "\")\n";
    ADD_FAILURE() << "tools/include/vx_builtin_properties.def should read:\n" << lines;
  }
}

// A handler may close its own window from any event a pane runs: nothing the
// framework does after the handler returns touches a freed pane (freed memory
// here is filled and never reused, so a read of it crashes and a write shows),
// the click goes no further, and the panes are gone once the message is done.
TEST_F(ControlClasses, AHandlerClosingItsWindowLeavesNothingTouchingFreedPanes) {
  struct Case {
    const char* closeOn;
    bool pass;  // a loop pass runs inside the handler after the close
    bool take;  // a MouseDown handler takes the click (asks for the drag)
  };
  // take varies for MouseDown alone, as the other closing handlers return nothing.
  const Case kCases[] = {{"Top MouseDown", false, false}, {"Top MouseDown", true, false},
                         {"Top MouseDown", false, true},  {"Go MouseMove", false, false},
                         {"Go MouseMove", true, false},   {"Top Paint", false, false},
                         {"Top Paint", true, false},      {"Pick Change", false, false},
                         {"Pick Change", true, false}};
  for (const Case& k : kCases) {
    SCOPED_TRACE(std::string(k.closeOn) + (k.pass ? " with a loop pass" : "") + (k.take ? ", taken" : ""));
    // Checked before each case, so damage done by an earlier one isn't blamed on this one.
    ASSERT_TRUE(vxtest::FreedMemoryIntact());
    gEvents.clear();
    // Top lies wholly inside Below, so a click in Top that went on after the close would show as a
    // MouseDown of Below.
    Open({{kClosingCanvas, Control("Below", 10, 10, 200, 150)},
          {kClosingCanvas, Control("Top", 20, 20, 100, 100)},
          {kClosingButton, Control("Go", 250, 20, 80, 24, {{"Caption", "Go"}})},
          {kClosingPopup, Control("Pick", 250, 60, 100, 20, {{"InitialValue", "One\rTwo"}})}});
    ASSERT_NE(window, nullptr);
    // The handles are fetched while the window lives. After the close the controls and their panes
    // may no longer be asked for them.
    HWND top = Hwnd("Top");
    HWND go = static_cast<PushButtonPane*>(AsControl(Get("Go"))->pane)->Button();
    HWND frame = reinterpret_cast<HWND>(windowHWNDGetter(window, 0));
    vxtest::Pump();
    // Opening the window has already painted the canvases. Those entries are dropped, and gCloseOn
    // is set after them, so the close happens in the event sent below and is counted once.
    gEvents.clear();
    gCloseOn = k.closeOn;
    gPassAfterClose = k.pass;
    gTakeAfterClose = k.take;
    if (gCloseOn == "Top MouseDown") {
      SendMessageA(top, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
      EXPECT_EQ(std::count(gEvents.begin(), gEvents.end(), "Below MouseDown"), 0);
    } else if (gCloseOn == "Go MouseMove") {
      SendMessageA(go, WM_MOUSEMOVE, 0, MAKELPARAM(4, 4));
    } else if (gCloseOn == "Pick Change") {
      RuntimePopupSelectionSetter(Get("Pick"), 0, 1);  // as compiled code sets ListIndex
    } else {
      RedrawWindow(frame, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    }
    EXPECT_EQ(std::count(gEvents.begin(), gEvents.end(), gCloseOn), 1);
    EXPECT_EQ(CapturePane(), nullptr) << "nothing of the closed window drags";
    EXPECT_FALSE(IsWindow(frame));
    // The window object outlives its frame because the test still holds a reference, so it can be
    // asked, and it answers 0.
    EXPECT_EQ(windowHWNDGetter(window, 0), 0);
    vxtest::Pump();
    // Where no pass ran inside the handler, this is what disposes of the panes. The memory check
    // has to come after it to cover them.
    DisposeDeferred();
    EXPECT_TRUE(vxtest::FreedMemoryIntact());
    EXPECT_EQ(FirstViewWindow(), nullptr);
    gCloseOn.clear();
    gWindow = nullptr;
    ReleaseObject(window);
    // Null here keeps TearDown from closing and releasing the same window again.
    window = nullptr;
    // The next Open stores a new mutex handle in turn, so this one is released and closed first.
    if (turn) {
      ReleaseMutex(turn);
      CloseHandle(turn);
      turn = nullptr;
    }
  }
}

// State is a Boolean, as Value is: "True" in a description checks the box.
TEST_F(ControlClasses, CheckBoxStateIsABoolean) {
  Open({{KindIndex("CheckBox"), Control("On", 10, 10, 120, 20, {{"Caption", "On"}, {"State", "True"}})},
        {KindIndex("CheckBox"), Control("Off", 10, 40, 120, 20, {{"Caption", "Off"}, {"State", "False"}})}});
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(SendMessageA(static_cast<ButtonPane*>(AsControl(Get("On"))->pane)->Button(), BM_GETCHECK, 0, 0),
            BST_CHECKED);
  EXPECT_EQ(SendMessageA(static_cast<ButtonPane*>(AsControl(Get("Off"))->pane)->Button(), BM_GETCHECK, 0, 0),
            BST_UNCHECKED);
  EXPECT_EQ(checkBoxValueGetter(Get("On"), 0), 1u);
}

// A slider's design value reaches the control with redraw: the thumb sits
// where the value puts it from the start, as after a later assignment. A
// LineStep set on a live scroll bar is the step of its arrows from then on.
TEST_F(ControlClasses, RangesTakeTheirValuesOnTheControl) {
  Open({{KindIndex("Slider"), Control("Level", 10, 10, 200, 30, {{"Minimum", "0"}, {"Maximum", "10"}, {"Value", "8"}})},
        {KindIndex("ScrollBar"), Control("Roll", 280, 10, 16, 200, {{"Maximum", "50"}, {"LineStep", "5"}})}});
  ASSERT_NE(window, nullptr);
  RECT designed = {}, atZero = {}, assigned = {};
  SendMessageA(Hwnd("Level"), TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&designed));
  RuntimeObject* level = Get("Level");
  // The value goes to 0 first because assigning the 8 it already has would change nothing. That
  // way the later 8 is a real assignment to compare the design value with.
  scrollerPropSetter(level, 92, 0);
  SendMessageA(Hwnd("Level"), TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&atZero));
  scrollerPropSetter(level, 92, 8);
  SendMessageA(Hwnd("Level"), TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&assigned));
  EXPECT_EQ(designed.left, assigned.left);
  EXPECT_EQ(designed.right, assigned.right);
  // The thumb at 8 begins to the right of where the thumb at 0 ends, so the two can't be mistaken
  // for each other.
  EXPECT_GT(designed.left, atZero.right) << "the thumb of 8 is not drawn at 0";

  RuntimeObject* roll = Get("Roll");
  HWND bar = Hwnd("Roll");
  scrollerPropSetter(roll, 100, 7);  // LineStep
  EXPECT_EQ(scrollerPropGetter(roll, 100), 7);
  // One line down from 0 must now give 7, the new step, and not the 5 of the description.
  SendMessageA(GetParent(bar), WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), reinterpret_cast<LPARAM>(bar));
  EXPECT_EQ(scrollerPropGetter(roll, 92), 7);
  // Asks the control itself, so the position must have reached the bar and not just the object's
  // field.
  EXPECT_EQ(GetScrollPos(bar, SB_CTL), 7);
}
