// The Graphics routines as compiled code reaches them: looked up by name in the
// entry-point table and called with the documented convention (cdecl, one slot
// per integer, Boolean or object, two per double; Booleans read from the low
// byte and answered 0 or 1).
#include <gtest/gtest.h>

#include "runtime/entry/entry_table.h"
#include "tests/graphics/canvas_fixture.h"

namespace {

using vxtest::OffscreenCanvas;

template <typename Fn>
Fn Routine(const char* name) {
  void* p = vx::LookupRuntimeRoutine(name);
  EXPECT_NE(p, nullptr) << name;
  return reinterpret_cast<Fn>(p);
}

TEST(GraphicsEntries, DrawAndReadThroughTheTable) {
  OffscreenCanvas c(16, 16);
  auto setColor = Routine<void (*)(RuntimeObject*, uint32_t)>("graphicsForeColorSetter");
  auto fill = Routine<void (*)(RuntimeObject*, int32_t, int32_t, int32_t, int32_t)>("RuntimeGraphicsFillRect");
  auto pixel = Routine<uint32_t (*)(RuntimeObject*, int32_t, int32_t)>("graphicsPixelGetter");
  setColor(c.g(), 0x336699);
  fill(c.g(), 2, 2, 3, 3);
  EXPECT_EQ(c.Count(0x336699), 9);
  EXPECT_EQ(pixel(c.g(), 3, 3), 0x336699u);
}

TEST(GraphicsEntries, BooleansAndDoublesFollowTheConvention) {
  OffscreenCanvas c(4, 4);
  auto setBold = Routine<void (*)(RuntimeObject*, uint32_t)>("graphicsBoldSetter");
  auto bold = Routine<uint32_t (*)(RuntimeObject*)>("graphicsBoldGetter");
  setBold(c.g(), 0xFFFFFF01u);  // only the low byte counts
  EXPECT_EQ(bold(c.g()), 1u);
  setBold(c.g(), 0xFFFFFF00u);
  EXPECT_EQ(bold(c.g()), 0u);
  auto hsv = Routine<uint32_t (*)(double, double, double)>("RuntimeHSV");
  auto hue = Routine<double (*)(uint32_t)>("readColorHue");
  EXPECT_EQ(hsv(0.5, 1.0, 1.0), 0x00FFFFu);
  EXPECT_DOUBLE_EQ(hue(0x0000FF), 2.0 / 3.0);
}

}  // namespace
