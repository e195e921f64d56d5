// Text through Graphics: the baseline, wrapping, measuring, the font
// properties, the name mapping as drawn, and the shared font cache.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/strings/string.h"
#include "graphics/text/font_cache.h"
#include "tests/graphics/canvas_fixture.h"

namespace {

using vxtest::OffscreenCanvas;

// The colour of an untouched canvas, so Extent, Count and CountNot use it to tell background from
// drawing.
constexpr uint32_t kWhite = 0xFFFFFF;

// Owns one runtime string and releases it when it goes out of scope. A temporary such as
// Text("Arial").get() lives until the end of the full statement, long enough for the call it is
// passed to but no longer.
class Text {
 public:
  explicit Text(const char* s) : s_(vx::str::makeC(s)) {}
  ~Text() { vx::str::release(s_); }
  RuntimeString* get() const { return s_; }

 private:
  RuntimeString* s_;
};

// Reads the canvas row by row, so pixel (x, y) lands at index y * w + x and two canvases of equal
// size compare as plain vectors.
std::vector<uint32_t> Pixels(OffscreenCanvas& c, int w, int h) {
  std::vector<uint32_t> out;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) out.push_back(c.At(x, y));
  }
  return out;
}

TEST(GraphicsText, StartsInSystemTwelvePlain) {
  OffscreenCanvas c(8, 8);
  RuntimeString* font = graphicsTextFontGetter(c.g(), 0);
  // Equality is reported as 0 here, as strcmp does.
  EXPECT_EQ(vx::str::equalsCText(font, "System"), 0);
  vx::str::release(font);
  EXPECT_EQ(graphicsTextSizeGetter(c.g(), 0), 12);
  EXPECT_EQ(graphicsBoldGetter(c.g(), 0), 0u);
  EXPECT_EQ(graphicsItalicGetter(c.g(), 0), 0u);
  EXPECT_EQ(graphicsUnderlineGetter(c.g(), 0), 0u);
}

TEST(GraphicsText, StyleBitsAreReadFromTheLowByte) {
  OffscreenCanvas c(8, 8);
  // The low byte of 0x101 is 1, so bold is on, and the getter must give back a plain 1 rather than
  // the value passed in.
  graphicsBoldSetter(c.g(), 0, 0x101);
  graphicsItalicSetter(c.g(), 0, 1);
  graphicsUnderlineSetter(c.g(), 0, 0x100);  // low byte 0: false
  EXPECT_EQ(graphicsBoldGetter(c.g(), 0), 1u);
  EXPECT_EQ(graphicsItalicGetter(c.g(), 0), 1u);
  EXPECT_EQ(graphicsUnderlineGetter(c.g(), 0), 0u);
  graphicsBoldSetter(c.g(), 0, 0);
  EXPECT_EQ(graphicsBoldGetter(c.g(), 0), 0u);
}

TEST(GraphicsText, DrawStringSitsOnTheBaseline) {
  OffscreenCanvas c(80, 60);
  Text t("HHH");
  graphicsTextFontSetter(c.g(), 0, Text("Arial").get());
  graphicsTextSizeSetter(c.g(), 0, 20);
  // The last argument is the wrap width; 0 draws a single unwrapped line. The baseline is at y =
  // 40.
  RuntimeGraphicsDrawString(c.g(), t.get(), 10, 40, 0);
  RECT e = c.Extent(kWhite);
  ASSERT_GE(e.left, 0) << "nothing drawn";
  EXPECT_GE(e.bottom, 38);  // capitals end on the row above the baseline
  EXPECT_LE(e.bottom, 40);
  EXPECT_GE(e.left, 10);
  // Some ink must lie above row 32, so the letters rise more than 8 rows over the baseline.
  EXPECT_LT(e.top, 40 - 8);
}

TEST(GraphicsText, DrawStringUsesTheForeColor) {
  OffscreenCanvas c(80, 40);
  graphicsForeColorSetter(c.g(), 0, 0xFF0000);
  graphicsTextSizeSetter(c.g(), 0, 24);
  graphicsBoldSetter(c.g(), 0, 1);
  RuntimeGraphicsDrawString(c.g(), Text("MM").get(), 2, 30, 0);
  EXPECT_GT(c.Count(0xFF0000), 10);
  // Blue pixels here would mean that red and blue were swapped on the way to the device.
  EXPECT_EQ(c.Count(0x0000FF), 0);
}

TEST(GraphicsText, NilTextDrawsNothingAndMeasuresZero) {
  OffscreenCanvas c(40, 40);
  RuntimeGraphicsDrawString(c.g(), nullptr, 5, 20, 0);
  // A wrap width of 30 sends the nil string through the wrapped form too; the call above covers
  // the unwrapped one.
  RuntimeGraphicsDrawString(c.g(), nullptr, 5, 20, 30);
  // 40 by 40 pixels, all still background.
  EXPECT_EQ(c.Count(kWhite), 1600);
  EXPECT_EQ(RuntimeGraphicsStringWidth(c.g(), nullptr), 0);
}

TEST(GraphicsText, WrappedTextBreaksAtWordsWithTheFirstBaselineOnY) {
  OffscreenCanvas one(200, 200), wrapped(200, 200);
  Text t("word word word word word word");
  // Both canvases get the same font and size, so only the wrap width can make their drawings
  // differ.
  for (OffscreenCanvas* c : {&one, &wrapped}) {
    graphicsTextFontSetter(c->g(), 0, Text("Arial").get());
    graphicsTextSizeSetter(c->g(), 0, 14);
  }
  RuntimeGraphicsDrawString(one.g(), t.get(), 5, 30, 0);
  RuntimeGraphicsDrawString(wrapped.g(), t.get(), 5, 30, 100);
  RECT line = one.Extent(kWhite), box = wrapped.Extent(kWhite);
  int32_t height = RuntimeGraphicsTextHeight(wrapped.g());
  ASSERT_GT(height, 0);
  EXPECT_LE(box.right, 5 + 100);
  EXPECT_GT(line.right, 5 + 100);  // the same text unwrapped is wider than the box
  // Two lines of ink fit within two line heights, and the blank above the letters makes them
  // shorter still, so reaching this height takes a third line.
  EXPECT_GE(box.bottom - box.top, 2 * height);  // at least three lines
  EXPECT_EQ(box.top, line.top);  // the first line where the unwrapped one is
}

TEST(GraphicsText, AmpersandIsPrintedInWrappedText) {
  OffscreenCanvas plain(120, 60), amp(120, 60);
  RuntimeGraphicsDrawString(plain.g(), Text("ab").get(), 2, 20, 100);
  // Width 100 selects the wrapped form without forcing a break. If '&' were taken as a mnemonic
  // prefix, as DrawText does by default, it would vanish and "a&b" would come out no wider than
  // "ab".
  RuntimeGraphicsDrawString(amp.g(), Text("a&b").get(), 2, 20, 100);
  EXPECT_GT(amp.Extent(kWhite).right, plain.Extent(kWhite).right);
}

TEST(GraphicsText, MeasuresFollowTheFont) {
  OffscreenCanvas c(8, 8);
  graphicsTextFontSetter(c.g(), 0, Text("Arial").get());
  graphicsTextSizeSetter(c.g(), 0, 12);
  int32_t narrow = RuntimeGraphicsStringWidth(c.g(), Text("iiii").get());
  // Four letters in both strings: a proportional face must give the W's more room than the i's.
  int32_t wide = RuntimeGraphicsStringWidth(c.g(), Text("WWWW").get());
  int32_t height12 = RuntimeGraphicsTextHeight(c.g());
  int32_t ascent12 = RuntimeGraphicsTextAscent(c.g());
  EXPECT_GT(narrow, 0);
  EXPECT_GT(wide, narrow);
  EXPECT_GE(height12, 12);  // character height 12: the cell is taller
  EXPECT_GT(ascent12, 0);
  // The ascent covers only the part of the line above the baseline; the descent makes up the rest
  // of the height.
  EXPECT_LT(ascent12, height12);
  // Measuring again after the size change shows that the earlier font is not kept in use.
  graphicsTextSizeSetter(c.g(), 0, 24);
  EXPECT_GT(RuntimeGraphicsTextHeight(c.g()), height12);
  EXPECT_GT(RuntimeGraphicsStringWidth(c.g(), Text("WWWW").get()), wide);
}

// The font handed to the device: the mapped face, the height as character
// height (negative), the weight of the style.
LOGFONTA SelectedFont(RuntimeObject* g) {
  LOGFONTA lf{};
  // Called for its effect, not its result: measuring makes the port select a font for its current
  // properties, so selectedFont is up to date when it is read next.
  RuntimeGraphicsTextHeight(g);
  GetObjectA(vx::PortOf(g)->selectedFont, sizeof lf, &lf);
  return lf;
}

TEST(GraphicsText, FontNamesAreMappedAtTheHandOver) {
  OffscreenCanvas c(8, 8);
  // Covers a lower-case name, two further names that are replaced, and Tahoma, which passes
  // through unchanged.
  struct Case {
    const char* asked;
    const char* face;
  } cases[] = {{"helvetica", "Arial"}, {"Times", "Times New Roman"}, {"System", "MS Sans Serif"},
               {"Tahoma", "Tahoma"}};
  for (const Case& k : cases) {
    graphicsTextFontSetter(c.g(), 0, Text(k.asked).get());
    EXPECT_STREQ(SelectedFont(c.g()).lfFaceName, k.face) << k.asked;
  }
  graphicsTextSizeSetter(c.g(), 0, 20);
  graphicsBoldSetter(c.g(), 0, 1);
  LOGFONTA lf = SelectedFont(c.g());
  EXPECT_EQ(lf.lfHeight, -20);
  // 700 is FW_BOLD, the weight the bold style turns into.
  EXPECT_EQ(lf.lfWeight, 700);
  EXPECT_EQ(lf.lfCharSet, 1);  // no script code set: the default set
}

TEST(GraphicsText, HelveticaDrawsAsArial) {
  OffscreenCanvas helvetica(120, 40), arial(120, 40);
  graphicsTextFontSetter(helvetica.g(), 0, Text("helvetica").get());
  graphicsTextFontSetter(arial.g(), 0, Text("Arial").get());
  for (OffscreenCanvas* c : {&helvetica, &arial}) {
    graphicsTextSizeSetter(c->g(), 0, 20);
    RuntimeGraphicsDrawString(c->g(), Text("Rag Wax").get(), 2, 30, 0);
  }
  // Without this, two blank canvases would pass the comparison below.
  EXPECT_GT(arial.CountNot(kWhite), 20);
  EXPECT_EQ(Pixels(helvetica, 120, 40), Pixels(arial, 120, 40));
}

TEST(GraphicsText, PortsAskingAlikeShareOneFont) {
  // The cache is shared by all ports, so the test checks changes against this count rather than
  // fixed totals.
  int32_t before = vx::FontCacheCount();
  {
    OffscreenCanvas a(8, 8), b(8, 8);
    for (OffscreenCanvas* c : {&a, &b}) {
      graphicsTextFontSetter(c->g(), 0, Text("Courier").get());
      graphicsTextSizeSetter(c->g(), 0, 17);
    }
    // Measuring makes each port take its font from the cache, so a measure follows each change
    // before the count is read.
    RuntimeGraphicsTextHeight(a.g());
    graphicsTextFontSetter(b.g(), 0, Text("COURIER").get());  // names compare without case
    RuntimeGraphicsTextHeight(b.g());
    EXPECT_EQ(vx::FontCacheCount(), before + 1);
    // Italic is part of what tells fonts apart, so b now needs a second entry while a still holds
    // the upright one.
    graphicsItalicSetter(b.g(), 0, 1);
    RuntimeGraphicsTextHeight(b.g());
    EXPECT_EQ(vx::FontCacheCount(), before + 2);
  }
  EXPECT_EQ(vx::FontCacheCount(), before);  // the last user gone, the font is deleted
}

TEST(GraphicsText, UnderlineAddsPixels) {
  OffscreenCanvas plain(80, 40), under(80, 40);
  // The underline is the only setting that differs between the two canvases, so any extra pixels
  // come from it.
  graphicsUnderlineSetter(under.g(), 0, 1);
  RuntimeGraphicsDrawString(plain.g(), Text("ab").get(), 2, 20, 0);
  RuntimeGraphicsDrawString(under.g(), Text("ab").get(), 2, 20, 0);
  EXPECT_GT(under.CountNot(kWhite), plain.CountNot(kWhite));
}

}  // namespace
