// Font requests as the device sees them: the Windows face a font name maps to,
// and the character set of the application's script code.
#pragma once
#include <cstdint>

namespace vx {

// "System", "Application", "Geneva" -> "MS Sans Serif", "Courier" -> "Courier
// New", "Times" -> "Times New Roman", "Helvetica" -> "Arial", "Osaka" -> "MS UI
// Gothic" (case ignored); nil for any other name, which is used unchanged.
const char* MappedFaceName(const char* name, int32_t length);

// The font character set for a script code (13 Shift-JIS, 21 Big5, ...); 1,
// the default set, for any other.
uint8_t CharacterSetForScript(uint32_t scriptCode);

}  // namespace vx
