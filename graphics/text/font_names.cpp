// The font name mapping and the character set of each script code.
#include "graphics/text/font_names.h"

#include <cstring>

#include "base/strings/string.h"

namespace vx {

const char* MappedFaceName(const char* name, int32_t length) {
  static const struct {
    const char* asked;
    const char* face;
  } kMap[] = {
      {"System", "MS Sans Serif"}, {"Application", "MS Sans Serif"}, {"Geneva", "MS Sans Serif"},
      {"Courier", "Courier New"},  {"Times", "Times New Roman"},       {"Helvetica", "Arial"},
      {"Osaka", "MS UI Gothic"},
  };
  for (const auto& m : kMap) {
    if (str::compareFolded(name, length, m.asked, int32_t(std::strlen(m.asked))) == 0) return m.face;
  }
  return nullptr;
}

uint8_t CharacterSetForScript(uint32_t scriptCode) {
  switch (scriptCode) {
    case 13: return 128;  // Shift-JIS
    case 21: return 136;  // Big5
    case 12: return 177;  // Hebrew
    case 14: return 178;  // Arabic
    case 16: return 161;  // Greek
    case 19: return 162;  // Turkish
    case 24: return 222;  // Thai
    case 34: return 204;  // Cyrillic
    default: return 1;
  }
}

}  // namespace vx
