// Keyboard shortcuts: the text of an item's CommandKey ("Shift-Q" gives
// "Ctrl+Shft+Q"), the key name of a virtual key, and the shortcut list that
// the key press's text is compared with (newest entry first).
#pragma once
#include <cstdint>
#include <string>

struct RuntimeString;

namespace vx {
namespace ui {

// Empty for an empty key.
std::string ShortcutTextOf(const char* commandKey, int32_t length);
// "F5", "Esc", "PgUp", ... or the character whose code is the key's.
std::string KeyNameOf(int virtualKey);
// The modifiers' prefix and the key name, as a key press is compared.
std::string KeyPressText(bool control, bool shift, bool alt, int virtualKey);

class ShortcutList {
 public:
  ~ShortcutList();
  void Add(int32_t command, const std::string& text);  // at the front
  // The command of the first entry whose text equals (ignoring case); -1 if none.
  int32_t Find(const std::string& text) const;
  // The text of the command's entry, nil when it has none.
  const char* TextOf(int32_t command) const;
  void Remove(int32_t command);
  void Clear();

 private:
  struct Entry {
    Entry* next;
    int32_t command;
    RuntimeString* text;
  };
  Entry* first_ = nullptr;
};

}  // namespace ui
}  // namespace vx
