// The property names of the built-in window and control classes, and the
// check of a window source's names against them.
#include <strings.h>

#include <string>
#include <vector>

#include "tools/windows/window_source.h"

namespace vxtools {

namespace {

// Checks the property names of a parsed window source against a table expanded from the shared
// .def list, returning warnings instead of failing. CheckPropertyNames runs Check on the window
// and then on its controls in source order; Check looks up the class first and then the name of
// each pair, both without regard to letter case. It relies on the class names and line numbers the
// parser recorded. A description decoded from bytes has no class names, so it passes without
// warnings.
struct Property {
  const char* cls;
  const char* name;
  const char* type;
  const char* access;
};
const Property kProperties[] = {
#define VX_PROPERTY(cls, name, type, access) {cls, name, type, access},
#include "tools/include/vx_builtin_properties.def"
#undef VX_PROPERTY
};

// Keys the window loader reads itself rather than setting a property.
bool LoaderKey(const std::string& name) {
  return strcasecmp(name.c_str(), "Name") == 0 || strcasecmp(name.c_str(), "Index") == 0;
}

void Check(const std::string& kind, int line, const std::vector<std::pair<std::string, std::string>>& pairs,
           const std::vector<int>& lines, std::vector<std::string>* warnings) {
  if (kind.empty()) return;
  bool known = false;
  for (const Property& p : kProperties) known = known || strcasecmp(p.cls, kind.c_str()) == 0;
  if (!known) {
    warnings->push_back("line " + std::to_string(line) + ": " + kind +
                        " is not a built-in window or control class: its properties are not checked");
    // One warning stands for the whole class; going on would report each of its properties as
    // missing.
    return;
  }
  for (size_t i = 0; i < pairs.size(); ++i) {
    const std::string& name = pairs[i].first;
    if (LoaderKey(name)) continue;
    const Property* found = nullptr;
    for (const Property& p : kProperties) {
      if (strcasecmp(p.cls, kind.c_str()) == 0 && strcasecmp(p.name, name.c_str()) == 0) found = &p;
    }
    std::string at = "line " + std::to_string(i < lines.size() ? lines[i] : 0) + ": ";
    if (!found) {
      warnings->push_back(at + kind + " has no property " + name + ": the window loader skips it");
    } else if (std::string(found->access) == "read-only") {
      warnings->push_back(at + name + " of " + kind + " is read-only: the window loader skips it");
    }
  }
}

}  // namespace

std::vector<std::string> CheckPropertyNames(const WindowSource& w) {
  std::vector<std::string> warnings;
  Check(w.kind, w.line, w.pairs, w.lines, &warnings);
  for (const WindowSource::Control& c : w.controls) Check(c.kind, c.line, c.pairs, c.lines, &warnings);
  return warnings;
}

}  // namespace vxtools
