// The mapping of font names to Windows faces and of script codes to sets.
#include <gtest/gtest.h>

#include <cstring>

#include "graphics/text/font_names.h"

namespace {

// Checks two lookups that need no device: a font name to a replacement face, and a script code to
// a character set. Mapped measures the name because MappedFaceName takes a length with it, and
// passes on the answer, where null means that there is no replacement and the given name stands.
const char* Mapped(const char* name) { return vx::MappedFaceName(name, int32_t(std::strlen(name))); }

TEST(FontNames, KnownNamesMapWithoutRegardToCase) {
  EXPECT_STREQ(Mapped("System"), "MS Sans Serif");
  EXPECT_STREQ(Mapped("application"), "MS Sans Serif");
  EXPECT_STREQ(Mapped("GENEVA"), "MS Sans Serif");
  EXPECT_STREQ(Mapped("Courier"), "Courier New");
  EXPECT_STREQ(Mapped("Times"), "Times New Roman");
  EXPECT_STREQ(Mapped("helvetica"), "Arial");
  EXPECT_STREQ(Mapped("Osaka"), "MS UI Gothic");
}

TEST(FontNames, OtherNamesAreUsedUnchanged) {
  EXPECT_EQ(Mapped("Arial"), nullptr);
  EXPECT_EQ(Mapped("Times New Roman"), nullptr);  // whole names only
  // The start of a known name is not enough to match it.
  EXPECT_EQ(Mapped("Helv"), nullptr);
  EXPECT_EQ(vx::MappedFaceName(nullptr, 0), nullptr);
}

TEST(FontNames, ScriptCodesChooseTheCharacterSet) {
  struct Case {
    uint32_t script;
    uint8_t set;
  } cases[] = {{13, 128}, {21, 136}, {12, 177}, {14, 178}, {16, 161},
               {19, 162}, {24, 222}, {34, 204}, {0, 1},    {99, 1}};
  // The last two rows give 1 for both 0 and 99, so a code outside the mapped ones still gets an
  // answer.
  for (const Case& c : cases) EXPECT_EQ(vx::CharacterSetForScript(c.script), c.set) << c.script;
}

}  // namespace
