// MDI mode through the window probe: the frame (640 by 480, titled with the
// application's name, carrying the menu bar), its client, document windows
// as its children, a dialog it owns, menus addressed to the active child,
// the system keys of the loop, and a refused quit that keeps everything open.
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
#include "runtime/startup/startup_settings.h"
#include "tests/core/settings_builder.h"
#include "tests/ui/controls/control_window.h"
#include "tests/ui/description_builder.h"
#include "tests/ui/menus/menu_builder.h"
#include "ui/dispatch/keyboard_routing.h"
#include "ui/mdi/mdi_frame.h"
#include "ui/menus/menu_item.h"
#include "ui/panes/pane_state.h"
#include "ui/windows/view_window.h"
#include "ui/windows/window_classes.h"
#include "ui/windows/window_routines.h"

using namespace vx;
using namespace vx::ui;
using namespace uitest;
using namespace coretest;

namespace vx {
// Both are declared by hand here, so these signatures must be kept in step with the definitions.
// SetUpTestSuite runs them first, before InstallMdi and the window classes.
void InstallWindows();
void InstallMenus();
}  // namespace vx

namespace {
// The handlers append "<window title> <event>" in the order they run. Tests compare the whole
// vector, so an extra call or a changed order fails just as a lost call does.
std::vector<std::string> gTrace;
// What OnCancelClose answers: true refuses the close and so the quit that asked for it.
bool gRefuseClose = false;

// Copies the title by its stored length. The string is borrowed from the window, so it is not
// released here.
std::string Title(RuntimeObject* w) {
  RuntimeString* t = AsWindow(w)->title;
  return std::string(str::text(t), static_cast<size_t>(str::length(t)));
}
// Returning 1 marks the command as handled, which ends the search. That is why "application
// FileNew" does not turn up in a trace while a document window takes the command.
uint32_t OnCommand(RuntimeObject* w) {
  gTrace.push_back(Title(w) + " FileNew");
  return 1;
}
void OnEnableMenuItems(RuntimeObject* w) { gTrace.push_back(Title(w) + " EnableMenuItems"); }
uint32_t OnCancelClose(RuntimeObject* w) {
  gTrace.push_back(Title(w) + " CancelClose");
  return gRefuseClose;
}
void OnClose(RuntimeObject* w) { gTrace.push_back(Title(w) + " Close"); }
// Reached when no window has taken FileNew, as when no document is open.
uint32_t OnApplicationCommand(RuntimeObject*) {
  gTrace.push_back("application FileNew");
  return 1;
}
// The application enables File New whatever window is in front.
void OnApplicationEnableMenuItems(RuntimeObject*) { FindMenuItem("FileNew", 7)->enabled = 1; }

// The routine travels as an untyped pointer, so the compiler cannot check its parameters against
// what the event passes. A hook with the wrong signature still builds and goes wrong when it is
// called.
void AddHook(ClassRecord* cls, const char* name, void* routine) {
  RuntimeString* s = str::makeC(name);
  PrependHook(cls, s, routine, 0);
  str::release(s);
}

// The buffer starts as zeros, so a failed call gives an empty string and the comparison in the
// test fails readably.
std::string ClassOf(HWND h) {
  char name[64] = {};
  GetClassNameA(h, name, sizeof name);
  return name;
}
std::string TextOf(HWND h) {
  char text[128] = {};
  GetWindowTextA(h, text, sizeof text);
  return text;
}

using vxtest::Pump;

// The frame, its client and the menu bar are made once and shared by the tests, so each test must
// close the windows it opens. The last test destroys the frame, so the tests depend on running in
// the order they are written.
struct MdiTest : ::testing::Test {
  static void SetUpTestSuite() {
    InstallWindows();
    InstallMenus();
    InstallMdi();
    RegisterWindowAndControlClasses();
    SettingsFixture settings;
    settings.mdi = true;
    settings.title = "Mdi App";
    // The settings must be in place before openMdiFrame below, which is given ApplicationTitle();
    // "Mdi App" is the caption the first test reads back.
    ASSERT_TRUE(UseSettings(settings));
    ClassRecord* w = NewClassRecord("MdiWindow");
    w->superclass = WindowClass();
    w->instanceSize = kWindowInstanceSize;
    RuntimeString* item = str::makeC("FileNew");
    PrependMenuHandler(w, item, reinterpret_cast<void*>(OnCommand));
    str::release(item);
    AddHook(w, "EnableMenuItems", reinterpret_cast<void*>(OnEnableMenuItems));
    AddHook(w, "CancelClose", reinterpret_cast<void*>(OnCancelClose));
    AddHook(w, "Close", reinterpret_cast<void*>(OnClose));
    // Descriptions name classes by their index in this table: Item() writes 0 unless told
    // otherwise, so 0 must be MenuItem, and Open() passes 1 to get MdiWindow.
    ResetApplicationClassTable(2);
    SetApplicationClass(0, FindClassC("MenuItem"));
    SetApplicationClass(1, w);
    std::vector<unsigned char> d = DescribeMenus({Top("File", {Item("New", "FileNew", "N")})});
    const char* problem = nullptr;
    ASSERT_TRUE(BuildMenuBar(d.data(), static_cast<int32_t>(d.size()), &problem));
    // The bar is built before this call because the frame carries it from the start:
    // GetMenu(frame) has to be Frames().menuBar.
    StartServices().openMdiFrame(ApplicationTitle(), 640, 480);
    StartApplicationObject();
    RuntimeString* app = str::makeC("FileNew");
    // This handler goes on the class record of the application object itself, so
    // StartApplicationObject has to come first.
    PrependMenuHandler(ApplicationObject()->cls, app, reinterpret_cast<void*>(OnApplicationCommand));
    str::release(app);
    AddHook(ApplicationObject()->cls, "EnableMenuItems", reinterpret_cast<void*>(OnApplicationEnableMenuItems));
    Pump();
  }

  void SetUp() override {
    gTrace.clear();
    gRefuseClose = false;
    ResetLoopState();
  }

  // Creates a window of class 1 and returns a reference the caller must give up, through Close()
  // or with ReleaseObject when the window was closed some other way. Width and Height are the
  // client area: 200 by 120 is what GetClientRect reports later.
  static RuntimeObject* Open(const char* title, int frame) {
    std::vector<unsigned char> d = Describe(
        1, {{"Title", title}, {"Visible", "True"}, {"Frame", std::to_string(frame)}, {"Placement", "5"},
            {"Left", "60"}, {"Top", "60"}, {"Width", "200"}, {"Height", "120"}, {"MenuBarVisible", "True"}},
        {});
    RuntimeObject* w = RuntimeCreateWindow(d.data(), nullptr);
    BringUp();
    return w;
  }
  static void BringUp() {
    // Creation leaves a window marked to be shown; this pass shows it. The mark is cleared even on
    // a window without a handle, so a later pass does not show it again.
    for (WindowPane* w = FirstWindow(); w; w = w->NextWindow()) {
      if (w->MarkedToShow() && w->Handle()) ShowWindow(w->Handle(), SW_SHOW);
      w->MarkToShow(false);
    }
    Pump();
  }
  static HWND HandleOf(RuntimeObject* w) { return reinterpret_cast<HWND>(windowHWNDGetter(w, 0)); }
  // Closes first, then drops the caller's reference, then disposes what was deferred and lets the
  // messages of the destruction run. w must not be used afterwards.
  static void Close(RuntimeObject* w) {
    RuntimeCloseWindow(w);
    ReleaseObject(w);
    DisposeDeferred();
    Pump();
  }
  static HWND Active() { return reinterpret_cast<HWND>(SendMessageA(Frames().mdiClient, WM_MDIGETACTIVE, 0, 0)); }
};
}  // namespace

TEST_F(MdiTest, TheFrameIsSixFortyByFourEightyTitledWithTheApplicationAndHoldsTheClient) {
  HWND frame = Frames().mdiFrame;
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(ClassOf(frame), "VX_MDIFRAME");
  EXPECT_EQ(TextOf(frame), "Mdi App");
  RECT r;
  // This is the outer rectangle, with borders, caption and menu bar, unlike the document windows,
  // whose client area is measured.
  GetWindowRect(frame, &r);
  EXPECT_EQ(r.right - r.left, 640);
  EXPECT_EQ(r.bottom - r.top, 480);
  EXPECT_TRUE(IsWindowVisible(frame));
  EXPECT_EQ(GetWindowLongA(frame, GWL_STYLE) & WS_OVERLAPPEDWINDOW, WS_OVERLAPPEDWINDOW);
  EXPECT_EQ(GetMenu(frame), Frames().menuBar);
  HWND client = Frames().mdiClient;
  ASSERT_NE(client, nullptr);
  EXPECT_EQ(ClassOf(client), "MDIClient");
  EXPECT_EQ(GetParent(client), frame);
  // Windows shows the client's scroll bars only when children lie outside it.
  DWORD always = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN;
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(client, GWL_STYLE)) & always, always);
  EXPECT_TRUE(MdiMode());
}

TEST_F(MdiTest, DocumentWindowsAreChildrenOfTheClientAndDialogsAreOwnedByTheFrame) {
  // Frame values 0 and 6 give the frame kinds 8 and 6, 3 a floating window
  // and 1 a movable modal dialog.
  RuntimeObject* doc = Open("Doc", 0);
  RuntimeObject* six = Open("Six", 6);
  RuntimeObject* eight = Open("Eight", 0);
  RuntimeObject* floating = Open("Floating", 3);
  RuntimeObject* dialog = Open("Dialog", 1);
  for (RuntimeObject* w : {doc, six, eight}) {
    HWND h = HandleOf(w);
    EXPECT_EQ(ClassOf(h), "VX_MDICHILD") << Title(w);
    EXPECT_EQ(GetParent(h), Frames().mdiClient) << Title(w);
    EXPECT_EQ(Pane::FromHandle(h), AsWindow(w)->pane) << Title(w);
    // The bar stays on the frame; a document window must not carry it, even though its description
    // asks for MenuBarVisible.
    EXPECT_EQ(GetMenu(h) == Frames().menuBar, false);
    RECT c;
    GetClientRect(h, &c);
    EXPECT_EQ(c.right, 200) << Title(w);
    EXPECT_EQ(c.bottom, 120) << Title(w);
  }
  EXPECT_EQ(ClassOf(HandleOf(floating)), "VXWindow");
  // A floating window is a top-level window, so it is tied to the frame by ownership and not by
  // being a child of the MDI client.
  EXPECT_EQ(GetWindow(HandleOf(floating), GW_OWNER), Frames().mdiFrame);
  HWND d = HandleOf(dialog);
  EXPECT_EQ(ClassOf(d), "VXWindow");
  EXPECT_EQ(GetWindow(d, GW_OWNER), Frames().mdiFrame);
  EXPECT_EQ(AsWindow(dialog)->pane->FrameKind(), kFrameMovableModal);
  // While the dialog is open a click on the frame beeps and does not activate it.
  EXPECT_EQ(SendMessageA(Frames().mdiFrame, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(Frames().mdiFrame),
                         MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)),
            MA_NOACTIVATEANDEAT);
  Close(dialog);
  // The same message again, now with the dialog gone. The floating window is still open, so this
  // also shows that a floating window does not block the frame.
  EXPECT_NE(SendMessageA(Frames().mdiFrame, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(Frames().mdiFrame),
                         MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)),
            MA_NOACTIVATEANDEAT);
  // Closing a child destroys it through the client; the frame stays.
  HWND six_h = HandleOf(six);
  Close(six);
  EXPECT_FALSE(IsWindow(six_h));
  EXPECT_TRUE(IsWindow(Frames().mdiFrame));
  Close(doc);
  Close(eight);
  Close(floating);
}

TEST_F(MdiTest, MenusAddressTheActiveChild) {
  RuntimeObject* first = Open("First", 0);
  RuntimeObject* second = Open("Second", 0);
  // Activated explicitly, so the result does not depend on which child creation left in front.
  SendMessageA(Frames().mdiClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(HandleOf(second)), 0);
  Pump();
  ASSERT_EQ(Active(), HandleOf(second));
  // Sending WM_INITMENU runs the enabling pass, which puts "Second EnableMenuItems" ahead of the
  // command in the trace.
  SendMessageA(Frames().mdiFrame, WM_INITMENU, reinterpret_cast<WPARAM>(Frames().menuBar), 0);
  int32_t command = FindMenuItem("FileNew", 7)->command;
  SendMessageA(Frames().mdiFrame, WM_COMMAND, static_cast<WPARAM>(command), 0);
  EXPECT_EQ(gTrace, (std::vector<std::string>{"Second EnableMenuItems", "Second FileNew"}));
  gTrace.clear();
  SendMessageA(Frames().mdiClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(HandleOf(first)), 0);
  Pump();
  SendMessageA(Frames().mdiFrame, WM_COMMAND, static_cast<WPARAM>(command), 0);
  // No WM_INITMENU was sent after the switch, so the command stands alone, and it goes to First
  // because the active child is looked up when the command arrives.
  EXPECT_EQ(gTrace, (std::vector<std::string>{"First FileNew"}));
  Close(first);
  Close(second);
}

TEST_F(MdiTest, WithNoDocumentOpenTheFrameStillTakesShortcuts) {
  BYTE keys[256];
  GetKeyboardState(keys);
  // The high bit, 0x80, marks a key as down. SetKeyboardState changes this thread's key table, so
  // no real key is pressed, and the bit must be cleared again or later tests would see Ctrl held.
  keys[VK_CONTROL] = 0x80;
  SetKeyboardState(keys);
  for (HWND h : {Frames().mdiFrame, Frames().mdiClient}) {
    MSG m = {};
    m.hwnd = h;
    m.message = WM_KEYDOWN;
    m.wParam = 'N';
    EXPECT_TRUE(RouteKeyboard(&m));
    m.wParam = 'J';  // no shortcut
    EXPECT_FALSE(RouteKeyboard(&m));
  }
  keys[VK_CONTROL] = 0;
  SetKeyboardState(keys);
  // One entry for each of the two handles: N reached the application both times, and J added
  // nothing.
  EXPECT_EQ(gTrace, (std::vector<std::string>{"application FileNew", "application FileNew"}));
}

TEST_F(MdiTest, TheLoopGivesTheSystemKeysToTheClient) {
  RuntimeObject* doc = Open("Keys", 0);
  HWND h = HandleOf(doc);
  SendMessageA(Frames().mdiClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(h), 0);
  Pump();
  // Ctrl+F4 closes the active child, as the system key of MDI children does.
  BYTE keys[256];
  GetKeyboardState(keys);
  keys[VK_CONTROL] = 0x80;
  SetKeyboardState(keys);
  // Posted and not sent, because the key has to pass through the loop's own message handling to be
  // treated as a system key.
  PostMessageA(h, WM_KEYDOWN, VK_F4, 1);
  // At most 20 passes, ending early once the window is gone or the queue is empty. PM_NOREMOVE
  // leaves the message in place for RunLoopPass to take.
  for (int i = 0; i < 20 && IsWindow(h); ++i) {
    MSG m;
    if (!PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE)) break;
    RunLoopPass();
  }
  keys[VK_CONTROL] = 0;
  SetKeyboardState(keys);
  EXPECT_EQ(gTrace, (std::vector<std::string>{"Keys CancelClose", "Keys Close"}));
  EXPECT_FALSE(IsWindow(h));
  EXPECT_TRUE(IsWindow(Frames().mdiFrame));
  // The key has already closed the window, so only the reference is dropped here; Close() would
  // close it a second time.
  ReleaseObject(doc);
  DisposeDeferred();
}

// Last: a quit that goes through ends MDI mode's frame.
TEST_F(MdiTest, ARefusedQuitKeepsEverythingOpenAndAnAcceptedOneClosesTheFrame) {
  RuntimeObject* doc = Open("Doc", 0);
  HWND h = HandleOf(doc);
  HWND frame = Frames().mdiFrame;
  gRefuseClose = true;
  SendMessageA(frame, WM_CLOSE, 0, 0);
  Pump();
  // The refusal comes before any Close event, so a refused quit has closed nothing.
  EXPECT_EQ(gTrace, (std::vector<std::string>{"Doc CancelClose"}));
  EXPECT_TRUE(IsWindow(frame));
  EXPECT_TRUE(IsWindow(h));
  EXPECT_FALSE(LoopQuitRequested());
  gTrace.clear();
  gRefuseClose = false;
  SendMessageA(frame, WM_CLOSE, 0, 0);
  Pump();
  // The second attempt asks again from the start: the earlier refusal is not remembered.
  EXPECT_EQ(gTrace, (std::vector<std::string>{"Doc CancelClose", "Doc Close"}));
  EXPECT_TRUE(LoopQuitRequested());
  EXPECT_FALSE(IsWindow(h));
  EXPECT_FALSE(IsWindow(frame));
  ReleaseObject(doc);
  DisposeDeferred();
}
