// Key codes of the language (the classic desktop numbering, 0 to 127) and the
// Windows virtual keys they stand for; codes above 127 carry a virtual key
// plus 1 in their upper 16 bits.
#pragma once
#include <cstdint>

namespace vx {

// The virtual key of a key code, or 0 when the code names no key.
int32_t VirtualKeyOfKeyCode(int32_t keyCode);

// The key code the language's modifier bits are tested with (0x200 Shift,
// 0x100 Command, 0x1000 Control, 0x800 Option); -1 for any other bit.
int32_t KeyCodeOfModifierBit(int32_t bit);

// The process-wide modifier word (the same bits), kept up to date by the
// keyboard routing from each key message it sees.
uint32_t ModifierWord();
void SetModifierWord(uint32_t word);

}  // namespace vx
