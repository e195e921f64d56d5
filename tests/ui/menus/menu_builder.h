// Writes menu bar descriptions for tests: top-level records with their items,
// items with their submenus, as compact integers and counted strings.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tests/ui/description_builder.h"

namespace uitest {

struct MenuSpec {
  int32_t kind = 0;
  std::string text, name;
  std::string key;
  int32_t classIndex = 0;
  int32_t index = INT32_MIN;
  std::vector<MenuSpec> items;  // a top-level record's items or an item's submenu
  bool submenu = false;
};

inline MenuSpec Top(const std::string& title, std::vector<MenuSpec> items, int32_t kind = 0) {
  MenuSpec m;
  m.kind = kind;
  m.text = title;
  m.items = std::move(items);
  return m;
}
inline MenuSpec Item(const std::string& text, const std::string& name, const std::string& key = "", int32_t cls = 0,
                     int32_t kind = 0) {
  MenuSpec m;
  m.kind = kind;
  m.text = text;
  m.name = name;
  m.key = key;
  m.classIndex = cls;
  return m;
}
inline MenuSpec Sub(const std::string& text, const std::string& name, std::vector<MenuSpec> items, int32_t kind = 0) {
  MenuSpec m;
  m.kind = kind;
  m.text = text;
  m.name = name;
  m.items = std::move(items);
  m.submenu = true;
  return m;
}

inline void WriteMenuRecord(StreamWriter& w, const MenuSpec& m, bool top) {
  w.Number(m.kind).Text(m.text).Text(m.name).Number(m.index).Text(m.key).Text("help").Text("");
  w.Number(0);  // the flag byte: one byte, like a small compact integer
  w.Number(m.submenu ? 1 : 0).Number(m.classIndex);
  if (top || m.submenu) {
    w.Number(static_cast<int32_t>(m.items.size()));
    for (const MenuSpec& i : m.items) WriteMenuRecord(w, i, false);
  }
}

inline std::vector<unsigned char> DescribeMenus(const std::vector<MenuSpec>& tops) {
  StreamWriter w;
  w.Number(static_cast<int32_t>(tops.size()));
  for (const MenuSpec& t : tops) WriteMenuRecord(w, t, true);
  return w.Bytes();
}

}  // namespace uitest
