// Static text, shapes, canvases and progress bars seen from outside: pixels in
// screenshots of the window, and the progress bar's state and animation.
#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include "graphics/port/graphics_object.h"
#include "runtime/loop/event_loop.h"
#include "runtime/objects/objects.h"
#include "tests/ui/controls/control_window.h"
#include "ui/controls/display/display_panes.h"

extern "C" void RuntimeGraphicsFillRect(RuntimeObject* g, int32_t x, int32_t y, int32_t width, int32_t height);

using namespace vx::ui;
using vxtest::LogRelay;
using vxtest::R;
using vxtest::Shot;

namespace {
// Written as 0x00RRGGBB, the form in which Shot returns pixels, and not in the byte order of a
// COLORREF.
constexpr uint32_t kBlack = 0x000000, kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF;

struct DisplayControls : ::testing::Test {
  std::vector<std::string> log;
};
}  // namespace

TEST_F(DisplayControls, ALineColoursBothEndPoints) {
  vxtest::TestWindow w;
  LinePane* line = new LinePane(w.get(), 0, 20, 30, 30, 30);
  EXPECT_EQ(line->Bounds().left, 20);
  // Bounds exclude their right and bottom edges, so a line ending at (30, 30) needs 31 for both.
  // It covers x 20 to 30, which makes the 11 pixels counted below.
  EXPECT_EQ(line->Bounds().right, 31);
  EXPECT_EQ(line->Bounds().bottom, 31);
  line->borderColor = kRed;
  w.Refresh();
  Shot s(w->Handle(), 0, 0, 60, 60);
  EXPECT_EQ(s.Count(kRed), 11);
  EXPECT_EQ(s.At(20, 30), kRed);
  EXPECT_EQ(s.At(30, 30), kRed);
  // Moving an end point moves the pane.
  line->SetEnds(5, 5, 5, 15);
  EXPECT_EQ(line->Bounds().top, 5);
  EXPECT_EQ(line->Bounds().right, 6);
  w.Refresh();
  Shot moved(w->Handle(), 0, 0, 60, 60);
  // The new line is 11 pixels long as well, so this count also shows that the old one was erased.
  EXPECT_EQ(moved.Count(kRed), 11);
  EXPECT_EQ(moved.At(5, 15), kRed);
}

TEST_F(DisplayControls, ARectangleFillsItsInteriorAndDrawsItsTwoBorderColours) {
  vxtest::TestWindow w;
  RectanglePane* r = new RectanglePane(w.get(), 0, R(10, 10, 30, 40));  // 30 x 20
  r->fillColor = kRed;
  r->topLeftColor = kBlue;
  r->bottomRightColor = kGreen;
  r->borderWidth = 2;
  w.Refresh();
  // The shot starts at the rectangle's own corner, so the coordinates below are relative to it.
  Shot s(w->Handle(), 10, 10, 30, 20);
  // The border takes 2 pixels on each side, which leaves 26 x 16 = 416 for the fill.
  EXPECT_EQ(s.Count(kRed), (30 - 4) * (20 - 4));
  EXPECT_EQ(s.At(0, 0), kBlue);
  EXPECT_EQ(s.At(1, 10), kBlue);
  EXPECT_EQ(s.At(29, 19), kGreen);
  // Row 18 is the inner of the two bottom border rows, and row 2 is the first one below the top
  // border.
  EXPECT_EQ(s.At(15, 18), kGreen);
  EXPECT_EQ(s.At(15, 2), kRed);
}

TEST_F(DisplayControls, OvalsAndRoundRectanglesFillInsideTheirBounds) {
  vxtest::TestWindow w;
  OvalPane* o = new OvalPane(w.get(), 0, R(10, 10, 50, 50));
  o->fillColor = kGreen;
  o->borderColor = kBlue;
  RoundRectanglePane* rr = new RoundRectanglePane(w.get(), 0, R(10, 100, 50, 160));
  rr->fillColor = kRed;
  rr->borderColor = kBlue;
  rr->ovalWidth = rr->ovalHeight = 20;
  w.Refresh();
  Shot s(w->Handle(), 0, 0, 200, 60);
  EXPECT_EQ(s.At(30, 30), kGreen);
  EXPECT_NE(s.At(11, 11), kGreen);  // the corner lies outside the oval
  EXPECT_EQ(s.At(30, 10), kBlue);   // the border at the top
  EXPECT_EQ(s.At(130, 30), kRed);
  EXPECT_NE(s.At(100, 10), kRed);   // a rounded corner
  EXPECT_EQ(s.At(130, 10), kBlue);
  // A circle 40 pixels across covers about 1250 pixels, border included. The loose limit allows
  // for differences in how the edge is drawn.
  EXPECT_GT(s.Count(kGreen), 900);
}

TEST_F(DisplayControls, StaticTextBreaksLinesWithoutWrappingAndGoesGreyWhenDisabled) {
  vxtest::TestWindow w;
  StaticTextPane* t = new StaticTextPane(w.get(), 0, R(10, 10, 80, 60));
  // The length counts both break characters: 20 + 1 + 1 + 1 + 1 = 24. The first line is far too
  // wide for the 50-pixel pane, so it has to be cut off at the edge.
  t->SetText("WWWWWWWWWWWWWWWWWWWW\rW\nW", 24);
  t->SetTextColor(kBlue);
  w.Refresh();
  Shot one(w->Handle(), 0, 0, 200, 100);
  int blue = one.Count(kBlue);
  // How many pixels the letters colour depends on the font, so the text checks use thresholds and
  // not exact counts.
  EXPECT_GT(blue, 20);
  // Never wrapped: nothing below the three lines' height, nothing right of the pane.
  bool outside = false;
  for (int y = 0; y < 100; ++y) {
    for (int x = 60; x < 200; ++x) outside |= one.At(x, y) == kBlue;
  }
  EXPECT_FALSE(outside);
  t->SetEnabled(false, true);
  w.Refresh();
  Shot grey(w->Handle(), 0, 0, 200, 100);
  EXPECT_EQ(grey.Count(kBlue), 0);
  EXPECT_GT(grey.Count(kDisabledTextColor), 20);
  // Multi-line text wraps inside the width.
  t->SetEnabled(true, true);
  t->SetText("WW WW WW WW WW WW", 17);
  t->SetMultiLine(true);
  w.Refresh();
  Shot wrapped(w->Handle(), 0, 0, 200, 100);
  // Rows are scanned from the top, so this ends as the last row that holds any text colour.
  int lowest = 0;
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 200; ++x) {
      if (wrapped.At(x, y) == kBlue) lowest = y;
    }
  }
  EXPECT_GT(lowest, 40);  // more than two lines down
}

TEST_F(DisplayControls, ACanvasPaintsThroughAGraphicsRelativeToItself) {
  vxtest::TestWindow w;
  LogRelay relay(&log, "canvas");
  relay.paint = [](RuntimeObject* g) {
    EXPECT_EQ(graphicsWidthGetter(g, 0), 40);
    EXPECT_EQ(graphicsHeightGetter(g, 0), 30);
    graphicsForeColorSetter(g, 0, 0xFF0000);
    RuntimeGraphicsFillRect(g, 0, 0, 10, 10);
  };
  CanvasPane* c = new CanvasPane(w.get(), 0, R(20, 50, 50, 90), true, &relay);
  EXPECT_EQ(GetWindowLongA(c->Handle(), GWL_EXSTYLE) & WS_EX_TRANSPARENT, 0);
  w.Refresh();
  EXPECT_FALSE(log.empty());
  Shot s(w->Handle(), 0, 0, 120, 80);
  EXPECT_EQ(s.Count(kRed), 100);
  EXPECT_EQ(s.At(50, 20), kRed);
  EXPECT_EQ(s.At(59, 29), kRed);
  // The kept Graphics draws into the canvas outside Paint too.
  RuntimeObject* g = c->Graphics();
  ASSERT_NE(g, nullptr);
  graphicsForeColorSetter(g, 0, 0x0000FF);
  RuntimeGraphicsFillRect(g, 20, 20, 5, 5);
  vx::ReleaseDrawing();
  // Drawing outside a paint reaches the screen when the window's surface is
  // next flushed: let the message loop run.
  for (int i = 0; i < 5; ++i) {
    vxtest::Pump();
    Sleep(20);
  }
  Shot kept(w->Handle(), 0, 0, 120, 80);
  EXPECT_EQ(kept.Count(kBlue), 25);
  EXPECT_EQ(kept.At(70, 40), kBlue);
  vx::ReleaseObject(g);
  CanvasPane* plain = new CanvasPane(w.get(), 0, R(100, 50, 130, 90), false, nullptr);
  EXPECT_NE(GetWindowLongA(plain->Handle(), GWL_EXSTYLE) & WS_EX_TRANSPARENT, 0);
}

// The Graphics of a Paint draws into the paint context, which ends with the
// paint: one the handler kept draws nothing afterwards (and has no size).
TEST_F(DisplayControls, ACanvasPaintGraphicsKeptPastThePaintDrawsNothing) {
  static RuntimeObject* kept = nullptr;
  vxtest::TestWindow w;
  LogRelay relay(&log, "canvas");
  relay.paint = [](RuntimeObject* g) {
    if (kept) return;
    vx::RetainObject(g);
    kept = g;
  };
  new CanvasPane(w.get(), 0, R(20, 50, 50, 90), true, &relay);
  w.Refresh();
  ASSERT_NE(kept, nullptr);
  Shot before(w->Handle(), 0, 0, 120, 80);
  EXPECT_EQ(graphicsWidthGetter(kept, 0), 0);
  graphicsForeColorSetter(kept, 0, kRed);
  RuntimeGraphicsFillRect(kept, 0, 0, 40, 30);
  vx::ReleaseDrawing();
  vx::ReleaseObject(kept);
  kept = nullptr;
  GdiFlush();
  Shot after(w->Handle(), 0, 0, 120, 80);
  EXPECT_EQ(after.Count(kRed), 0);
  EXPECT_TRUE(after == before);
}

TEST_F(DisplayControls, AProgressBarTakesA32BitRange) {
  vxtest::TestWindow w;
  ProgressBarPane* p = new ProgressBarPane(w.get(), 0, R(10, 10, 30, 210), 0, 70000);
  char name[64] = {};
  GetClassNameA(p->Handle(), name, sizeof name);
  EXPECT_STREQ(name, "msctls_progress32");
  EXPECT_EQ(SendMessageA(p->Handle(), PBM_GETRANGE, FALSE, 0), 70000);
  p->SetValue(69000);
  // 69000 is above the 16-bit limit, so it would come back changed if the position were cut to 16
  // bits on the way.
  EXPECT_EQ(SendMessageA(p->Handle(), PBM_GETPOS, 0, 0), 69000);
  EXPECT_EQ(p->Value(), 69000);
  EXPECT_EQ(p->Overlay(), nullptr);
  EXPECT_FALSE(p->MouseDown(20, 20, 0));  // clicks go through
}

TEST_F(DisplayControls, AnIndeterminateProgressBarAnimates) {
  vxtest::TestWindow w;
  ProgressBarPane* p = new ProgressBarPane(w.get(), 0, R(10, 10, 30, 210), 0, 0);
  // A maximum of 0 makes the bar indeterminate: it gets an overlay, whose animation is driven by
  // an idle task.
  ASSERT_NE(p->Overlay(), nullptr);
  EXPECT_TRUE(vx::AnyIdleTasks());
  w.Refresh();
  Shot first(w->Handle(), 10, 10, 200, 20);
  // The steps are run by hand, so the animation advances without waiting for the event loop to be
  // idle.
  for (int i = 0; i < 5; ++i) p->Overlay()->Run();
  w.Refresh();
  Shot second(w->Handle(), 10, 10, 200, 20);
  EXPECT_FALSE(first == second);
  COLORREF h = GetSysColor(COLOR_HIGHLIGHT);
  // GetSysColor returns red in the lowest byte, while Shot has it in the highest of the three, so
  // the colour is put together again before counting.
  EXPECT_GT(second.Count(uint32_t(GetRValue(h)) << 16 | uint32_t(GetGValue(h)) << 8 | GetBValue(h)), 0);
  // The block bounces between 0 and an eighth of the width.
  for (int i = 0; i < 100; ++i) {
    p->Overlay()->Run();
    // For a bar 200 wide the limit is 25. The assertion is fatal, so the loop stops at the first
    // step out of range.
    ASSERT_GE(p->Overlay()->BlockPosition(), 0);
    ASSERT_LE(p->Overlay()->BlockPosition(), 200 / 8);
  }
  // A maximum above 0 removes the overlay and its idle task.
  p->SetMaximum(10);
  EXPECT_EQ(p->Overlay(), nullptr);
  // This asks about idle tasks of any origin, so it holds only if no other task was left
  // registered.
  EXPECT_FALSE(vx::AnyIdleTasks());
}
