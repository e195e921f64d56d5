// The Graphics routines as compiled code reaches them: looked up by name in the
// entry-point table and called with the documented convention (cdecl, one slot
// per integer, Boolean or object, two per double; Booleans read from the low
// byte and answered 0 or 1).
#include <gtest/gtest.h>

#include "base/strings/string.h"
#include "graphics/pictures/picture_object.h"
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
  auto setColor = Routine<void (*)(RuntimeObject*, int32_t, uint32_t)>("graphicsForeColorSetter");
  auto fill = Routine<void (*)(RuntimeObject*, int32_t, int32_t, int32_t, int32_t)>("RuntimeGraphicsFillRect");
  auto pixel = Routine<uint32_t (*)(RuntimeObject*, int32_t, int32_t)>("graphicsPixelGetter");
  setColor(c.g(), 0, 0x336699);
  fill(c.g(), 2, 2, 3, 3);
  EXPECT_EQ(c.Count(0x336699), 9);
  EXPECT_EQ(pixel(c.g(), 3, 3), 0x336699u);
}

TEST(GraphicsEntries, BooleansAndDoublesFollowTheConvention) {
  OffscreenCanvas c(4, 4);
  auto setBold = Routine<void (*)(RuntimeObject*, int32_t, uint32_t)>("graphicsBoldSetter");
  auto bold = Routine<uint32_t (*)(RuntimeObject*, int32_t)>("graphicsBoldGetter");
  setBold(c.g(), 0, 0xFFFFFF01u);  // only the low byte counts
  EXPECT_EQ(bold(c.g(), 0), 1u);
  setBold(c.g(), 0, 0xFFFFFF00u);
  EXPECT_EQ(bold(c.g(), 0), 0u);
  auto hsv = Routine<uint32_t (*)(double, double, double)>("RuntimeHSV");
  auto hue = Routine<double (*)(uint32_t)>("readColorHue");
  EXPECT_EQ(hsv(0.5, 1.0, 1.0), 0x00FFFFu);
  EXPECT_DOUBLE_EQ(hue(0x0000FF), 2.0 / 3.0);
}

// Each accessor as compiled code calls it: (object, parameter) and (object,
// parameter, value), with the parameter the property table gives (0 here).
// A two-argument accessor would take the 0 for the value.
TEST(GraphicsEntries, EveryPropertyRoundTripsThroughItsAccessors) {
  using Getter = uint32_t (*)(RuntimeObject*, int32_t);
  using Setter = void (*)(RuntimeObject*, int32_t, uint32_t);
  struct Case {
    const char* getter;
    const char* setter;
    uint32_t value;
  };
  const Case kCases[] = {
      {"graphicsForeColorGetter", "graphicsForeColorSetter", 0x336699},
      {"graphicsTextSizeGetter", "graphicsTextSizeSetter", 19},
      {"graphicsBoldGetter", "graphicsBoldSetter", 1},
      {"graphicsItalicGetter", "graphicsItalicSetter", 1},
      {"graphicsUnderlineGetter", "graphicsUnderlineSetter", 1},
      {"graphicsPenWidthGetter", "graphicsPenWidthSetter", 4},
      {"graphicsPenHeightGetter", "graphicsPenHeightSetter", 6},
  };
  OffscreenCanvas c(8, 8);
  for (const Case& k : kCases) {
    Routine<Setter>(k.setter)(c.g(), 0, k.value);
    EXPECT_EQ(Routine<Getter>(k.getter)(c.g(), 0), k.value) << k.setter;
  }
  auto width = Routine<Getter>("graphicsWidthGetter");
  EXPECT_EQ(width(c.g(), 0), 8u);

  vx::InstallPictures();
  RuntimeObject* picture = newPicture(5, 7, 32);
  Routine<Setter>("pictureTransparentSetter")(picture, 0, 1);
  EXPECT_EQ(Routine<Getter>("pictureTransparentGetter")(picture, 0), 1u);
  EXPECT_EQ(Routine<Getter>("pictureWidthGetter")(picture, 0), 5u);
  EXPECT_EQ(Routine<Getter>("pictureHeightGetter")(picture, 0), 7u);
  vx::ReleaseObject(picture);
}

// A font name set through the table reaches the port.
TEST(GraphicsEntries, TextFontTakesItsValueAfterTheParameter) {
  OffscreenCanvas c(8, 8);
  auto set = Routine<void (*)(RuntimeObject*, int32_t, RuntimeString*)>("graphicsTextFontSetter");
  auto get = Routine<RuntimeString* (*)(RuntimeObject*, int32_t)>("graphicsTextFontGetter");
  vx::str::Ref name(vx::str::makeC("Courier"));
  set(c.g(), 0, name.get());
  vx::str::Ref got(get(c.g(), 0));
  ASSERT_NE(got.get(), nullptr);
  EXPECT_EQ(vx::str::equalsCText(got.get(), "Courier"), 0);
}

}  // namespace
