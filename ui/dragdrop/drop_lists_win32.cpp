// The panes' drop lists, kept beside the panes by the drag-and-drop layer.
#include "ui/dragdrop/drop_lists.h"

#include <unordered_map>

#include "base/strings/string.h"
#include "ui/panes/pane.h"

namespace vx {
namespace ui {

namespace {
std::unordered_map<const Pane*, DropLists>& Lists() {
  static std::unordered_map<const Pane*, DropLists> lists;
  return lists;
}

void AddOnce(std::vector<std::string>* list, const std::string& name) {
  for (const std::string& n : *list) {
    if (str::compareFolded(n.data(), int32_t(n.size()), name.data(), int32_t(name.size())) == 0) return;
  }
  list->insert(list->begin(), name);
}
}  // namespace

static DropLists& ListsFor(Pane* pane) {
  DropLists& l = Lists()[pane];
  l.window = pane->Window();
  return l;
}

void AcceptDataType(Pane* pane, const std::string& type) {
  if (pane) AddOnce(&ListsFor(pane).dataTypes, type);
}
void AcceptFileType(Pane* pane, const std::string& typeName) {
  if (pane) AddOnce(&ListsFor(pane).fileTypes, typeName);
}
const DropLists* DropListsOf(const Pane* pane) {
  auto at = Lists().find(pane);
  return at == Lists().end() ? nullptr : &at->second;
}
void ForgetDropLists(const WindowPane* window) {
  for (auto at = Lists().begin(); at != Lists().end();) {
    if (at->second.window == window || at->first == static_cast<const Pane*>(window)) at = Lists().erase(at);
    else ++at;
  }
}

}  // namespace ui
}  // namespace vx
