// Command numbers of menu items: 1024 slots; a new item takes the first free
// slot s and the number 1000 + s, or 0 when every slot is taken.
#pragma once
#include <cstdint>

namespace vx {
namespace ui {

constexpr int32_t kFirstItemCommand = 1000;
constexpr int32_t kItemCommandSlots = 1024;

int32_t TakeCommandNumber();
void FreeCommandNumber(int32_t command);  // 0 and numbers outside the range are ignored
void ResetCommandNumbers();

}  // namespace ui
}  // namespace vx
