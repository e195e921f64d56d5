// Window description sources: parsing, encoding, decoding and formatting.
#include "tools/windows/window_source.h"

#include <cstring>
#include <sstream>

#include "tools/windows/source_text.h"

namespace vxtools {

using namespace text;

// Translates window descriptions between source text, WindowSource and the stored bytes. The
// parser keeps its place in the output itself: properties go to the window until a control
// appears, then to the latest control, and none may follow a binding. The stream has no field
// tags, so EncodeWindowDescription and DecodeWindowDescription must go through the fields in the
// same order. Class names and source lines are not encoded, so decoding leaves them empty. A
// failed parse or decode can leave the output partly filled.
bool ParseWindowSource(const std::string& text, WindowSource* out, std::string* error) {
  *out = WindowSource();
  std::istringstream in(text);
  std::string line;
  int number = 0;
  bool sawWindow = false;
  // Returns false itself, so an error exit is a single return statement; number is captured by
  // reference and gives the current line.
  auto fail = [&](const char* what) {
    *error = "line " + std::to_string(number) + ": " + what;
    return false;
  };
  while (std::getline(in, line)) {
    ++number;
    // Trim also removes a carriage return, so files with CRLF line ends parse the same.
    std::string t = Trim(line);
    if (t.empty() || t[0] == '#') continue;
    size_t eq = t.find('=');
    std::string head = t.substr(0, t.find_first_of(" \t"));
    // A binding's quoted texts may contain an equals sign, so its first word is tested too;
    // otherwise binding 0 "a=b" 1 "" 7 "" "" would be taken for a property.
    if (eq == std::string::npos || head == "binding") {
      std::vector<std::string> w;
      if (!Words(t, &w)) return fail("an unterminated quoted text");
      int32_t index = 0;
      // w[0] exists because t is not empty and an unterminated quote has already been refused.
      if (w[0] == "window") {
        if (sawWindow) return fail("a second window");
        if ((w.size() != 2 && w.size() != 3) || !Number(w[1], &index)) {
          return fail("window takes a class index and, optionally, the built-in class it is");
        }
        out->classIndex = index;
        if (w.size() == 3) out->kind = w[2];
        out->line = number;
        sawWindow = true;
      } else if (w[0] == "control") {
        if (!sawWindow) return fail("a control before the window");
        if ((w.size() != 2 && w.size() != 3) || !Number(w[1], &index)) {
          return fail("control takes a class index and, optionally, the built-in class it is");
        }
        // The values follow the field order of Control: class index, pairs, kind, line, lines.
        // Reordering the struct means changing this too.
        out->controls.push_back({index, {}, w.size() == 3 ? w[2] : "", number, {}});
      } else if (w[0] == "binding") {
        WindowSource::Binding b;
        // Eight words are the keyword and seven fields; the size test comes first so that the
        // indexing stays in range.
        if (w.size() != 8 || !Number(w[1], &b.source) || !Number(w[3], &b.target) || !Number(w[5], &b.binder)) {
          return fail("binding takes source, argument, target, argument, binder, source part, target part");
        }
        b.sourceArgument = w[2];
        b.targetArgument = w[4];
        b.sourcePart = w[6];
        b.targetPart = w[7];
        out->bindings.push_back(b);
      } else {
        return fail("expected window, control, binding or Name = value");
      }
      continue;
    }
    if (!sawWindow) return fail("a property before the window");
    // The split is at the first equals sign, so Title = a=b gives the value a=b.
    std::string name = Trim(t.substr(0, eq));
    if (name.empty()) return fail("a property without a name");
    std::string value;
    if (!Value(t.substr(eq + 1), &value)) return fail("a malformed quoted value");
    if (!out->bindings.empty()) return fail("a property after the bindings");
    // Each pair and its line number are added together, which keeps the two vectors parallel for
    // CheckPropertyNames.
    if (out->controls.empty()) {
      out->pairs.push_back({name, value});
      out->lines.push_back(number);
    } else {
      out->controls.back().pairs.push_back({name, value});
      out->controls.back().lines.push_back(number);
    }
  }
  if (!sawWindow) return fail("no window");
  return true;
}

std::vector<unsigned char> EncodeWindowDescription(const WindowSource& w) {
  std::vector<unsigned char> s;
  // The window's pair count comes before its class index, while a control record below has them
  // the other way round.
  Compact(s, static_cast<int32_t>(w.pairs.size()));
  Compact(s, w.classIndex);
  for (const auto& p : w.pairs) {
    Counted(s, p.first);
    Counted(s, p.second);
  }
  Compact(s, static_cast<int32_t>(w.controls.size()));
  for (const auto& c : w.controls) {
    Compact(s, c.classIndex);
    Compact(s, static_cast<int32_t>(c.pairs.size()));
    for (const auto& p : c.pairs) {
      Counted(s, p.first);
      Counted(s, p.second);
    }
  }
  Compact(s, static_cast<int32_t>(w.bindings.size()));
  for (const auto& b : w.bindings) {
    Compact(s, b.source);
    Counted(s, b.sourceArgument);
    Compact(s, b.target);
    Counted(s, b.targetArgument);
    Compact(s, b.binder);
    Counted(s, b.sourcePart);
    Counted(s, b.targetPart);
  }
  // The length counts the stream without its own four bytes. A window of class 0 with nothing in
  // it has a stream of four zero bytes, so the result is 04 00 00 00 00 00 00 00.
  std::vector<unsigned char> d(4);
  uint32_t n = static_cast<uint32_t>(s.size());
  std::memcpy(d.data(), &n, 4);
  d.insert(d.end(), s.begin(), s.end());
  return d;
}

bool DecodeWindowDescription(const std::vector<unsigned char>& bytes, WindowSource* out, std::string* error) {
  *out = WindowSource();
  uint32_t length = 0;
  // Tested first because both the copy of the length and the unsigned size() - 4 need at least
  // four bytes.
  if (bytes.size() < 4) {
    *error = "shorter than its length word";
    return false;
  }
  std::memcpy(&length, bytes.data(), 4);
  if (length != bytes.size() - 4) {
    *error = "its length word says " + std::to_string(length) + " bytes, " + std::to_string(bytes.size() - 4) + " follow";
    return false;
  }
  Input in(bytes, 4);
  int32_t count = 0;
  auto bad = [&](const char* what) {
    *error = what;
    return false;
  };
  auto pairs = [&](int32_t n, std::vector<std::pair<std::string, std::string>>* p) {
    // Each pair takes at least two bytes, one length byte per text, so with 10 bytes left a count
    // above 5 is damaged and is refused before the loop.
    if (n < 0 || static_cast<size_t>(n) > in.Left() / 2) return false;
    for (int32_t i = 0; i < n; ++i) {
      std::string a, b;
      if (!in.Text(&a) || !in.Text(&b)) return false;
      p->push_back({a, b});
    }
    return true;
  };
  if (!in.Compact(&count) || !in.Compact(&out->classIndex) || !pairs(count, &out->pairs)) return bad("the window's pairs are damaged");
  // A control needs at least a class index and a pair count, hence two bytes each.
  if (!in.Compact(&count) || count < 0 || static_cast<size_t>(count) > in.Left() / 2) return bad("the control count is damaged");
  for (int32_t i = 0; i < count; ++i) {
    WindowSource::Control c;
    int32_t n = 0;
    if (!in.Compact(&c.classIndex) || !in.Compact(&n) || !pairs(n, &c.pairs)) return bad("a control record is damaged");
    out->controls.push_back(c);
  }
  // A binding has seven fields of at least one byte each.
  if (!in.Compact(&count) || count < 0 || static_cast<size_t>(count) > in.Left() / 7) return bad("the binding count is damaged");
  for (int32_t i = 0; i < count; ++i) {
    WindowSource::Binding b;
    if (!in.Compact(&b.source) || !in.Text(&b.sourceArgument) || !in.Compact(&b.target) || !in.Text(&b.targetArgument) ||
        !in.Compact(&b.binder) || !in.Text(&b.sourcePart) || !in.Text(&b.targetPart)) {
      return bad("a binding record is damaged");
    }
    out->bindings.push_back(b);
  }
  if (in.Left()) return bad("bytes follow the last binding");
  return true;
}

std::string FormatWindowSource(const WindowSource& w) {
  std::string s = "window " + std::to_string(w.classIndex) + "\n";
  // Values are written quoted even when plain, so that leading spaces, quotes and line breaks
  // survive being parsed again.
  for (const auto& p : w.pairs) s += "  " + p.first + " = " + Quote(p.second) + "\n";
  for (const auto& c : w.controls) {
    s += "control " + std::to_string(c.classIndex) + "\n";
    for (const auto& p : c.pairs) s += "  " + p.first + " = " + Quote(p.second) + "\n";
  }
  // Bindings come last because the parser refuses a property after one.
  for (const auto& b : w.bindings) {
    s += "binding " + std::to_string(b.source) + " " + Quote(b.sourceArgument) + " " + std::to_string(b.target) + " " +
         Quote(b.targetArgument) + " " + std::to_string(b.binder) + " " + Quote(b.sourcePart) + " " +
         Quote(b.targetPart) + "\n";
  }
  return s;
}

}  // namespace vxtools
