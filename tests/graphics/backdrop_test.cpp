// Backdrop pictures as the user sees them: a window's Backdrop is drawn at
// its top-left corner and a canvas's at the canvas's, read back from the
// screen; a transparent backdrop leaves its white pixels out.
#include <windows.h>

#include <gtest/gtest.h>

#include "base/strings/string.h"
#include "graphics/pictures/picture_object.h"
#include "graphics/port/graphics_object.h"
#include "runtime/entry/routine_prototypes.h"
#include "runtime/loop/event_loop.h"
#include "runtime/objects/class_records.h"
#include "runtime/objects/class_table.h"
#include "runtime/objects/objects.h"
#include "tests/ui/description_builder.h"
#include "tests/ui/screen_pixels.h"
#include "ui/windows/view_window.h"
#include "ui/windows/window_classes.h"
#include "ui/windows/window_routines.h"

#undef RegisterClass

namespace vx {
// Builds a real window holding one canvas, gives each a backdrop picture and compares single
// screen pixels with the expected colours. The fixture installs the classes and fills the
// application class table; the window is then created from a byte description that names its
// classes by their index in that table. Both pictures have the same pattern, but only the canvas's
// is made transparent, so the white corner must show in one and not in the other.
void InstallWindows();
void InstallControls();
}  // namespace vx

namespace {

using namespace vx;
using namespace vx::ui;

// Colours are 0xRRGGBB; Device converts them for comparison with what ScreenPixel reads.
constexpr uint32_t kRed = 0xFF0000, kBlue = 0x0000FF, kOrange = 0xFF8000, kWhite = 0xFFFFFF;

using uitest::Device;
using uitest::ScreenPixel;

// A picture of red with a white square in its top-left quarter.
RuntimeObject* RedWithWhiteCorner(int32_t w, int32_t h) {
  RuntimeObject* p = newPicture(w, h, 24);
  RuntimeObject* g = pictureGraphicsGetter(p, 0);
  graphicsForeColorSetter(g, 0, kRed);
  RuntimeGraphicsFillRect(g, 0, 0, w, h);
  graphicsForeColorSetter(g, 0, kWhite);
  // The white goes over the red, so this fill must come second. For 60 by 40 it covers x 0 to 29
  // and y 0 to 19.
  RuntimeGraphicsFillRect(g, 0, 0, w / 2, h / 2);
  ReleaseObject(g);
  return p;
}

struct BackdropTest : ::testing::Test {
  void SetUp() override {
    InstallWindows();
    InstallPictures();
    InstallControls();
    RegisterWindowAndControlClasses();
    // Two entries: index 0 is the window class and index 1 the canvas, the numbers passed to
    // Describe in the test.
    ResetApplicationClassTable(2);
    SetApplicationClass(0, WindowClass());
    SetApplicationClass(1, FindClassC("Canvas"));
  }
  void TearDown() override {
    while (RuntimeViewWindow* v = FirstViewWindow()) v->Close();
    DisposeDeferred();
  }
};

TEST_F(BackdropTest, WindowAndCanvasBackdropsAreOnTheScreen) {
  uitest::Pairs window = {{"Title", "Backdrops"}, {"Visible", "True"}, {"Frame", "4"}, {"Placement", "5"},
                          {"Left", "60"}, {"Top", "80"}, {"Width", "240"}, {"Height", "160"},
                          {"HasBackColor", "True"}, {"BackColor", std::to_string(kOrange)}};
  uitest::Pairs canvas = {{"Name", "C"}, {"Index", "-2147483648"}, {"Visible", "True"}, {"Enabled", "True"},
                          {"Left", "120"}, {"Top", "40"}, {"Width", "80"}, {"Height", "80"}};
  std::vector<unsigned char> d = uitest::Describe(0, window, {{1, canvas}});
  RuntimeObject* w = RuntimeCreateWindow(d.data(), nullptr);
  ASSERT_NE(w, nullptr);
  RuntimeObject* wp = RedWithWhiteCorner(60, 40);
  RuntimeObject* cp = RedWithWhiteCorner(40, 40);
  // Set on the canvas's picture alone; the window's keeps its white corner.
  pictureTransparentSetter(cp, 0, 1);
  windowBackdropSetter(w, 0, wp);
  RuntimeString* name = vx::str::makeC("C");
  RuntimeObject* c = RuntimeControlReference(w, name);
  // The name was needed just for the lookup; the control reference in c is released separately at
  // the end.
  vx::str::release(name);
  ASSERT_NE(c, nullptr);
  canvasBackdropSetter(c, 0, cp);
  HWND h = reinterpret_cast<HWND>(windowHWNDGetter(w, 0));
  // Paints pending changes at once, so the pixels are on the screen before they are read.
  UpdateWindow(h);
  EXPECT_EQ(ScreenPixel(h, 5, 5), Device(kWhite));
  EXPECT_EQ(ScreenPixel(h, 50, 30), Device(kRed));
  EXPECT_EQ(ScreenPixel(h, 70, 30), Device(kOrange)) << "past the window's backdrop";
  // The canvas's backdrop at the canvas, its white corner left out.
  EXPECT_EQ(ScreenPixel(h, 150, 70), Device(kRed));
  // The canvas starts at (120, 40), so this is (5, 5) in its picture, inside the 20 by 20 white
  // corner.
  EXPECT_NE(ScreenPixel(h, 125, 45), Device(kWhite));
  // This is (50, 60) in the canvas: inside its 80 by 80 area but beyond the 40 by 40 picture, so
  // the window's orange shows.
  EXPECT_EQ(ScreenPixel(h, 170, 100), Device(kOrange)) << "past the canvas's backdrop";
  ReleaseObject(c);
  ReleaseObject(cp);
  ReleaseObject(wp);
  RuntimeCloseWindow(w);
  ReleaseObject(w);
}

}  // namespace
