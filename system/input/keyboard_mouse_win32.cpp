// The Keyboard object, key state by key code, and the mouse position and button.
#include <windows.h>

#include "runtime/objects/class_records.h"
#include "runtime/objects/objects.h"
#include "system/input/key_codes.h"

using namespace vx;

namespace {
// Reports keyboard and mouse state. Most answers are asked of Windows at the moment of the call;
// modifierKeyGetter instead reads the stored modifier word, so the two modifier getters can
// differ. One Keyboard object is created on demand and shared, and the key functions ignore it.
RuntimeObject* gKeyboard = nullptr;
}

extern "C" RuntimeObject* getKeyboardObject() {
  if (!gKeyboard) {
    ClassRecord* cls = FindClassC("Sys$Keyboard");
    if (!cls) return nullptr;
    gKeyboard = CreateInstance(cls);
  }
  // The caller receives its own reference, while the one in gKeyboard keeps the object alive.
  RetainObject(gKeyboard);
  return gKeyboard;
}

extern "C" uint32_t keyboardAsyncKeyDown(RuntimeObject*, int32_t keyCode) {
  int32_t vk = VirtualKeyOfKeyCode(keyCode);
  // Bit 0x8000 means down now; the low bit, about earlier presses, is masked off.
  return vk && (GetAsyncKeyState(vk) & 0x8000) ? 1 : 0;
}

extern "C" uint32_t modifierKeyGetter(RuntimeObject*, int32_t bit) { return (ModifierWord() & static_cast<uint32_t>(bit)) ? 1 : 0; }

extern "C" uint32_t asyncModifierKeyGetter(RuntimeObject* keyboard, int32_t bit) {
  int32_t code = KeyCodeOfModifierBit(bit);
  return code < 0 ? 0 : keyboardAsyncKeyDown(keyboard, code);
}

extern "C" int32_t getMouseX() {
  POINT p = {0, 0};
  GetCursorPos(&p);
  return p.x;
}

extern "C" int32_t getMouseY() {
  POINT p = {0, 0};
  GetCursorPos(&p);
  return p.y;
}

extern "C" uint32_t getMouseDown() {
  // GetAsyncKeyState reports physical buttons, so with swapped buttons the main one is the right.
  int button = GetSystemMetrics(SM_SWAPBUTTON) ? VK_RBUTTON : VK_LBUTTON;
  return (GetAsyncKeyState(button) & 0x8000) ? 1 : 0;
}

// The user asked to stop a long operation: Escape, or Control with the period key.
extern "C" uint32_t getUserCancelled() {
  if (GetAsyncKeyState(VK_ESCAPE) & 0x8000) return 1;
  return (GetAsyncKeyState(VK_CONTROL) & 0x8000) && (GetAsyncKeyState(VK_OEM_PERIOD) & 0x8000) ? 1 : 0;
}
