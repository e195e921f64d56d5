// What the system offers: the font families and the interface colours.
#include <windows.h>

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "base/strings/string.h"
#include "graphics/color/color.h"
#include "graphics/color/system_colors.h"
#include "graphics/text/font_list.h"

namespace {

// Valid indexes run from 0 to n - 1, so -1 and n are the nearest ones outside at either end. Each
// name comes back as a string that the caller must release.
TEST(FontList, EachFamilyOnceAndNilOutOfRange) {
  int32_t n = getFontCount();
  ASSERT_GT(n, 0);
  std::set<std::string> seen;
  for (int32_t i = 0; i < n; ++i) {
    RuntimeString* name = getFontName(i);
    ASSERT_NE(name, nullptr) << i;
    // Copies the bytes by their stated length, so s stays usable after the release below.
    std::string s(vx::str::text(name), size_t(vx::str::length(name)));
    // Windows lists the vertical-writing twin of a family under an '@' name.
    EXPECT_NE(s[0], '@');
    EXPECT_TRUE(seen.insert(s).second) << s;
    vx::str::release(name);
  }
  EXPECT_EQ(getFontName(-1), nullptr);
  EXPECT_EQ(getFontName(n), nullptr);
  EXPECT_EQ(getFontCount(), n);
}

TEST(SystemColors, AreTheSystemsInColorOrder) {
  struct Case {
    uint32_t (*routine)();
    int index;
  } cases[] = {{getFrameColor, COLOR_WINDOWFRAME},       {getFillColor, COLOR_WINDOW},
               {getTextColor, COLOR_WINDOWTEXT},         {getHilightColor, COLOR_HIGHLIGHT},
               {getLightBevelColor, COLOR_3DHIGHLIGHT},  {getDarkBevelColor, COLOR_3DSHADOW},
               {getLightTingeColor, COLOR_3DLIGHT},      {getDarkTingeColor, COLOR_3DDKSHADOW}};
  for (const Case& c : cases) {
    COLORREF ref = GetSysColor(c.index);
    uint32_t color = c.routine();
    // Compared part by part because a COLORREF keeps red in its low byte, while the colours here
    // are 0xRRGGBB.
    EXPECT_EQ(readColorRed(color), int32_t(GetRValue(ref))) << c.index;
    EXPECT_EQ(readColorGreen(color), int32_t(GetGValue(ref))) << c.index;
    EXPECT_EQ(readColorBlue(color), int32_t(GetBValue(ref))) << c.index;
  }
}

}  // namespace
