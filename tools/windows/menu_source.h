// The readable source form of menu bar descriptions and its translation to
// and from the description an image carries (compact integers and counted
// strings):
//
//   # a comment
//   menu "File"                          a menu of the bar
//     item "Open..." name=FileOpen key=O class=3
//     item "-" name=Separator1           a separator
//     submenu "Recent" name=Recent       an item with a submenu, to its end
//       item "None" name=RecentNone index=0
//     end
//   end
//   menu "" kind=1                       the application menu: read, not shown
//
// Fields of an item (all optional): name, key (the CommandKey, such as Q,
// Shift-Q or F5), class (its class index, 0 by default), index (its index in
// a menu item array), help, disabledhelp, kind (2: not built). A value is a
// bare word or a quoted text in which \" is a quote and \\ a backslash.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace vxtools {

struct MenuSource {
  int32_t kind = 0;
  std::string text, name, key, help, disabledHelp;
  int32_t index = INT32_MIN;
  int32_t classIndex = 0;
  bool submenu = false;           // items: the records below are its submenu
  std::vector<MenuSource> items;  // a menu's items or an item's submenu
};

// False with a message naming the line on a malformed source.
bool ParseMenuSource(const std::string& text, std::vector<MenuSource>* menus, std::string* error);
std::vector<unsigned char> EncodeMenuDescription(const std::vector<MenuSource>& menus);
// False with a message when the bytes are not exactly one description.
bool DecodeMenuDescription(const std::vector<unsigned char>& bytes, std::vector<MenuSource>* menus, std::string* error);
std::string FormatMenuSource(const std::vector<MenuSource>& menus);

}  // namespace vxtools
