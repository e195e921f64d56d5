// The routines compiled code calls on the Keyboard object.
#pragma once
#include <cstdint>

#include "runtime/objects/object_layout.h"

extern "C" {
// The parameter is the modifier bit asked about (0x200 Shift, 0x100 Command,
// 0x1000 Control, 0x800 Option): as of the last key message, or right now.
uint32_t modifierKeyGetter(RuntimeObject* keyboard, int32_t bit);
uint32_t asyncModifierKeyGetter(RuntimeObject* keyboard, int32_t bit);
}
