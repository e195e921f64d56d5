// Shortcut texts and the shortcut list.
#include "ui/menus/shortcuts.h"

#include "base/strings/string.h"

namespace vx {
namespace ui {

namespace {
// Turns an item's CommandKey and a key press into text of one form, the modifiers in the order
// Ctrl+, Shft+, Alt+ and then the key, so that a shortcut is found by comparing strings without
// regard to case. ShortcutList holds these texts in a linked list and owns the string of each
// entry. New entries go in front, so of two equal texts the newer one is found until it is
// removed.
bool FieldIs(const char* p, size_t n, const char* word) {
  return str::compareFolded(p, static_cast<int32_t>(n), word, static_cast<int32_t>(std::char_traits<char>::length(word))) == 0;
}

// Indexed by the virtual key less 0x20, so the order must follow the key codes: 0x2E gives entry
// 14, "Del".
const char* const kKeys20[] = {"Space", "PgUp", "PgDn", "End", "Home", "Left", "Up", "Right",
                               "Down", "Select", "Print", "Execute", "Snapshot", "Ins", "Del", "Help"};
}  // namespace

std::string ShortcutTextOf(const char* key, int32_t length) {
  if (!key || length <= 0) return std::string();
  bool shift = false, control = false, alt = false;
  size_t n = static_cast<size_t>(length);
  size_t start = 0;
  std::string last;
  // Running to i == n closes the last field, which has no '-' after it. "Shift-Q" sets shift and
  // leaves "Q" in last.
  for (size_t i = 0; i <= n; ++i) {
    if (i < n && key[i] != '-') continue;
    const char* f = key + start;
    size_t fn = i - start;
    if (FieldIs(f, fn, "Shift")) shift = true;
    else if (FieldIs(f, fn, "Control")) control = true;
    else if (FieldIs(f, fn, "Alt")) alt = true;
    last.assign(f, fn);
    start = i + 1;
  }
  // An empty last field means the text ended in '-', so the key is the minus itself: "Shift--"
  // gives "Ctrl+Shft+-".
  if (last.empty()) last = "-";
  // A single character always takes Ctrl, while "Alt-F4" stays "Alt+F4".
  if (last.size() == 1) control = true;
  std::string text;
  if (control) text += "Ctrl+";
  if (shift) text += "Shft+";
  if (alt) text += "Alt+";
  return text + last;
}

std::string KeyNameOf(int vk) {
  // 0x74 - 0x6F is 5, hence "F5".
  if (vk >= 0x70 && vk <= 0x87) return "F" + std::to_string(vk - 0x6F);
  switch (vk) {
    case 27: return "Esc";
    case 8: return "Bsp";
    case 9: return "Tab";
    case 12: return "Clr";
    case 13: return "Enter";
    default: break;
  }
  if (vk >= 0x20 && vk <= 0x2F) return kKeys20[vk - 0x20];
  return std::string(1, static_cast<char>(vk & 0xFF));
}

std::string KeyPressText(bool control, bool shift, bool alt, int vk) {
  std::string text;
  if (control) text += "Ctrl+";
  if (shift) text += "Shft+";
  if (alt) text += "Alt+";
  return text + KeyNameOf(vk);
}

ShortcutList::~ShortcutList() { Clear(); }

void ShortcutList::Add(int32_t command, const std::string& text) {
  first_ = new Entry{first_, command, str::make(text.data(), static_cast<int32_t>(text.size()))};
}

int32_t ShortcutList::Find(const std::string& text) const {
  for (Entry* e = first_; e; e = e->next) {
    if (str::compareFolded(str::text(e->text), str::length(e->text), text.data(), static_cast<int32_t>(text.size())) == 0) {
      return e->command;
    }
  }
  return -1;
}

// The pointer belongs to the entry's string, which Remove or Clear releases.
const char* ShortcutList::TextOf(int32_t command) const {
  for (Entry* e = first_; e; e = e->next) {
    if (e->command == command) return str::text(e->text);
  }
  return nullptr;
}

void ShortcutList::Remove(int32_t command) {
  // p is the link that leads to the entry, so the first entry needs no special case. After a
  // removal p stays put and the new successor is tested too.
  for (Entry** p = &first_; *p;) {
    Entry* e = *p;
    if (e->command == command) {
      *p = e->next;
      str::release(e->text);
      delete e;
    } else {
      p = &e->next;
    }
  }
}

void ShortcutList::Clear() {
  while (Entry* e = first_) {
    first_ = e->next;
    str::release(e->text);
    delete e;
  }
}

}  // namespace ui
}  // namespace vx
