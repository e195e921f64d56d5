// Sliders and scroll bars seen from outside: classes and styles by shape, the
// range, ValueChanged only when the value moved, keys and scroll codes.
#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include "tests/ui/controls/control_window.h"
#include "ui/controls/range/range_panes.h"

using namespace vx::ui;
using vxtest::LogRelay;
using vxtest::R;

namespace {
struct RangeControls : ::testing::Test {
  std::vector<std::string> log;
};
std::string ClassOf(HWND h) {
  char b[64] = {};
  GetClassNameA(h, b, sizeof b);
  return b;
}
DWORD StyleOf(HWND h) { return static_cast<DWORD>(GetWindowLongA(h, GWL_STYLE)); }
}  // namespace

TEST_F(RangeControls, ASliderReportsOnlyChangedValues) {
  vxtest::TestWindow w;
  LogRelay relay(&log, "slider");
  SliderPane* s = new SliderPane(w.get(), 0, R(10, 10, 40, 210), &relay);
  SliderPane* tall = new SliderPane(w.get(), 0, R(50, 10, 250, 40), nullptr);
  EXPECT_EQ(ClassOf(s->Handle()), "msctls_trackbar32");
  EXPECT_EQ(StyleOf(s->Handle()) & 0x13, static_cast<DWORD>(TBS_NOTICKS));
  EXPECT_EQ(StyleOf(tall->Handle()) & 0x13, static_cast<DWORD>(TBS_VERT | TBS_NOTICKS));
  s->SetMinimum(10);
  s->SetMaximum(50);
  EXPECT_EQ(SendMessageA(s->Handle(), TBM_GETRANGEMIN, 0, 0), 10);
  EXPECT_EQ(SendMessageA(s->Handle(), TBM_GETRANGEMAX, 0, 0), 50);
  // The position was clamped into the new range: one report.
  EXPECT_EQ(log, (std::vector<std::string>{"slider value 10"}));
  s->SetValue(20);
  s->SetValue(20);
  EXPECT_EQ(SendMessageA(s->Handle(), TBM_GETPOS, 0, 0), 20);
  EXPECT_EQ(log.size(), 2u);
  // The Right key moves it one line: the trackbar's scroll notification.
  SetFocus(s->Handle());
  SendMessageA(s->Handle(), WM_KEYDOWN, VK_RIGHT, 0);
  SendMessageA(s->Handle(), WM_KEYUP, VK_RIGHT, 0xC0000000);
  vxtest::Pump();
  EXPECT_EQ(s->Value(), 21);
  EXPECT_EQ(log.back(), "slider value 21");
  // A thumb track reports only with LiveScroll.
  SendMessageA(s->Handle(), TBM_SETPOS, TRUE, 30);
  SendMessageA(GetParent(s->Handle()), WM_HSCROLL, MAKEWPARAM(TB_THUMBTRACK, 30),
               reinterpret_cast<LPARAM>(s->Handle()));
  EXPECT_EQ(log.back(), "slider value 21");
  s->liveScroll = true;
  SendMessageA(GetParent(s->Handle()), WM_HSCROLL, MAKEWPARAM(TB_THUMBTRACK, 30),
               reinterpret_cast<LPARAM>(s->Handle()));
  EXPECT_EQ(log.back(), "slider value 30");
}

TEST_F(RangeControls, AScrollBarStepsByLineAndPageAndClamps) {
  vxtest::TestWindow w;
  LogRelay relay(&log, "bar");
  ScrollBarPane* b = new ScrollBarPane(w.get(), 0, R(10, 10, 26, 210), &relay);
  ScrollBarPane* tall = new ScrollBarPane(w.get(), 0, R(40, 10, 240, 26), nullptr);
  EXPECT_EQ(ClassOf(b->Handle()), "ScrollBar");
  EXPECT_EQ(StyleOf(b->Handle()) & 1, static_cast<DWORD>(SBS_HORZ));
  EXPECT_EQ(StyleOf(tall->Handle()) & 1, static_cast<DWORD>(SBS_VERT));
  b->SetMaximum(100);
  EXPECT_EQ(b->Maximum(), 100);
  EXPECT_TRUE(IsWindowEnabled(b->Handle()));
  b->lineStep = 2;
  b->pageStep = 25;
  HWND parent = GetParent(b->Handle());
  auto scroll = [&](int code) {
    SendMessageA(parent, WM_HSCROLL, MAKEWPARAM(code, 0), reinterpret_cast<LPARAM>(b->Handle()));
  };
  scroll(SB_LINEDOWN);
  EXPECT_EQ(b->Value(), 2);
  scroll(SB_PAGEDOWN);
  EXPECT_EQ(b->Value(), 27);
  scroll(SB_BOTTOM);
  EXPECT_EQ(b->Value(), 100);
  scroll(SB_PAGEDOWN);  // clamped: no change, no report
  EXPECT_EQ(b->Value(), 100);
  scroll(SB_TOP);
  EXPECT_EQ(GetScrollPos(b->Handle(), SB_CTL), 0);
  EXPECT_EQ(log, (std::vector<std::string>{"bar value 2", "bar value 27", "bar value 100", "bar value 0"}));
  // A range with the minimum not below the maximum disables the bar.
  b->SetMaximum(0);
  EXPECT_FALSE(IsWindowEnabled(b->Handle()));
}
