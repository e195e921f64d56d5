// Reading the menu bar description an image carries: top-level records with
// their items, items with their submenus, in compact integers and counted
// strings. The description is outside input: every count is checked against
// the bytes left and the nesting is bounded, so damage is refused, never
// looped over or followed down without end.
#pragma once
#include <cstdint>
#include <vector>

struct RuntimeString;

namespace vx {
namespace ui {

constexpr int32_t kNotInArray = INT32_MIN;
constexpr int32_t kRecordOrdinary = 0, kRecordApplicationMenu = 1, kRecordNotBuilt = 2;
// Submenus nested deeper than this are refused as damage.
constexpr int kMaxMenuDepth = 32;

struct MenuRecord {
  int32_t kind = 0;
  RuntimeString* text = nullptr;
  RuntimeString* name = nullptr;
  int32_t index = kNotInArray;
  RuntimeString* commandKey = nullptr;
  RuntimeString* balloonHelp = nullptr;
  RuntimeString* disabledBalloonHelp = nullptr;
  bool hasSubmenu = false;
  int32_t classIndex = 0;
  // A top-level record's items, or an item's submenu.
  std::vector<MenuRecord> items;
};

// On damage returns false with *problem set to a static message; *out is
// then empty. The records own their strings until FreeMenuDescription.
bool ReadMenuDescription(const void* bytes, int32_t length, std::vector<MenuRecord>* out, const char** problem);
void FreeMenuDescription(std::vector<MenuRecord>* records);

}  // namespace ui
}  // namespace vx
