// Windows and Graphics, seen on screen: the Backdrop, the Paint event and the
// panes in that order, the window's own Graphics, a window drawn into another
// Graphics, no device context kept across messages, and the window that owns
// the open, save and colour dialogs.
#include <gtest/gtest.h>
#include <windows.h>

#include <colordlg.h>

#include <string>
#include <vector>

#include "base/strings/string.h"
#include "files/folderitem/file_dialogs.h"
#include "files/folderitem/folder_item_routines.h"
#include "graphics/color/select_color.h"
#include "graphics/port/graphics_object.h"
#include "runtime/loop/event_loop.h"
#include "runtime/objects/class_records.h"
#include "runtime/objects/class_table.h"
#include "runtime/objects/objects.h"
#include "tests/ui/description_builder.h"
#include "tests/ui/screen_pixels.h"
#include "ui/panes/pane.h"
#include "ui/panes/pane_state.h"
#include "ui/windows/view_window.h"
#include "ui/windows/window_classes.h"
#include "ui/windows/window_drawing.h"
#include "ui/windows/window_hooks.h"
#include "ui/windows/window_routines.h"

using namespace vx;
using namespace vx::ui;

namespace vx {
// Drives real windows through opening, painting and closing, and checks both the order of the
// recorded events and the pixels that result. The fixture registers classes whose hooks are the
// handlers below; they append to gEvents and obey the global flags, which SetUp resets before each
// test. A test opens a window from a built description, forces a paint with UpdateWindow and reads
// pixels back from the screen or a bitmap. The later tests draw a window into other Graphics
// objects and look at the owner given to dialogs. Windows must be closed and the deferred disposal
// run before the next test starts.
void InstallWindows();
}

namespace {
// Written as 0xRRGGBB, while a COLORREF keeps red in the low byte: kOrange, 0xFF8000, becomes
// 0x0080FF through Device. Pixels are therefore compared with Device(...) and not with these
// values directly.
constexpr uint32_t kRed = 0xFF0000, kBlue = 0x0000FF, kGreen = 0x00FF00, kOrange = 0xFF8000;

// Opening a window may already paint it, so a test that counts events clears this after Open and
// just before the step it checks.
std::vector<std::string> gEvents;
// The last write wins: with gMessageInPaint set it tells the state after the message, otherwise
// the state after the first fill.
bool gPortHeldInPaint = false;
// Holds a reference only when gKeepPaintGraphics was set during the Paint; otherwise it is good
// for comparing addresses and nothing more.
RuntimeObject* gPaintGraphics = nullptr;
bool gCloseInPaint = false;
bool gMessageInPaint = false;
bool gKeepPaintGraphics = false;

// Paint: a red square over part of the backdrop, in window coordinates.
void OnPaint(RuntimeObject* w, RuntimeObject* g) {
  gEvents.push_back("Paint");
  gPaintGraphics = g;
  if (gKeepPaintGraphics) RetainObject(g);
  graphicsForeColorSetter(g, 0, kRed);
  // Covers 20 to 59 both ways, so it overlaps the backdrop (0 to 39) and the corner of a pane
  // placed at 50, 50.
  RuntimeGraphicsFillRect(g, 20, 20, 40, 40);
  gPortHeldInPaint = CurrentPort() != nullptr;
  if (gMessageInPaint) {
    // A message handled in the middle takes the context away; the next
    // drawing call gets it back.
    SendMessageA(reinterpret_cast<HWND>(windowHWNDGetter(w, 0)), WM_NULL, 0, 0);
    // Must be read before the next drawing call, which would take the port again and hide the
    // loss.
    gPortHeldInPaint = CurrentPort() != nullptr;
    graphicsForeColorSetter(g, 0, kBlue);
    RuntimeGraphicsFillRect(g, 100, 20, 20, 20);
  }
  // Comes last because the drawing above needs the window open; the close then happens while the
  // paint message is still being handled.
  if (gCloseInPaint) RuntimeCloseWindow(w);
}

// The picture layer's part, played by a blue square at the top-left corner.
void FakeBackdrop(WindowPane*, HDC dc, RuntimeObject*) {
  gEvents.push_back("Backdrop");
  // The right and bottom edges are exclusive, so the square covers 0 to 39; the point 45, 45 is
  // already outside it.
  RECT r = {0, 0, 40, 40};
  HBRUSH b = CreateSolidBrush(RGB(0, 0, 0xFF));
  FillRect(dc, &r, b);
  DeleteObject(b);
}

// A pane without a window of its own, drawn by the window after Paint: green
// over its rectangle.
class DrawnPane : public Pane {
 public:
  DrawnPane(WindowPane* window, int32_t index, const vx::ui::Rect16& bounds)
      : Pane(window, index, bounds, 0, nullptr, nullptr) {}
  void Draw(HDC dc) override {
    gEvents.push_back("pane");
    // The pane draws at its own window coordinates and knows nothing of an offset. When the window
    // is drawn elsewhere the shift has to come from the context: 65, 65 lands at 165, 115 for an
    // offset of 100, 50.
    RECT r = {Bounds().left, Bounds().top, Bounds().right, Bounds().bottom};
    HBRUSH b = CreateSolidBrush(RGB(0, 0xFF, 0));
    FillRect(dc, &r, b);
    DeleteObject(b);
  }
};

// Acts as the CreatePane hook. The control object arrives with its window pane, panel index and
// bounds already filled in; the hook must link both ways, the pane to the object with
// AttachControl and the object to the pane through c->pane.
void CreateDrawnPane(RuntimeObject* o) {
  ControlObject* c = AsControl(o);
  DrawnPane* p = new DrawnPane(c->windowPane, c->tabPanelIndex, c->bounds);
  p->AttachControl(o);
  c->pane = p;
}

// A standard control: a black rectangle drawn by Windows itself.
void CreateBlackStatic(RuntimeObject* o) {
  ControlObject* c = AsControl(o);
  // Its child window is painted by Windows through messages and not by a Draw of ours, so it adds
  // nothing to gEvents. That is why a window with this control and a DrawnPane still records a
  // single "pane".
  NativeControlPane* p = new NativeControlPane(c->windowPane, c->tabPanelIndex, c->bounds,
                                               WS_CHILD | WS_VISIBLE | SS_BLACKRECT, "STATIC", "");
  p->AttachControl(o);
  c->pane = p;
}

// The routine travels as a void pointer, so the compiler can't check its signature: it must match
// what the event passes, as OnPaint takes the window and the Graphics.
void AddHook(ClassRecord* cls, const char* name, void* routine) {
  RuntimeString* s = str::makeC(name);
  PrependHook(cls, s, routine, 0);
  str::release(s);
}

using uitest::Device;
using uitest::ScreenPixel;

// Drawing outside a paint reaches the display when the system next flushes
// the window, which it does at most every few tens of milliseconds: the pixel
// is read until it shows the colour or a second has passed.
COLORREF SettledPixel(HWND h, int x, int y, COLORREF expected) {
  COLORREF c = 0;
  // 50 tries with 20 ms between them make about a second. On failure the last colour read is
  // returned, so the caller's comparison prints what was really there.
  for (int i = 0; i < 50; ++i) {
    MSG m;
    // Looks at the queue without taking anything out; the call also lets messages sent from other
    // threads be handled while the test waits.
    PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE);
    c = ScreenPixel(h, x, y);
    if (c == expected) break;
    Sleep(20);
  }
  return c;
}

struct WindowDrawingTest : ::testing::Test {
  ClassRecord* windowClass = nullptr;
  ClassRecord* plainWindowClass = nullptr;
  RuntimeObject* picture = nullptr;
  void SetUp() override {
    gEvents.clear();
    gPortHeldInPaint = false;
    gPaintGraphics = nullptr;
    gCloseInPaint = false;
    gMessageInPaint = false;
    gKeepPaintGraphics = false;
    InstallWindows();
    RegisterWindowAndControlClasses();
    InstallGraphics();
    // Built once for the whole run and reused, whereas the window classes below are made anew for
    // each test.
    static ClassRecord* drawnControl = nullptr;
    if (!drawnControl) {
      drawnControl = NewClassRecord("DrawnControl");
      drawnControl->superclass = RectControlClass();
      drawnControl->instanceSize = kControlInstanceSize;
      drawnControl->builtIn = 1;
      AddHook(drawnControl, "CreatePane", reinterpret_cast<void*>(CreateDrawnPane));
    }
    static ClassRecord* staticControl = nullptr;
    if (!staticControl) {
      staticControl = NewClassRecord("BlackStatic");
      staticControl->superclass = RectControlClass();
      staticControl->instanceSize = kControlInstanceSize;
      staticControl->builtIn = 1;
      AddHook(staticControl, "CreatePane", reinterpret_cast<void*>(CreateBlackStatic));
    }
    windowClass = NewClassRecord("PaintedWindow");
    windowClass->superclass = WindowClass();
    windowClass->instanceSize = kWindowInstanceSize;
    AddHook(windowClass, "Paint", reinterpret_cast<void*>(OnPaint));
    plainWindowClass = NewClassRecord("PlainWindow");
    plainWindowClass->superclass = WindowClass();
    plainWindowClass->instanceSize = kWindowInstanceSize;
    // The slots are the class numbers that descriptions use: 0 is the window with a Paint handler,
    // 1 the DrawnPane control, 2 the window without a handler, 3 the black static control.
    ResetApplicationClassTable(4);
    SetApplicationClass(0, windowClass);
    SetApplicationClass(1, drawnControl);
    SetApplicationClass(2, plainWindowClass);
    SetApplicationClass(3, staticControl);
    WindowHooks().drawBackdrop = FakeBackdrop;
    // Any object stands for a picture: the fake draws without looking at it.
    picture = CreateInstance(GraphicsClass());
  }
  void TearDown() override {
    while (RuntimeViewWindow* v = FirstViewWindow()) v->Close();
    // Closing leaves part of the disposal for later; running it here keeps it from reaching into
    // the next test.
    DisposeDeferred();
    WindowHooks().drawBackdrop = nullptr;
    // Released only after the windows are closed, since one of them may have it as its backdrop.
    ReleaseObject(picture);
    // The dialog hook is global, so it is cleared here for every test, even one that stopped
    // halfway.
    SetFileDialogHook(nullptr);
  }

  // Returns a reference the test must release itself, apart from closing the window. The frame is
  // a parameter because the drawing tests use "4" while the dialog tests need a document ("0") and
  // a modal window ("1").
  RuntimeObject* Open(int classIndex, const std::string& frame, std::vector<uitest::ControlSpec> controls = {}) {
    // All values are text, numbers in decimal: the colour 0xFF8000 is passed as "16744448". The
    // client area is 200 x 150, which the pixel checks rely on.
    uitest::Pairs pairs = {{"Title", "Drawing"}, {"Visible", "True"}, {"Frame", frame}, {"Placement", "5"},
                           {"Left", "60"}, {"Top", "80"}, {"Width", "200"}, {"Height", "150"},
                           {"HasBackColor", "True"}, {"BackColor", std::to_string(kOrange)}};
    std::vector<unsigned char> d = uitest::Describe(classIndex, pairs, controls);
    return RuntimeCreateWindow(d.data(), nullptr);
  }
};

HWND HandleOf(RuntimeObject* w) { return reinterpret_cast<HWND>(windowHWNDGetter(w, 0)); }

// The Index is the smallest 32-bit integer, which marks a control that belongs to no control
// array.
uitest::Pairs Control(const std::string& name, int left, int top, int width, int height) {
  return {{"Name", name}, {"Index", "-2147483648"}, {"Visible", "True"}, {"Enabled", "True"},
          {"Left", std::to_string(left)}, {"Top", std::to_string(top)},
          {"Width", std::to_string(width)}, {"Height", std::to_string(height)}};
}
}  // namespace

TEST_F(WindowDrawingTest, BackdropThenPaintThenPanesOnScreen) {
  RuntimeObject* w = Open(0, "4", {{1, Control("Drawn", 50, 50, 30, 30)}});
  ASSERT_NE(w, nullptr);
  // No InvalidateRect follows, and UpdateWindow paints only if some part of the window is marked
  // invalid; the test counts on that being so after the backdrop is set.
  windowBackdropSetter(w, 0, picture);
  HWND h = HandleOf(w);
  gEvents.clear();
  UpdateWindow(h);
  // An ASSERT, because the lines below index into the vector and must not run when it is shorter.
  ASSERT_EQ(gEvents.size(), 3u);
  EXPECT_EQ(gEvents[0], "Backdrop");
  EXPECT_EQ(gEvents[1], "Paint");
  EXPECT_EQ(gEvents[2], "pane");
  EXPECT_EQ(ScreenPixel(h, 5, 5), Device(kBlue));     // backdrop only
  EXPECT_EQ(ScreenPixel(h, 30, 30), Device(kRed));    // Paint over the backdrop
  // 45, 45 is past the backdrop's last pixel (39), inside the red square (20 to 59) and short of
  // the pane, which starts at 50.
  EXPECT_EQ(ScreenPixel(h, 45, 45), Device(kRed));    // Paint alone
  EXPECT_EQ(ScreenPixel(h, 65, 65), Device(kGreen));  // the pane over Paint
  EXPECT_EQ(ScreenPixel(h, 150, 100), Device(kOrange));  // the background
  RuntimeCloseWindow(w);
  ReleaseObject(w);
}

TEST_F(WindowDrawingTest, NoBackdropNoHandlerPaintsTheBackgroundAndPanes) {
  // Class 2 has no Paint hook and no backdrop is set, so the pane should be the only one to record
  // an event.
  RuntimeObject* w = Open(2, "4", {{1, Control("Drawn", 50, 50, 30, 30)}});
  ASSERT_NE(w, nullptr);
  HWND h = HandleOf(w);
  gEvents.clear();
  // Marks the whole client area and asks for the background to be erased, so the orange comes from
  // this paint.
  InvalidateRect(h, nullptr, TRUE);
  UpdateWindow(h);
  ASSERT_EQ(gEvents.size(), 1u);
  EXPECT_EQ(gEvents[0], "pane");
  // The point where Paint would have left red and the backdrop blue.
  EXPECT_EQ(ScreenPixel(h, 30, 30), Device(kOrange));
  EXPECT_EQ(ScreenPixel(h, 65, 65), Device(kGreen));
  RuntimeCloseWindow(w);
  ReleaseObject(w);
}

TEST_F(WindowDrawingTest, PaintGraphicsDrawsIntoTheWindowAndNoContextOutlivesTheMessage) {
  RuntimeObject* w = Open(0, "4");
  ASSERT_NE(w, nullptr);
  HWND h = HandleOf(w);
  InvalidateRect(h, nullptr, TRUE);
  // UpdateWindow sends WM_PAINT straight to the window procedure, so the painting is over when it
  // returns and the port can be checked.
  UpdateWindow(h);
  EXPECT_TRUE(gPortHeldInPaint);
  EXPECT_EQ(CurrentPort(), nullptr);
  EXPECT_EQ(FocusedDrawingTarget(), nullptr);
  EXPECT_EQ(ScreenPixel(h, 30, 30), Device(kRed));
  EXPECT_EQ(ScreenPixel(h, 10, 10), Device(kOrange));
  RuntimeCloseWindow(w);
  ReleaseObject(w);
}

TEST_F(WindowDrawingTest, AMessageHandledInPaintReleasesTheContextAndDrawingGoesOn) {
  RuntimeObject* w = Open(0, "4");
  ASSERT_NE(w, nullptr);
  HWND h = HandleOf(w);
  // Set after Open, so that only the paint forced below sends the extra message.
  gMessageInPaint = true;
  InvalidateRect(h, nullptr, TRUE);
  UpdateWindow(h);
  EXPECT_FALSE(gPortHeldInPaint);
  EXPECT_EQ(ScreenPixel(h, 30, 30), Device(kRed));
  // 110, 30 is in the second square (100 to 119 by 20 to 39), which was filled after the message
  // had taken the context away.
  EXPECT_EQ(ScreenPixel(h, 110, 30), Device(kBlue));
  RuntimeCloseWindow(w);
  ReleaseObject(w);
}

TEST_F(WindowDrawingTest, AnyMessageToAWindowReleasesTheCurrentPort) {
  RuntimeObject* w = Open(2, "4");
  ASSERT_NE(w, nullptr);
  HDC screen = GetDC(nullptr);
  // A memory context belongs to no window, so it must be the message below, and not the end of a
  // paint, that lets go of the port. No bitmap of the test's own is selected, as only the port
  // matters here.
  HDC memory = CreateCompatibleDC(screen);
  ReleaseDC(nullptr, screen);
  RuntimeObject* g = NewGraphicsForDC(memory, 10, 10);
  // Drawing is what makes this Graphics' port the current one.
  RuntimeGraphicsDrawLine(g, 0, 0, 5, 5);
  EXPECT_EQ(CurrentPort(), PortOf(g));
  SendMessageA(HandleOf(w), WM_NULL, 0, 0);
  EXPECT_EQ(CurrentPort(), nullptr);
  EXPECT_EQ(FocusedDrawingTarget(), nullptr);
  // The Graphics goes before the context it was made for.
  ReleaseObject(g);
  DeleteDC(memory);
  RuntimeCloseWindow(w);
  ReleaseObject(w);
}

TEST_F(WindowDrawingTest, APaintGraphicsKeptPastThePaintDrawsNothing) {
  RuntimeObject* w = Open(0, "4");
  ASSERT_NE(w, nullptr);
  HWND h = HandleOf(w);
  // Set after Open, so that a paint during opening takes no extra reference; the ReleaseObject
  // below gives back the one OnPaint takes.
  gKeepPaintGraphics = true;
  InvalidateRect(h, nullptr, TRUE);
  UpdateWindow(h);
  ASSERT_NE(gPaintGraphics, nullptr);
  RuntimeObject* kept = gPaintGraphics;
  // A width of 0 is how a Graphics shows that it has lost its target.
  EXPECT_EQ(graphicsWidthGetter(kept, 0), 0);
  graphicsForeColorSetter(kept, 0, kBlue);
  // Would cover the whole 200 x 150 client area in blue if it still reached the window.
  RuntimeGraphicsFillRect(kept, 0, 0, 200, 150);
  EXPECT_EQ(CurrentPort(), nullptr);
  ReleaseObject(kept);
  EXPECT_EQ(ScreenPixel(h, 10, 10), Device(kOrange));
  RuntimeCloseWindow(w);
  ReleaseObject(w);
}

TEST_F(WindowDrawingTest, APaintHandlerMayCloseItsWindow) {
  RuntimeObject* w = Open(0, "4", {{1, Control("Drawn", 50, 50, 30, 30)}});
  ASSERT_NE(w, nullptr);
  HWND h = HandleOf(w);
  // Set after Open, since a paint during opening would otherwise close the window too early.
  gCloseInPaint = true;
  gEvents.clear();
  InvalidateRect(h, nullptr, TRUE);
  UpdateWindow(h);
  ASSERT_EQ(gEvents.size(), 1u);  // the closed window's panes are not drawn
  EXPECT_EQ(gEvents[0], "Paint");
  EXPECT_EQ(windowGraphicsGetter(w, 0), nullptr);
  // No RuntimeCloseWindow here: the handler closed the window, and only the test's own reference
  // is left.
  ReleaseObject(w);
}

TEST_F(WindowDrawingTest, TheWindowsGraphicsIsOneObjectOverItsClientArea) {
  RuntimeObject* w = Open(2, "4");
  ASSERT_NE(w, nullptr);
  HWND h = HandleOf(w);
  UpdateWindow(h);
  RuntimeObject* g = windowGraphicsGetter(w, 0);
  ASSERT_NE(g, nullptr);
  // Each call hands out a reference of its own, so this one is released at once while g is kept to
  // the end.
  RuntimeObject* again = windowGraphicsGetter(w, 0);
  EXPECT_EQ(again, g);
  ReleaseObject(again);
  EXPECT_EQ(graphicsWidthGetter(g, 0), 200);
  EXPECT_EQ(graphicsHeightGetter(g, 0), 150);
  graphicsForeColorSetter(g, 0, kBlue);
  RuntimeGraphicsFillRect(g, 100, 100, 20, 20);
  // The end point is drawn too: the line covers x from 0 to 9, so 9 is blue below and 10 keeps the
  // background.
  RuntimeGraphicsDrawLine(g, 0, 0, 9, 0);
  ReleaseDrawing();  // what the next message would do
  EXPECT_EQ(SettledPixel(h, 110, 110, Device(kBlue)), Device(kBlue));
  EXPECT_EQ(SettledPixel(h, 9, 0, Device(kBlue)), Device(kBlue));
  EXPECT_EQ(ScreenPixel(h, 10, 0), Device(kOrange));
  // Closed: the Graphics the application still holds draws nothing.
  RuntimeCloseWindow(w);
  EXPECT_EQ(graphicsWidthGetter(g, 0), 0);
  // Has no pixel to check: the call must simply return without a window behind it.
  RuntimeGraphicsFillRect(g, 0, 0, 10, 10);
  EXPECT_EQ(windowGraphicsGetter(w, 0), nullptr);
  ReleaseObject(g);
  ReleaseObject(w);
}

TEST_F(WindowDrawingTest, AWindowThatIsNotOpenHasNoGraphics) {
  EXPECT_EQ(windowGraphicsGetter(nullptr, 0), nullptr);
  // Made as a bare object and not through RuntimeCreateWindow, so it has never had a window on
  // screen.
  RuntimeObject* closed = CreateInstance(plainWindowClass);
  EXPECT_EQ(windowGraphicsGetter(closed, 0), nullptr);
  ReleaseObject(closed);
}

TEST_F(WindowDrawingTest, DrawIntoCopiesTheWindowShiftedIntoAnotherGraphics) {
  RuntimeObject* w = Open(0, "4", {{1, Control("Drawn", 50, 50, 30, 30)}, {3, Control("Black", 150, 100, 20, 20)}});
  ASSERT_NE(w, nullptr);
  windowBackdropSetter(w, 0, picture);
  UpdateWindow(HandleOf(w));
  // Windows draws the "black" rectangle in its dark shadow colour.
  COLORREF control = ScreenPixel(HandleOf(w), 160, 110);
  // Without a difference from the background, the later check on the copied control would pass
  // even if nothing was copied.
  ASSERT_NE(control, Device(kOrange));
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  // Made from the screen's context because a bitmap compatible with a fresh memory context would
  // be monochrome.
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 400, 300);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(memory, bitmap);
  RECT all = {0, 0, 400, 300};
  // White is used by nothing in the window, so any pixel still white was not touched.
  FillRect(memory, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  RuntimeObject* g = NewGraphicsForDC(memory, 400, 300);
  gEvents.clear();
  // Window point x, y lands at x + 100, y + 50, so the copy fills 100 to 299 by 50 to 199. The
  // checks below are the on-screen points moved by that much: the control's 160, 110 becomes 260,
  // 160.
  formDrawInto(w, g, 100, 50);
  ASSERT_EQ(gEvents.size(), 3u);
  EXPECT_EQ(gEvents[0], "Backdrop");
  EXPECT_EQ(gEvents[1], "Paint");
  EXPECT_EQ(gEvents[2], "pane");
  EXPECT_EQ(gPaintGraphics, g);  // Paint draws into the given Graphics itself
  EXPECT_EQ(GetPixel(memory, 99, 49), RGB(0xFF, 0xFF, 0xFF));     // outside the copy
  EXPECT_EQ(GetPixel(memory, 105, 55), Device(kBlue));            // backdrop
  EXPECT_EQ(GetPixel(memory, 130, 80), Device(kRed));             // Paint
  EXPECT_EQ(GetPixel(memory, 165, 115), Device(kGreen));          // pane
  EXPECT_EQ(GetPixel(memory, 230, 130), Device(kOrange));         // background
  EXPECT_EQ(GetPixel(memory, 260, 160), control);                 // the standard control
  EXPECT_EQ(GetPixel(memory, 301, 201), RGB(0xFF, 0xFF, 0xFF));   // past its 200 x 150
  // The origin is back: drawing through g afterwards is not shifted.
  graphicsForeColorSetter(g, 0, kBlue);
  RuntimeGraphicsFillRect(g, 0, 0, 5, 5);
  ReleaseDrawing();
  EXPECT_EQ(GetPixel(memory, 2, 2), Device(kBlue));
  ReleaseObject(g);
  // GDI doesn't delete a bitmap that is still selected into a context, so the old one goes back
  // first.
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  formDrawInto(w, nullptr, 0, 0);  // no Graphics: nothing
  RuntimeCloseWindow(w);
  ReleaseObject(w);
}

namespace {
// Lends a new context over one bitmap each time and deletes it when it is
// given back, as a window's context is released: a context kept past its
// return would draw nowhere.
class ReturnedContextTarget : public DrawingTarget {
 public:
  ReturnedContextTarget(int32_t width, int32_t height) : width_(width), height_(height) {
    HDC screen = GetDC(nullptr);
    bitmap_ = CreateCompatibleBitmap(screen, width, height);
    ReleaseDC(nullptr, screen);
  }
  ~ReturnedContextTarget() override { DeleteObject(bitmap_); }
  vx::Rect16 Bounds() override { return RectFromExtent(0, 0, width_, height_); }
  int32_t Width() override { return width_; }
  int32_t Height() override { return height_; }
  HDC LendDC(uintptr_t* token) override {
    HDC dc = CreateCompatibleDC(nullptr);
    *token = reinterpret_cast<uintptr_t>(SelectObject(dc, bitmap_));
    // Counts the loans; more than one during a single drawing shows that the context was given
    // back and asked for again.
    ++lent;
    return dc;
  }
  void ReturnDC(HDC dc, uintptr_t token) override {
    // The token is the bitmap the context had at first. Putting it back frees bitmap_, which can
    // be selected into only one context at a time; otherwise the next LendDC could not select it.
    SelectObject(dc, reinterpret_cast<HGDIOBJ>(token));
    DeleteDC(dc);
  }
  // Works only while no context is lent, for the same reason: the bitmap must be free to be
  // selected. The test calls ReleaseDrawing before reading.
  COLORREF Pixel(int x, int y) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap_);
    COLORREF c = GetPixel(dc, x, y);
    SelectObject(dc, old);
    DeleteDC(dc);
    return c;
  }
  int lent = 0;

 private:
  int32_t width_, height_;
  HBITMAP bitmap_;
};
}  // namespace

TEST_F(WindowDrawingTest, DrawIntoATargetWhoseContextIsReleasedKeepsDrawingAfterAControlPrints) {
  // The standard control comes first on purpose: the pane after it can be drawn only if a new
  // context is fetched once the control's messages have been handled.
  RuntimeObject* w = Open(0, "4", {{3, Control("Black", 10, 100, 20, 20)}, {1, Control("Drawn", 50, 50, 30, 30)}});
  ASSERT_NE(w, nullptr);
  UpdateWindow(HandleOf(w));
  COLORREF control = ScreenPixel(HandleOf(w), 20, 110);
  ASSERT_NE(control, Device(kOrange));
  ReturnedContextTarget* target = new ReturnedContextTarget(200, 150);
  // The test doesn't delete the target itself, so it reads every pixel before it releases g.
  RuntimeObject* g = NewGraphics(target, true);
  formDrawInto(w, g, 0, 0);
  ReleaseDrawing();
  EXPECT_GT(target->lent, 1);  // the control's messages took the context away
  EXPECT_EQ(target->Pixel(5, 5), Device(kOrange));
  EXPECT_EQ(target->Pixel(30, 30), Device(kRed));
  EXPECT_EQ(target->Pixel(20, 110), control);       // printed, then copied through a new context
  EXPECT_EQ(target->Pixel(65, 65), Device(kGreen));  // and the pane after it still drawn
  ReleaseObject(g);
  RuntimeCloseWindow(w);
  ReleaseObject(w);
}

namespace {
// Starts at -1 and not null, so that a request without an owner can be told from a hook that never
// ran.
void* gOwnerSeen = reinterpret_cast<void*>(-1);
bool RecordOwner(const FileDialogRequest& r, std::string*) {
  gOwnerSeen = r.owner;
  // False stands for a cancelled dialog, which the callers turn into a null item.
  return false;
}

// Carries data both ways between the threads: the test fills in the thread before starting the
// helper and reads the rest after waiting for it.
struct ColorAnswer {
  DWORD thread;
  HWND owner = reinterpret_cast<HWND>(-1);
  bool found = false;
};
// Picks the first visible window of the system dialog class, "#32770". TRUE goes on to the next
// window, FALSE ends the search.
BOOL CALLBACK FindColorDialog(HWND hwnd, LPARAM param) {
  char cls[16] = {};
  GetClassNameA(hwnd, cls, sizeof cls);
  if (lstrcmpA(cls, "#32770") != 0 || !IsWindowVisible(hwnd)) return TRUE;
  *reinterpret_cast<HWND*>(param) = hwnd;
  return FALSE;
}
// Runs on a second thread because the dialog keeps the test's own thread busy until it is closed.
// It looks up to 500 times, 10 ms apart, so it gives up after about 5 seconds with found still
// false.
DWORD WINAPI CancelColorDialog(void* param) {
  ColorAnswer* a = static_cast<ColorAnswer*>(param);
  for (int tries = 0; tries < 500 && !a->found; ++tries) {
    HWND dialog = nullptr;
    EnumThreadWindows(a->thread, FindColorDialog, reinterpret_cast<LPARAM>(&dialog));
    if (dialog) {
      // Read before the cancel is posted, as the dialog may be gone right after it.
      a->owner = GetWindow(dialog, GW_OWNER);
      a->found = true;
      PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    } else {
      Sleep(10);
    }
  }
  return 0;
}
}  // namespace

TEST_F(WindowDrawingTest, FileDialogsAreOwnedByTheFrontModalWindow) {
  // Replaces the real dialog, so nothing appears on screen and the request can be inspected.
  SetFileDialogHook(RecordOwner);
  RuntimeObject* document = Open(2, "0");
  ASSERT_NE(document, nullptr);
  SetActiveWindow(HandleOf(document));
  RuntimeString* filter = str::makeC("");
  EXPECT_EQ(RuntimeGetOpenFolderItem(filter), nullptr);
  EXPECT_EQ(gOwnerSeen, HandleOf(document));  // no modal window: the active one of ours
  RuntimeObject* modal = Open(2, "1");  // a movable modal dialog
  ASSERT_NE(modal, nullptr);
  ASSERT_TRUE(IsModal(HandleOf(modal)));
  // Makes the document active again, so that choosing the active window alone would give the wrong
  // owner.
  SetActiveWindow(HandleOf(document));
  EXPECT_EQ(RuntimeGetSaveFolderItem(filter, filter), nullptr);
  EXPECT_EQ(gOwnerSeen, HandleOf(modal));
  str::release(filter);
  RuntimeCloseWindow(modal);
  ReleaseObject(modal);
  RuntimeCloseWindow(document);
  ReleaseObject(document);
}

TEST_F(WindowDrawingTest, TheColourDialogIsOwnedByTheFrontModalWindow) {
  RuntimeObject* document = Open(2, "0");
  RuntimeObject* modal = Open(2, "1");
  ASSERT_NE(modal, nullptr);
  SetActiveWindow(HandleOf(document));
  ColorAnswer a;
  // The dialog will belong to this thread; the helper searches its windows, so the id must be set
  // before the helper starts.
  a.thread = GetCurrentThreadId();
  HANDLE t = CreateThread(nullptr, 0, CancelColorDialog, &a, 0, nullptr);
  uint32_t color = 0x123456;
  EXPECT_EQ(selectColor(&color), 0u);
  // The helper writes into a, which lives on this stack. Ten seconds outlast its roughly 5 seconds
  // of tries.
  WaitForSingleObject(t, 10000);
  CloseHandle(t);
  ASSERT_TRUE(a.found);
  EXPECT_EQ(a.owner, HandleOf(modal));
  // A cancelled dialog must leave the caller's colour as it was.
  EXPECT_EQ(color, 0x123456u);
  RuntimeCloseWindow(modal);
  ReleaseObject(modal);
  RuntimeCloseWindow(document);
  ReleaseObject(document);
}
