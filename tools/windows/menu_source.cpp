// Menu bar description sources: parsing, encoding, decoding and formatting.
#include "tools/windows/menu_source.h"

#include <sstream>

#include "tools/windows/source_text.h"

namespace vxtools {

using namespace text;

namespace {
constexpr int kMaxDepth = 32;  // the runtime refuses deeper submenus

// The words of a line: the keyword, the text, then name=value fields whose
// value may be quoted (name="two words").
bool LineWords(const std::string& s, std::vector<std::string>* words, std::vector<std::pair<std::string, std::string>>* fields) {
  size_t i = 0;
  std::string w;
  // NextWord moves i past each word, so the loop and the quoted-value case below share one
  // position in the line.
  for (Word kind; (kind = NextWord(s, &i, &w)) != Word::End;) {
    if (kind == Word::Broken) return false;
    // Only a bare word can be a field; a quoted text such as "a=b" stays a text even though it
    // contains an equals sign.
    size_t eq = kind == Word::Bare ? w.find('=') : std::string::npos;
    if (eq == std::string::npos) {
      words->push_back(w);
      continue;
    }
    std::string value = w.substr(eq + 1);
    // For name="two words" the bare word ends in the equals sign and the quote follows at once, so
    // the value is read as a second word. Without a quote right there, the value is empty.
    if (value.empty() && i < s.size() && s[i] == '"' && NextWord(s, &i, &value) != Word::Quoted) return false;
    fields->push_back({w.substr(0, eq), value});
  }
  return true;
}

// Writes the fields in the order ReadRecord expects, so the two must change together. Only a
// top-level menu or a submenu is followed by an item count and its items; a plain item ends after
// its class index.
void Record(std::vector<unsigned char>& out, const MenuSource& m, bool top) {
  Compact(out, m.kind);
  Counted(out, m.text);
  Counted(out, m.name);
  Compact(out, m.index);
  Counted(out, m.key);
  Counted(out, m.help);
  Counted(out, m.disabledHelp);
  out.push_back(0);  // the flag byte
  out.push_back(m.submenu ? 1 : 0);
  Compact(out, m.classIndex);
  if (top || m.submenu) {
    Compact(out, static_cast<int32_t>(m.items.size()));
    for (const MenuSource& i : m.items) Record(out, i, false);
  }
}

// Mirrors Record, and calls itself for the items. It stops at the first field that cannot be read
// and may leave the record partly filled; DecodeMenuDescription then clears everything.
bool ReadRecord(Input& in, MenuSource* m, bool top, int depth) {
  unsigned char flag = 0, submenu = 0;
  if (depth > kMaxDepth || !in.Compact(&m->kind) || !in.Text(&m->text) || !in.Text(&m->name) ||
      !in.Compact(&m->index) || !in.Text(&m->key) || !in.Text(&m->help) || !in.Text(&m->disabledHelp) ||
      !in.Byte(&flag) || !in.Byte(&submenu) || !in.Compact(&m->classIndex)) {
    return false;
  }
  // A top-level menu always has an item list, so its submenu byte is read but not kept.
  m->submenu = !top && submenu != 0;
  if (!top && !m->submenu) return true;
  int32_t n = 0;
  // A record has ten fields of at least one byte each, so a count above a tenth of the bytes left
  // must be damaged. Checking it first keeps a bad count from causing a huge allocation.
  if (!in.Compact(&n) || n < 0 || static_cast<size_t>(n) > in.Left() / 10) return false;
  m->items.resize(static_cast<size_t>(n));
  for (MenuSource& i : m->items) {
    if (!ReadRecord(in, &i, false, depth + 1)) return false;
  }
  return true;
}

// Writes source that ParseMenuSource accepts. Empty texts and zero numbers are left out, but an
// index is left out only when it is INT32_MIN, so index 0 is written.
void Format(std::string& s, const MenuSource& m, int depth) {
  std::string indent(static_cast<size_t>(2 * depth), ' ');
  s += indent + (depth == 0 ? "menu " : m.submenu ? "submenu " : "item ") + Quote(m.text);
  if (!m.name.empty()) s += " name=" + Quote(m.name);
  if (!m.key.empty()) s += " key=" + Quote(m.key);
  if (m.classIndex) s += " class=" + std::to_string(m.classIndex);
  if (m.index != INT32_MIN) s += " index=" + std::to_string(m.index);
  if (!m.help.empty()) s += " help=" + Quote(m.help);
  if (!m.disabledHelp.empty()) s += " disabledhelp=" + Quote(m.disabledHelp);
  if (m.kind) s += " kind=" + std::to_string(m.kind);
  s += "\n";
  // Menus and submenus get their end line even when they have no items, as the parser requires one
  // for each.
  if (depth == 0 || m.submenu) {
    for (const MenuSource& i : m.items) Format(s, i, depth + 1);
    s += indent + "end\n";
  }
}
}  // namespace

bool ParseMenuSource(const std::string& source, std::vector<MenuSource>* menus, std::string* error) {
  menus->clear();
  std::istringstream in(source);
  std::string line;
  int number = 0;
  // These pointers stay valid because only the innermost open list grows: a new sibling is added
  // only after the submenu before it has been closed, and a new menu only when nothing is open.
  std::vector<MenuSource*> open;  // the menu and the submenus being read
  auto fail = [&](const std::string& what) {
    *error = "line " + std::to_string(number) + ": " + what;
    return false;
  };
  while (std::getline(in, line)) {
    ++number;
    std::string t = Trim(line);
    if (t.empty() || t[0] == '#') continue;
    std::vector<std::string> words;
    std::vector<std::pair<std::string, std::string>> fields;
    if (!LineWords(t, &words, &fields)) return fail("an unterminated quoted text");
    // A line made only of fields has no words, so its keyword is empty and it is refused below.
    const std::string& keyword = words.empty() ? std::string() : words[0];
    if (keyword == "end") {
      if (open.empty()) return fail("an end without a menu");
      open.pop_back();
      continue;
    }
    if (keyword != "menu" && keyword != "item" && keyword != "submenu") return fail("expected menu, item, submenu or end");
    if (words.size() != 2) return fail(keyword + " takes one text");
    MenuSource m;
    m.text = words[1];
    m.submenu = keyword == "submenu";
    for (const auto& f : fields) {
      if (f.first == "name") m.name = f.second;
      else if (f.first == "key") m.key = f.second;
      else if (f.first == "help") m.help = f.second;
      else if (f.first == "disabledhelp") m.disabledHelp = f.second;
      else if (f.first == "class" && Number(f.second, &m.classIndex)) continue;
      else if (f.first == "index" && Number(f.second, &m.index)) continue;
      else if (f.first == "kind" && Number(f.second, &m.kind)) continue;
      else return fail("an unknown field or a malformed number: " + f.first);
    }
    if (keyword == "menu") {
      if (!open.empty()) return fail("a menu inside a menu (use submenu)");
      menus->push_back(m);
      open.push_back(&menus->back());
      continue;
    }
    if (open.empty()) return fail(keyword + " outside a menu");
    // The size of open is the depth of the new entry, so depth 32 is accepted and 33 refused, the
    // same limit ReadRecord applies.
    if (open.size() > kMaxDepth) return fail("submenus nested too deep");
    // The entry is copied into its parent first, and the pointer is then taken to that copy, so
    // later items go into the stored tree and not into the local.
    open.back()->items.push_back(m);
    if (m.submenu) open.push_back(&open.back()->items.back());
  }
  if (!open.empty()) return fail("a menu without its end");
  return true;
}

std::vector<unsigned char> EncodeMenuDescription(const std::vector<MenuSource>& menus) {
  std::vector<unsigned char> out;
  Compact(out, static_cast<int32_t>(menus.size()));
  for (const MenuSource& m : menus) Record(out, m, true);
  return out;
}

bool DecodeMenuDescription(const std::vector<unsigned char>& bytes, std::vector<MenuSource>* menus, std::string* error) {
  menus->clear();
  Input in(bytes, 0);
  int32_t n = 0;
  bool ok = in.Compact(&n) && n >= 0 && static_cast<size_t>(n) <= in.Left() / 10;
  if (ok) {
    menus->resize(static_cast<size_t>(n));
    for (MenuSource& m : *menus) {
      if (!(ok = ReadRecord(in, &m, true, 0))) break;
    }
  }
  // The whole input must be used up, so bytes left after the last record count as damage.
  if (ok && in.Left()) ok = false;
  if (!ok) {
    // Drops the menus read before the damage, so a failed decode never hands back part of a
    // description.
    menus->clear();
    *error = "a record is damaged or bytes follow the last one";
  }
  return ok;
}

std::string FormatMenuSource(const std::vector<MenuSource>& menus) {
  std::string s;
  for (const MenuSource& m : menus) Format(s, m, 0);
  return s;
}

}  // namespace vxtools
