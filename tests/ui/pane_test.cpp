// The pane framework seen from outside: the window tree (class, style, parent,
// owner, "VXInstance"), hit-testing in z-order with posted clicks, the modal
// window list, placement, size limits, focus and the background colour.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "base/strings/string.h"
#include "ui/panes/pane.h"
#include "ui/panes/pane_state.h"

using namespace vx::ui;

namespace {
// Shared by the probe classes and the local test classes below. Handlers append one line per
// event, so the order and number of entries show which handlers ran and in what sequence.
std::vector<std::string> gLog;

// Arguments run top, left, bottom, right, unlike the left-first order of a Win32 RECT. R(100, 100,
// 300, 400) is therefore 300 wide and 200 high. The casts are needed because brace initialisation
// rejects narrowing an int to int16_t.
Rect16 R(int top, int left, int bottom, int right) {
  return Rect16{static_cast<int16_t>(top), static_cast<int16_t>(left), static_cast<int16_t>(bottom),
                static_cast<int16_t>(right)};
}

// Records the clicks and focus changes it receives. The consume flag is what MouseDown returns:
// false lets the click travel on to whatever lies beneath, true stops it there.
class ProbePane : public CustomPane {
 public:
  ProbePane(WindowPane* w, const char* name, const Rect16& r, bool consume, Pane* container = nullptr)
      : CustomPane(w, 0, r, 0, container), name_(name), consume_(consume) {}
  bool MouseDown(int x, int y, int) override {
    gLog.push_back(name_ + " down " + std::to_string(x) + "," + std::to_string(y));
    return consume_;
  }
  bool AcceptsFocus() const override { return true; }
  void FocusGained() override { gLog.push_back(name_ + " gained"); }
  void FocusLost() override { gLog.push_back(name_ + " lost"); }
  std::string name_;
  bool consume_;
};

class ProbeWindow : public WindowPane {
 public:
  using WindowPane::WindowPane;
  // Offers the click to the panes first and logs it just when none of them consumed it. A "window
  // down" entry is thus evidence that every pane hit, if there was one, declined the click.
  bool MouseDown(int x, int y, int m) override {
    if (DispatchMouseDown(x, y, m, false)) return true;
    gLog.push_back("window down " + std::to_string(x) + "," + std::to_string(y));
    return false;
  }
};

// Drains this thread's message queue and returns as soon as it is empty, so it does not block the
// way a GetMessage loop would.
void Pump() {
  MSG m;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&m);
    DispatchMessageA(&m);
  }
}

// The buffer starts zeroed, so a failed GetClassNameA call, for example on a dead handle, yields
// an empty string rather than garbage.
std::string ClassOf(HWND h) {
  char b[64] = {};
  GetClassNameA(h, b, sizeof b);
  return b;
}

struct PaneTest : ::testing::Test {
  // Windows closed at the end of one test may still log events such as a lost focus, so the log is
  // emptied before the next test starts.
  void SetUp() override { gLog.clear(); }
};
}  // namespace

TEST_F(PaneTest, WindowClassesCarryThePanePointer) {
  ProbeWindow* w = new ProbeWindow(nullptr, R(100, 100, 300, 400), 0, true, true, false);
  ASSERT_NE(w->Handle(), nullptr);
  EXPECT_EQ(ClassOf(w->Handle()), "VXWindow");
  // The framework's own window class keeps the pointer in the extra bytes at offset 0. LONG is 32
  // bits wide, so this comparison holds a whole pointer only in a 32-bit build.
  EXPECT_EQ(GetWindowLongA(w->Handle(), 0), reinterpret_cast<LONG>(w));
  ProbePane* p = new ProbePane(w, "a", R(10, 10, 50, 60), true);
  EXPECT_EQ(ClassOf(p->Handle()), "VX_Pane");
  EXPECT_EQ(GetParent(p->Handle()), w->Handle());
  EXPECT_EQ(Pane::FromHandle(p->Handle()), p);
  NativeControlPane* b = new NativeControlPane(w, 0, R(60, 10, 80, 90), BS_PUSHBUTTON, "BUTTON", "OK");
  // BUTTON is a system class whose extra bytes are not free for the pane's use, so the pointer is
  // kept as a window property instead. FromHandle has to resolve both kinds of handle.
  EXPECT_EQ(GetPropA(b->Handle(), "VXInstance"), b);
  EXPECT_EQ(Pane::FromHandle(b->Handle()), b);
  char text[8] = {};
  GetWindowTextA(b->Handle(), text, sizeof text);
  EXPECT_STREQ(text, "OK");
  // Client size equals the bounds.
  RECT c;
  GetClientRect(w->Handle(), &c);
  EXPECT_EQ(c.right, 300);
  EXPECT_EQ(c.bottom, 200);
  // The handles are copied before Close so that the checks after it need not touch w or b.
  HWND h = w->Handle();
  HWND bh = b->Handle();
  w->Close();
  EXPECT_FALSE(IsWindow(h));
  EXPECT_FALSE(IsWindow(bh));
}

// The control is made 200 pixels tall whatever the pane's height: its list
// drops as far as that of a combo box made 200 tall by hand, not as one made
// with the 20 asked for.
TEST_F(PaneTest, ComboBoxIsAlways200PixelsTall) {
  WindowPane* w = new WindowPane(nullptr, R(100, 100, 300, 400), 0, true, false, false);
  NativeControlPane* c = new NativeControlPane(w, 0, R(10, 10, 30, 100), CBS_DROPDOWNLIST, "COMBOBOX", "");
  // Asks for the rectangle the combo box would have with its list open, without opening it.
  auto dropped = [](HWND combo) {
    RECT r;
    SendMessageA(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&r));
    return r.bottom - r.top;
  };
  // Builds a bare combo box with the same style and width as the pane's, 100 - 10 = 90, so that
  // height is the one thing that varies.
  auto made = [&](int height) {
    HWND h = CreateWindowExA(0, "COMBOBOX", "", WS_CHILD | CBS_DROPDOWNLIST, 0, 0, 90, height, w->Handle(), nullptr,
                             GetModuleHandleA(nullptr), nullptr);
    int d = dropped(h);
    DestroyWindow(h);
    return d;
  };
  EXPECT_EQ(dropped(c->Handle()), made(200));
  // Shows that the creation height really affects the measurement; if it did not, the equality
  // above would prove nothing.
  EXPECT_NE(dropped(c->Handle()), made(20));
  w->Close();
}

TEST_F(PaneTest, ControlsInsideAnEarlierPaneBecomeItsChildren) {
  WindowPane* w = new WindowPane(nullptr, R(100, 100, 300, 400), 0, true, false, false);
  // None of the three panes names a container, so the parent has to follow from the bounds.
  // "inner" lies wholly within "group", while "outside" starts at row 160, below the group's
  // bottom edge at 150.
  ProbePane* group = new ProbePane(w, "group", R(10, 10, 150, 200), false);
  ProbePane* inner = new ProbePane(w, "inner", R(20, 20, 40, 60), true);
  ProbePane* outside = new ProbePane(w, "outside", R(160, 10, 180, 60), true);
  EXPECT_EQ(GetParent(inner->Handle()), group->Handle());
  EXPECT_EQ(GetParent(outside->Handle()), w->Handle());
  // Bounds stay in window coordinates; the child is placed in its parent's.
  RECT r;
  // Relative to its parent, "inner" sits at (10, 10). Going through screen coordinates back to the
  // window's client area must give (20, 20), the corner it was created with.
  GetWindowRect(inner->Handle(), &r);
  POINT p = {r.left, r.top};
  ScreenToClient(w->Handle(), &p);
  EXPECT_EQ(p.x, 20);
  EXPECT_EQ(p.y, 20);
  w->Close();
}

TEST_F(PaneTest, ClicksGoToTheTopmostPaneThenBelowThenTheWindow) {
  ProbeWindow* w = new ProbeWindow(nullptr, R(100, 100, 300, 400), 0, true, false, false);
  // Shows the window without activating it. The clicks are then delivered with SendMessage, which
  // returns after the handlers have run, so the log can be read without pumping messages.
  ShowWindow(w->Handle(), SW_SHOWNA);
  new ProbePane(w, "below", R(10, 10, 100, 100), true);
  Pane* above = new ProbePane(w, "above", R(50, 50, 150, 150), false);
  // A click on the window itself at (60, 60) where both overlap.
  SendMessageA(w->Handle(), WM_LBUTTONDOWN, 0, MAKELPARAM(60, 60));
  ASSERT_EQ(gLog.size(), 2u);
  EXPECT_EQ(gLog[0], "above down 60,60");
  EXPECT_EQ(gLog[1], "below down 60,60");
  gLog.clear();
  // A click in the child window of "above" arrives in window coordinates.
  SendMessageA(above->Handle(), WM_LBUTTONDOWN, 0, MAKELPARAM(90, 90));
  // The corner of "above" is at (50, 50), so its local (90, 90) becomes (140, 140). That lies
  // beyond "below", which ends at 100, so the declined click falls through to the window.
  ASSERT_EQ(gLog.size(), 2u);
  EXPECT_EQ(gLog[0], "above down 140,140");
  EXPECT_EQ(gLog[1], "window down 140,140");
  gLog.clear();
  // Hidden panes are not hit.
  above->Command(kCommandHide);
  // IsWindowVisible also reports false when an ancestor is hidden. The window was shown at the
  // start, so the result here comes from the pane itself.
  EXPECT_FALSE(IsWindowVisible(above->Handle()));
  SendMessageA(w->Handle(), WM_LBUTTONDOWN, 0, MAKELPARAM(60, 60));
  ASSERT_EQ(gLog.size(), 1u);
  EXPECT_EQ(gLog[0], "below down 60,60");
  w->Close();
}

TEST_F(PaneTest, FrameKindsGiveTheirStyles) {
  struct Case {
    int kind;
    DWORD style, exStyle;
    bool modal;
  };
  const Case cases[] = {
      {0, WS_CAPTION, 0, false},
      {1, WS_POPUP | WS_CAPTION, WS_EX_TOOLWINDOW | WS_EX_WINDOWEDGE, false},
      {2, WS_POPUP | WS_DLGFRAME, 0, true},
      {3, WS_POPUP | WS_CAPTION, WS_EX_DLGMODALFRAME, true},
      {4, WS_POPUP | WS_BORDER, 0, true},
      {5, WS_POPUP | WS_BORDER, WS_EX_CLIENTEDGE, true},
      {6, WS_CAPTION, 0, false},
      {7, WS_POPUP | WS_BORDER, WS_EX_TOOLWINDOW | WS_EX_WINDOWEDGE | WS_EX_CLIENTEDGE, true},
      {8, WS_CAPTION, 0, false},
      {9, WS_POPUP | WS_CAPTION, WS_EX_TOOLWINDOW | WS_EX_WINDOWEDGE | WS_EX_TOPMOST, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    WindowPane* w = new WindowPane(nullptr, R(100, 100, 200, 300), c.kind, false, true, false);
    DWORD style = static_cast<DWORD>(GetWindowLongA(w->Handle(), GWL_STYLE));
    DWORD ex = static_cast<DWORD>(GetWindowLongA(w->Handle(), GWL_EXSTYLE));
    // Checks that the required bits are present and tolerates further ones, since creation adds
    // bits that the table does not list.
    EXPECT_EQ(style & c.style, c.style);
    // Windows itself drops the raised edge of frames without a caption or sizing border.
    EXPECT_EQ(ex & c.exStyle & ~WS_EX_WINDOWEDGE, c.exStyle & ~WS_EX_WINDOWEDGE);
    EXPECT_EQ((style & WS_THICKFRAME) != 0, !FrameStyleOf(c.kind).noGrow);
    EXPECT_EQ(IsModal(w->Handle()), c.modal);
    // The handle outlives the pane pointer's use here: after Close it must have left the modal
    // list, or a dead window would go on counting as modal.
    HWND h = w->Handle();
    w->Close();
    EXPECT_FALSE(IsModal(h));
  }
  // The two flags are tried one at a time on kind 0, straight through the style function without
  // creating a window.
  EXPECT_EQ(WindowStyleFor(0, true, false, false) & WS_SYSMENU, static_cast<DWORD>(WS_SYSMENU));
  EXPECT_EQ(WindowStyleFor(0, false, false, true) & 0xB0000u, 0xB0000u);
}

TEST_F(PaneTest, NewWindowsAreOwnedByTheFrontModalWindow) {
  WindowPane* modal = new WindowPane(nullptr, R(100, 100, 200, 300), 3, false, false, false);
  // The modal window must be visible before the next one is created, because a hidden one does not
  // count as front and would not be picked as owner.
  ShowWindow(modal->Handle(), SW_SHOWNA);
  WindowPane* w = new WindowPane(nullptr, R(100, 100, 200, 300), 0, false, false, false);
  EXPECT_EQ(GetWindow(w->Handle(), GW_OWNER), modal->Handle());
  EXPECT_EQ(FrontModal(), modal->Handle());
  // A click on the document window while the modal one is in front is eaten.
  LRESULT r = SendMessageA(w->Handle(), WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(w->Handle()),
                           MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN));
  // This reply tells Windows neither to activate the window nor to deliver the click. The
  // message's low word carries the hit-test code and its high word the mouse message.
  EXPECT_EQ(r, MA_NOACTIVATEANDEAT);
  // Hiding is enough to lift the block; the modal window need not be closed.
  ShowWindow(modal->Handle(), SW_HIDE);
  EXPECT_EQ(FrontModal(), nullptr);
  r = SendMessageA(w->Handle(), WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(w->Handle()),
                   MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN));
  EXPECT_NE(r, MA_NOACTIVATEANDEAT);
  // The owned window goes first, because Windows destroys owned windows together with their owner.
  w->Close();
  modal->Close();
}

TEST_F(PaneTest, PlacementRules) {
  // dx and dy are the expected left and top. The rectangle starts at (0, 0), so they are also the
  // distance moved.
  struct Case {
    int placement;
    int dx, dy;
  };
  // A 200 by 100 rectangle on a 1280 by 1024 screen.
  const Case cases[] = {{0, 4, 100}, {1, 540, 231}, {2, 540, 231}, {3, 540, 231}, {4, 10, 50}, {5, 0, 0}, {-1, 0, 0}};
  for (const Case& c : cases) {
    Rect16 r = R(0, 0, 100, 200);
    // Placements 1 to 3 centre across, (1280 - 200) / 2 = 540, and leave a quarter of the spare
    // height above, (1024 - 100) / 4 = 231. Placements 5 and -1 leave the rectangle where it was.
    ApplyPlacement(c.placement, 1280, 1024, &r);
    EXPECT_EQ(r.left, c.dx) << c.placement;
    EXPECT_EQ(r.top, c.dy) << c.placement;
    EXPECT_EQ(r.right - r.left, 200);
  }
  // Truncation toward zero when the window is wider than the screen.
  Rect16 r = R(0, 0, 100, 1285);
  // (1280 - 1285) / 2 is -5 / 2, which integer division makes -2. Replacing it with an arithmetic
  // right shift would give -3.
  ApplyPlacement(2, 1280, 1024, &r);
  EXPECT_EQ(r.left, -2);
}

TEST_F(PaneTest, SizeLimitsMoveTheDraggedEdge) {
  // Minimum width and height, then maximum width and height, all for the client area. The
  // non-client size is added before comparing with the outer rectangle.
  SizeLimits l = {100, 50, 300, 200};
  RECT r = {0, 0, 60, 30};  // client 50 x 20 with non-client 10 x 10
  // The smallest outer size is 100 + 10 by 50 + 10, so the dragged corner moves out to (110, 60)
  // while the top left stays put.
  ApplySizeLimits(l, WMSZ_BOTTOMRIGHT, 10, 10, &r);
  EXPECT_EQ(r.right, 110);
  EXPECT_EQ(r.bottom, 60);
  RECT t = {500, 500, 1000, 1000};
  // The upper limit applies here: at most 310 by 210 outside. The bottom right corner at 1000 is
  // the anchor, so left and top move inward.
  ApplySizeLimits(l, WMSZ_TOPLEFT, 10, 10, &t);
  EXPECT_EQ(t.left, 1000 - 310);
  EXPECT_EQ(t.top, 1000 - 210);
  // Zero means no limit. Were a zero minimum enforced, the 5 pixel width would grow to the 10
  // pixels of non-client area.
  SizeLimits none = {0, 0, 0, 0};
  RECT u = {0, 0, 5, 5};
  ApplySizeLimits(none, WMSZ_RIGHT, 10, 10, &u);
  EXPECT_EQ(u.right, 5);
  // A rectangle too small both ways grows to 100 x 50 of client: the width
  // at the left side when a left edge or corner is dragged, else at the right;
  // the height at the top when a top edge or corner is, else at the bottom.
  struct Drag {
    int edge;
    RECT want;
  };
  // The outer minimum is 110 by 60. Left becomes 420 - 110 = 310 or right 400 + 110 = 510; top
  // becomes 520 - 60 = 460 or bottom 500 + 60 = 560.
  const Drag kDrags[] = {
      {WMSZ_LEFT, {310, 500, 420, 560}},       {WMSZ_RIGHT, {400, 500, 510, 560}},
      {WMSZ_TOP, {400, 460, 510, 520}},        {WMSZ_BOTTOM, {400, 500, 510, 560}},
      {WMSZ_TOPLEFT, {310, 460, 420, 520}},    {WMSZ_TOPRIGHT, {400, 460, 510, 520}},
      {WMSZ_BOTTOMLEFT, {310, 500, 420, 560}}, {WMSZ_BOTTOMRIGHT, {400, 500, 510, 560}},
  };
  for (const Drag& d : kDrags) {
    // Made afresh for each edge because ApplySizeLimits changes the rectangle in place.
    RECT small = {400, 500, 420, 520};  // client 10 x 10 with non-client 10 x 10
    ApplySizeLimits(l, d.edge, 10, 10, &small);
    EXPECT_EQ(small.left, d.want.left) << d.edge;
    EXPECT_EQ(small.top, d.want.top) << d.edge;
    EXPECT_EQ(small.right, d.want.right) << d.edge;
    EXPECT_EQ(small.bottom, d.want.bottom) << d.edge;
  }
}

TEST_F(PaneTest, FocusMovesWithLostBeforeGained) {
  WindowPane* w = new WindowPane(nullptr, R(100, 100, 300, 400), 0, true, false, false);
  ProbePane* a = new ProbePane(w, "a", R(10, 10, 30, 30), true);
  ProbePane* b = new ProbePane(w, "b", R(40, 10, 60, 30), true);
  SetFocusPane(a);
  // Setting the pane that already has the focus must do nothing, which is why three entries are
  // expected below rather than more.
  SetFocusPane(a);
  SetFocusPane(b);
  ASSERT_EQ(gLog.size(), 3u);
  EXPECT_EQ(gLog[0], "a gained");
  EXPECT_EQ(gLog[1], "a lost");
  EXPECT_EQ(gLog[2], "b gained");
  EXPECT_EQ(w->FocusPane(), b);
  // Hiding the focus pane clears the focus.
  b->Command(kCommandHide);
  EXPECT_EQ(FocusPane(), nullptr);
  EXPECT_EQ(w->FocusPane(), nullptr);
  // Gives the focus back so that the window closes while one of its panes holds it. The global
  // focus pointer must not survive that pane.
  SetFocusPane(a);
  w->Close();
  EXPECT_EQ(FocusPane(), nullptr);
}

TEST_F(PaneTest, BackgroundIsButtonFaceUntilABackColourIsSet) {
  WindowPane* w = new WindowPane(nullptr, R(100, 100, 200, 300), 4, false, false, false);
  ShowWindow(w->Handle(), SW_SHOWNA);
  // Lets the first painting finish before pixels are read, so that a late paint does not cover
  // what the erase messages draw.
  UpdateWindow(w->Handle());
  Pump();
  HDC dc = GetDC(w->Handle());
  // Sending the erase message with this test's own device context makes the background appear at
  // once, with no wait for an invalid region to be painted.
  SendMessageA(w->Handle(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
  EXPECT_EQ(GetPixel(dc, 50, 50), GetSysColor(COLOR_BTNFACE));
  // The argument has red in the high byte, whereas a COLORREF has it in the low one. Passed
  // through unswapped, it would show red 0x56 and blue 0x12.
  w->SetBackColour(0x123456);  // red 0x12, green 0x34, blue 0x56
  SendMessageA(w->Handle(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
  EXPECT_EQ(GetPixel(dc, 50, 50), RGB(0x12, 0x34, 0x56));
  ReleaseDC(w->Handle(), dc);
  w->Close();
}

TEST_F(PaneTest, MouseCaptureGoesToTheWindowAndUpReleasesIt) {
  // MouseDown takes the capture but MouseUp does not give it back, so the null CapturePane after
  // the button-up shows that the framework releases it.
  struct Capturing : WindowPane {
    using WindowPane::WindowPane;
    bool MouseDown(int x, int y, int) override {
      SetCapturePane(this);
      return true;
    }
    void MouseUp(int x, int y) override { gLog.push_back("up " + std::to_string(x) + "," + std::to_string(y)); }
  };
  Capturing* w = new Capturing(nullptr, R(100, 100, 300, 400), 0, true, false, false);
  ShowWindow(w->Handle(), SW_SHOWNA);
  SendMessageA(w->Handle(), WM_LBUTTONDOWN, 0, MAKELPARAM(5, 6));
  EXPECT_EQ(CapturePane(), w);
  SendMessageA(w->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(7, 8));
  EXPECT_EQ(CapturePane(), nullptr);
  ASSERT_EQ(gLog.size(), 1u);
  EXPECT_EQ(gLog[0], "up 7,8");
  w->Close();
}

TEST_F(PaneTest, AClickOnAStandardControlGoesThroughHitTestingAndComesBackAsItsNotification) {
  struct Button : NativeControlPane {
    Button(WindowPane* w, const Rect16& r) : NativeControlPane(w, 0, r, BS_PUSHBUTTON, "BUTTON", "Push") {}
    bool MouseDown(int x, int y, int m) override {
      gLog.push_back("button down " + std::to_string(x) + "," + std::to_string(y));
      // The base class passes the press on to the real control. Without this call the button would
      // not see the press and would send no click notification.
      return NativeControlPane::MouseDown(x, y, m);
    }
    bool CommandNotification(int code) override {
      gLog.push_back("notification " + std::to_string(code));
      return true;
    }
  };
  ProbeWindow* w = new ProbeWindow(nullptr, R(100, 100, 300, 400), 4, false, false, false);
  ShowWindow(w->Handle(), SW_SHOWNA);
  Button* b = new Button(w, R(20, 30, 50, 130));
  // The button's corner is at x 30, y 20, so its local (5, 6) is (35, 26) in the window.
  SendMessageA(b->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 6));
  // A push button reports a click when the release follows a press and falls inside it, so both
  // messages are needed.
  SendMessageA(b->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(5, 6));
  ASSERT_EQ(gLog.size(), 2u);
  EXPECT_EQ(gLog[0], "button down 35,26");  // window coordinates
  EXPECT_EQ(gLog[1], "notification 0");     // BN_CLICKED
  gLog.clear();
  // A disabled control neither receives the click nor consumes it.
  b->Command(kCommandDisable);
  SendMessageA(w->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(35, 26));
  SendMessageA(b->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(5, 6));
  ASSERT_EQ(gLog.size(), 2u);
  // The override still runs for a disabled control and logs the hit, but the base class returns
  // false, so the window gets the click next. The release then produces no notification, as no
  // press reached the button.
  EXPECT_EQ(gLog[0], "button down 35,26");
  EXPECT_EQ(gLog[1], "window down 35,26");
  w->Close();
}

TEST_F(PaneTest, CustomPanesDrawInWindowCoordinates) {
  struct Red : CustomPane {
    using CustomPane::CustomPane;
    // Uses Bounds() without subtracting the pane's corner, so the device context must arrive with
    // its origin shifted. With an unshifted one, filling would start at local (60, 50), below the
    // 40 pixel high child, and nothing would show.
    void Draw(HDC dc) override {
      RECT r = {Bounds().left, Bounds().top, Bounds().right, Bounds().bottom};  // window coordinates
      HBRUSH b = CreateSolidBrush(RGB(255, 0, 0));
      FillRect(dc, &r, b);
      DeleteObject(b);
    }
  };
  WindowPane* w = new WindowPane(nullptr, R(100, 100, 300, 400), 4, false, false, false);
  ShowWindow(w->Handle(), SW_SHOWNA);
  Red* p = new Red(w, 0, R(50, 60, 90, 160));
  // UpdateWindow paints immediately instead of waiting for the queue, so both surfaces are drawn
  // before the pixels are read.
  UpdateWindow(w->Handle());
  UpdateWindow(p->Handle());
  // Reads from the screen, so the test sees what is displayed after the child is drawn over its
  // parent. The points therefore have to be converted to screen coordinates first.
  HDC screen = GetDC(nullptr);
  POINT inside = {100, 70}, outside = {40, 40};
  ClientToScreen(w->Handle(), &inside);
  ClientToScreen(w->Handle(), &outside);
  EXPECT_EQ(GetPixel(screen, inside.x, inside.y), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(screen, outside.x, outside.y), GetSysColor(COLOR_BTNFACE));
  ReleaseDC(nullptr, screen);
  w->Close();
}
